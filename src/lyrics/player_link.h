#pragma once
#include <optional>
#include <string_view>

#include "cd/disc_position.h"

namespace karvo {

struct CurrentDisc;
struct SkipSettings;

// The song of the current track as the sing-along display holds it. The
// player calls it when the current track changes or play is repositioned.
// GUI thread only.
class LyricsSource {
public:
    virtual ~LyricsSource() = default;
    // Discards the song in memory and loads the one of `track` (whose File is
    // not "No File"), setting that track's partCount. True when the loaded
    // song is timed.
    virtual bool loadSong(CurrentDisc& disc, int track) = 0;
    // Discards the song in memory.
    virtual void clearSong() = 0;
    // Restarts the display state for the song in memory (after a seek or an edit).
    virtual void resetDisplay() = 0;
    // Restarts the skip detector's measurements for a new track.
    virtual void resetSkipCounts() = 0;
};

// No songs: every track plays without lyrics.
class NoLyrics final : public LyricsSource {
public:
    bool loadSong(CurrentDisc&, int) override { return false; }
    void clearSong() override {}
    void resetDisplay() override {}
    void resetSkipCounts() override {}
};

// What the sing-along side (the songs, the idle work, the editors) needs of
// the player, so that it never sees the player itself. Implemented by the
// player core; the reference must outlive its users. GUI thread only.
class PlayerLink {
public:
    virtual ~PlayerLink() = default;
    virtual CurrentDisc& disc() = 0;
    // The current node's track, 0 when there is none.
    virtual int linkedTrack() const = 0;
    // A track plays: a disc is in, play started and is not held.
    virtual bool trackPlaying() const = 0;
    // Where PAUSE holds the current track; nullopt when it plays or none is held.
    virtual std::optional<DiscPosition> pausedAt() const = 0;
    // A track was just started and the drive has not reported it yet.
    virtual bool playRequested() const = 0;
    // An editing window owns the drive.
    virtual bool secondaryWindowOpen() const = 0;
    virtual void setSecondaryWindowOpen(bool open) = 0;
    virtual const SkipSettings& skipSettings() const = 0;
    // Restarts the display of the current song where the drive plays now.
    virtual void refreshLyrics() = 0;
    // Plays from a stored position text ("0", a DiscPosition as a number).
    virtual void resumeAt(std::string_view positionText) = 0;
};

}  // namespace karvo
