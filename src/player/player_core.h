#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cd/disc_position.h"
#include "database/current_disc.h"
#include "database/settings_record.h"
#include "lyrics/player_link.h"
#include "player/play_order.h"
#include "player/player_messages.h"
#include "player/player_observer.h"
#include "player/player_view.h"
#include "skip/skip_detector.h"

namespace karvo {

class CdDriver;
class Database;
class PlayerFiles;
class Prompts;
class Random;
class ScreenSaver;

// The mode button is hit in one of three thirds.
enum class ModeThird {
    Left,    // program the play order
    Middle,  // normal order
    Right,   // shuffle, or shuffle again
};

// How PlayerCore::rebuildOrder builds the play order again. Every rebuild
// shows the disc again (caption, mode, repeat, track list and ruler).
struct OrderRebuild {
    DiscPosition start;          // play goes on with this track when no node is current (none: the first)
    bool reshuffle = false;      // a shuffled disc draws a new order
    bool restoreStored = false;  // the order stored with the disc comes back (a disc just read)
    bool reloadLyrics = true;    // the current track's song is loaded again
};

struct SetUpResult {
    bool ok = true;
    std::string error;  // why the drive cannot be used, naming it
};

// The player: the disc in the drive, its play order, the 333 ms tick that
// follows the drive, the transport commands and the message interface. It
// reaches the screen only through PlayerView and the user through Prompts.
// Everything runs on the GUI thread; no call re-enters another.
class PlayerCore final : public SkipHost, public PlayerLink {
public:
    // All references must outlive the core. The lyrics source and the screen
    // saver default to none.
    PlayerCore(CdDriver& cd, Database& db, PlayerFiles& files, PlayerView& view, Prompts& prompts, Random& random);
    ~PlayerCore();
    PlayerCore(const PlayerCore&) = delete;
    PlayerCore& operator=(const PlayerCore&) = delete;
    void setLyricsSource(LyricsSource* lyrics);
    void setScreenSaver(ScreenSaver* screenSaver);
    // Told after each disc the drive reads has its names; `firstSeen` when
    // the database did not hold it before. GUI thread.
    // Observers are told of changes until removed. One that dies before the
    // core removes itself first; the others (the main window, the desktop
    // session) are made before the core and outlive it.
    void addObserver(PlayerObserver& observer);
    void removeObserver(PlayerObserver& observer);

    // Start-up once the window exists: opens the drive, loads the database
    // and the settings and shows them. Not ok: the drive cannot be used and
    // the program ends; nothing else was done.
    SetUpResult setUp();
    // The window is about to close: shows "OFF".
    void closeQuery();
    // Stores the disc, writes the database and the settings, stops and closes
    // the drive. Later calls do nothing. False when a file could not be written.
    bool shutdown();
    // The desktop session ends (or SIGTERM): saves as shutdown does and stops
    // play, leaving the drive open. False when a file could not be written.
    bool sessionEnd();

    // Timer 1001, every 333 ms.
    void tick();

    // Transport: buttons 101, 102, 103, 126, 141, the track list 107 and the mode button.
    void playPause();
    void stop();
    void next();
    void prev();
    void repeat();
    void trackChosen(int track);
    void modeButton(ModeThird third);
    // Two seconds back (-1) or forward (+1) within the playing track.
    void seek(int direction);
    // Plays the current track from `position` (in that track), as a seek.
    void seekTo(DiscPosition position);
    // A slider thumb was dropped: play resumes at `position`.
    void resumeAfterDrag(DiscPosition position);
    // The drive's volume, both channels in cdGetVolume's form.
    void setVolume(uint32_t volume);
    // The volume changed by other means (another device chosen).
    void volumeChanged();
    void toggleElapsedMode() { elapsedMode_ = !elapsedMode_; }
    // The two options of the Configure menu: flips the setting and its check mark.
    void toggleOption(MenuCheck option);

    // Messages 5000-5015 from the program's windows and other programs.
    MessageReply message(int32_t number, const MessageArgs& args = {});

    // Operations other parts of the program call.
    void showStatus(std::string_view word);
    void rebuildOrder(const OrderRebuild& how);
    void refreshDiscView();
    void playNode(int node);
    void resumeAt(std::string_view positionText) override;
    void reloadLyrics();
    void refreshLyrics() override;
    // The skip detector gave up on the current track: takes it out of the
    // selection, stores that and goes on with the next node (or repeats, or
    // stops at the end of the order).
    void markCurrentTrackDeleted(std::string_view statusWord) override;

    // What the windows report.
    void setIconic(bool iconic) { iconic_ = iconic; }
    void setVolumeDragging(bool dragging) { volumeDragging_ = dragging; }
    void setPlaylistDragging(bool dragging) { playlistDragging_ = dragging; }
    // Set by the windows that own the drive while open; they clear it on close.
    void setSecondaryWindowOpen(bool open) override { secondaryWindowOpen_ = open; }

