#pragma once
#include "cd/disc_position.h"
#include "player/player_view.h"

namespace karvo {

// What the player is doing. Each value is entered through
// PlayerCore::enterState, which alone sets the Play and Stop bitmaps.
enum class PlayState {
    NoDisc,        // the drive is closed and holds no disc, or has not been read yet
    DriveOpen,     // the drawer or tray is open; a disc in it was forgotten
    DriveNotReady, // the drive stopped answering while a disc was in
    Stopped,       // a disc is in, nothing plays and no track is held
    Playing,       // the drive plays the current node
    Paused,        // play started and the current track is held (PAUSE or a side marker)
    Cued,          // the current track is held before play started (an order that begins at a side marker)
};

// What other parts of the program hear of the player, in its own terms:
// the window, the bus service and the media-player interface subscribe. Each
// call says that something changed, once per change; the observer reads the
// rest from the core. Calls come on the GUI thread, in the middle of the
// core's work, so an observer must not call back into the core's commands.
class PlayerObserver {
public:
    virtual ~PlayerObserver() = default;
    virtual void stateChanged(PlayState state) {}
    // The current node's track, 0 when there is none.
    virtual void trackChanged(int track) {}
    // Play moved other than by playing on: a seek or a dropped slider thumb.
    // `to` is the new position within its track.
    virtual void positionJumped(DiscPosition to) {}
    virtual void modeChanged(ModeState mode) {}
    virtual void repeatChanged(bool on) {}
    // The disc's artist, title or track names may have changed (a new disc, an edit).
    virtual void discNamesChanged() {}
    // A disc was just read from the drive and recalled from the database;
    // `firstSeen` when the database did not know it before.
    virtual void discRead(bool firstSeen) {}
    // The current track's song was loaded, or a timed one was put away;
    // `timed` while the band has timed syllables to show.
    virtual void lyricsLoaded(bool timed) {}
    // The drive's volume was set (both channels in cdGetVolume's form).
    virtual void volumeChanged() {}
};

}  // namespace karvo