    const CurrentDisc& disc() const { return disc_; }
    CurrentDisc& disc() override { return disc_; }
    const PlayOrder& order() const { return order_; }
    SettingsRecord& settings() { return settings_; }
    const std::string& shownTime() const { return shownTime_; }
    const std::string& statusText() const { return statusText_; }
    ModeState modeState() const { return modeState_; }
    PlayState state() const { return state_; }
    DiscPosition position() const { return position_; }

    // disc() describes a disc in the drive.
    bool discLoaded() const;
    bool readPending() const { return readPending_; }
    // Play started and was not ended by the order's end or STOP (it may be held).
    bool playStarted() const { return state_ == PlayState::Playing || state_ == PlayState::Paused; }
    // The drive holds the current track (PAUSE or a side marker).
    bool paused() const { return state_ == PlayState::Paused || state_ == PlayState::Cued; }
    bool playRequested() const override { return playRequested_; }
    bool songTimed() const { return songTimed_; }
    bool layoutPending() const { return layoutPending_; }
    bool resumeHold() const { return resumeHold_; }
    bool secondaryWindowOpen() const override { return secondaryWindowOpen_; }
    // PlayerLink
    int linkedTrack() const override { return order_.currentTrack(); }
    bool trackPlaying() const override { return state_ == PlayState::Playing && order_.hasCurrent(); }
    std::optional<DiscPosition> pausedAt() const override;
    const SkipSettings& skipSettings() const override { return settings_.skip; }
    bool elapsedMode() const { return elapsedMode_; }
    bool statusActive() const { return statusActive_; }

private:
    // The one way into a state: sets the Play and Stop bitmaps and tells the observers.
    void enterState(PlayState state);
    void setCurrentNode(int node);
    // Tells the observers when the current track is no longer the one they heard of.
    void announceTrack();
    void playNode(int node, bool afterDeletion);
    template <typename Call>
    void tell(Call call);
    void performStop();  // STOP as the player itself uses it
    void checkDrive();
    void forgetDisc();
    void readDisc();
    void supervisePlay();
    void animateStatus();
    void showTime();
    // The play order's thumb where the drive stands, when it moved.
    void followPlaylistThumb();
    void orderEnded();
    void repeatFromStart(bool showRepeating);
    void layOutForSong(int lyricsBottomInset);
    void noDisc();
    bool saveDatabase();
    int currentPartCount() const;
    int32_t trackLength(int track) const;
    void setLastPosition(std::string_view text);
    void setButton(ButtonId button, std::string_view bitmapName);
    void setRepeatButton();
    void putSongAway();
    // What the caption holds: a text of the program, or the disc's names.
    enum class CaptionKind { Text, Names };
    void setCaption(std::string_view text, CaptionKind kind = CaptionKind::Text);
    void setMode(ModeState state);
    void selectListTrack(std::optional<int> track);
    void setTrackList(std::vector<int> tracks);
    MessageReply openEditor(PlayerMessage which);

    CdDriver& cd_;
    Database& db_;
    PlayerFiles& files_;
    PlayerView& view_;
    Prompts& prompts_;
    Random& random_;
    LyricsSource* lyrics_;
    ScreenSaver* screenSaver_;

    CurrentDisc disc_;
    PlayOrder order_;
    SettingsRecord settings_;

    PlayState state_ = PlayState::NoDisc;
    bool readPending_ = false;          // read the disc once the drive is ready
    bool playRequested_ = false;        // a track was just started; wait until the drive reports it
    int playRequestTicks_ = 0;          // playing ticks since the request
    bool songTimed_ = false;            // the current track's song has timed syllables
    bool layoutPending_ = false;        // set the window height at the next tick
    bool iconic_ = false;               // the main window is minimised
    bool resumeHold_ = false;           // a resume just started; skip one tick's supervision
    bool secondaryWindowOpen_ = false;  // an editing window owns the drive
    bool elapsedMode_ = true;           // elapsed (true) or remaining time
    bool volumeDragging_ = false;
    bool knobBlinkPhase_ = false;
    bool playlistDragging_ = false;
    bool closed_ = false;
    std::vector<PlayerObserver*> observers_;
    int announcedTrack_ = 0;  // the current track as the observers last heard it
    bool announcedRepeat_ = false;

    std::string shownTime_;   // the time text last drawn
    std::string statusText_;  // the sliding status word
    int statusX_ = 0;         // its left edge
    bool statusActive_ = false;
    DiscPosition position_;   // last cdGetPosition

    // What the view shows, so that it hears only of changes.
    std::string caption_ = "KARVO CD";
    CaptionKind captionKind_ = CaptionKind::Text;
    std::array<std::string, 5> bitmaps_;
    ModeState modeState_ = ModeState::Normal;
    std::vector<int> trackList_;
    std::optional<int> selectedTrack_;
    std::optional<DiscPosition> sliderPosition_;
};

}  // namespace karvo
