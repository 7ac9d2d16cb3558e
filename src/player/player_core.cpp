/*
 * Runs the player: turns buttons, messages and a periodic tick into drive calls, and keeps the
 * window, the disc's record and the observers in step. After setUp() each tick first checks the
 * drive, reading a new disc or forgetting a lost one, and then supervises play, walking the play
 * order as tracks end. Tracks start through playNode() or resumeAt(), which also set the current
 * node, the state and the lyrics. State, track, caption, mode and buttons pass through setters
 * that do nothing for an unchanged value, so they can be called freely.
 */
#include "player/player_core.h"

#include <algorithm>
#include <cstring>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "controls/main_face.h"
#include "database/current_disc.h"
#include "database/database.h"
#include "device/disc_time.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/ui_text.h"
#include "player/player_services.h"

namespace karvo {
namespace {

constexpr std::string_view kErrorTitle = KARVO_TEXT("karvo", "Error");
// A drive reports the next track a few frames before the old one has ended,
// so a change of track counts only from frame 6 of the new track on (a late
// tick may first see it whole seconds in).
constexpr int kTrackChangeFrames = 5;
// After a play request, position reports of another track are ignored for
// this many playing ticks at most: a tick that comes late may find the drive
// already past the requested track, and the order must still advance.
constexpr int kPlayRequestTicks = 1;
// PREV within this many seconds of a track's start goes to the previous node.
constexpr int kPrevRestartSeconds = 2;
// The status word enters at this x and slides left by kStatusStep per tick;
// at kStatusLeftEdge or less it loses one leading character per tick instead.
constexpr int kStatusStartX = 101;
constexpr int kStatusStep = 12;
constexpr int kStatusLeftEdge = 6;
// Caption and time texts are cut to what their fields hold.
constexpr size_t kMaxCaption = 200;
constexpr size_t kMaxTimeText = 21;
// How far above the client's bottom the lyric band's invalidation ends.
constexpr int kReloadLyricsInset = 40;
constexpr int kRefreshLyricsInset = 35;
// Bitmap names compare up to this many characters.
constexpr size_t kBitmapNameCompare = 10;

// Maps a button to its place in bitmaps_, so the enum's own values need not run from 0.
int buttonSlot(ButtonId button) {
    switch (button) {
        case ButtonId::Play:
            return 0;
        case ButtonId::Stop:
            return 1;
        case ButtonId::nextBelow:
            return 2;
        case ButtonId::Prev:
            return 3;
        case ButtonId::Repeat:
            return 4;
    }
    return 0;
}

// "0" is written by a stop or at the end of the order; "None" and an empty text mean the disc was
// never played. neverPlayed() leaves out "0", so autoplay does not start a disc that was once
// stopped.
bool resumable(std::string_view lastPosition) {
    return lastPosition != "0" && lastPosition != "None" && !lastPosition.empty();
}

bool neverPlayed(std::string_view lastPosition) { return lastPosition == "None" || lastPosition.empty(); }

MessageReply failed(MessageError error) { return MessageReply{-1, error, {}, std::nullopt}; }

// lyrics_ points here while no source is set, so it is never null and is called without a test.
// noScreenSaver() does the same for screenSaver_.
LyricsSource& noLyrics() {
    static NoLyrics none;
    return none;
}

ScreenSaver& noScreenSaver() {
    static NoScreenSaver none;
    return none;
}

}  // namespace

PlayerCore::PlayerCore(CdDriver& cd, Database& db, PlayerFiles& files, PlayerView& view, Prompts& prompts,
                       Random& random)
    : cd_(cd),
      db_(db),
      files_(files),
      view_(view),
      prompts_(prompts),
      random_(random),
      lyrics_(&noLyrics()),
      screenSaver_(&noScreenSaver()) {
    // The empty state of a window without a disc.
    disc_.trackCount = 0;
    disc_.playLength = 0;
}

PlayerCore::~PlayerCore() = default;

void PlayerCore::setLyricsSource(LyricsSource* lyrics) { lyrics_ = lyrics ? lyrics : &noLyrics(); }

void PlayerCore::setScreenSaver(ScreenSaver* screenSaver) {
    screenSaver_ = screenSaver ? screenSaver : &noScreenSaver();
}

void PlayerCore::addObserver(PlayerObserver& observer) { observers_.push_back(&observer); }

void PlayerCore::removeObserver(PlayerObserver& observer) { std::erase(observers_, &observer); }

template <typename Call>
void PlayerCore::tell(Call call) {
    // Walks the list itself, not a copy, so an observer must not add or remove observers from
    // inside a call.
    for (PlayerObserver* o : observers_) call(*o);
}

// The states are all listed, with no default, so that a compiler can point here when a new one is
// added.
bool PlayerCore::discLoaded() const {
    switch (state_) {
        case PlayState::NoDisc:
        case PlayState::DriveOpen:
        case PlayState::DriveNotReady:
            return false;
        case PlayState::Stopped:
        case PlayState::Playing:
        case PlayState::Paused:
        case PlayState::Cued:
            break;
    }
    return true;
}

void PlayerCore::enterState(PlayState state) {
    // A held track keeps the Stop button as it was: STOP while play had
    // started, STOPPED when it is cued before.
    switch (state) {
        case PlayState::Playing:
            setButton(ButtonId::Play, "PLAYING");
            setButton(ButtonId::Stop, "STOP");
            break;
        case PlayState::Paused:
        case PlayState::Cued:
            setButton(ButtonId::Play, "PAUSED");
            break;
        case PlayState::NoDisc:
        case PlayState::DriveOpen:
        case PlayState::DriveNotReady:
        case PlayState::Stopped:
            setButton(ButtonId::Play, "PLAY");
            setButton(ButtonId::Stop, "STOPPED");
            break;
    }
    // The buttons above are set even when the state stays the same. state_ changes before the
    // observers are told, so they find the new state if they ask.
    if (state_ == state) return;
    state_ = state;
    tell([state](PlayerObserver& o) { o.stateChanged(state); });
}

void PlayerCore::setCurrentNode(int node) {
    order_.setCurrent(node);
    announceTrack();
}

// Compares track numbers, not nodes: a program that plays track 5 twice in a row is announced
// once. forgetDisc() and rebuildOrder() change order_ without setCurrentNode() and so call this
// themselves.
void PlayerCore::announceTrack() {
    const int track = order_.currentTrack();
    if (track == announcedTrack_) return;
    announcedTrack_ = track;
    tell([track](PlayerObserver& o) { o.trackChanged(track); });
}

// ---- start-up and shutdown ----

SetUpResult PlayerCore::setUp() {
    // If the driver does not open, nothing else is touched and its error text goes back to the
    // caller.
    if (!cd_.cdOpen()) return SetUpResult{false, cd_.lastError()};
    statusText_.clear();
    statusActive_ = false;
    shownTime_.clear();
    cd_.cdInitVolume();
    registerDatabaseTypes();
    files_.makeSongDirectories();
    if (const std::string notice = files_.loadDatabase(db_); !notice.empty())
        prompts_.messageBox(notice, kErrorTitle, MessageIcon::Exclamation);
    view_.enableImportDatabase(files_.oldDatabaseExists());
    screenSaver_->inhibit();
    layoutPending_ = false;

    settings_ = files_.loadSettings();
    view_.placeWindow(settings_.windowLeft, settings_.windowTop, settings_.windowRight - settings_.windowLeft,
                      settings_.windowHeights[0]);
    view_.setMenuCheck(MenuCheck::ReshuffleAtEnd, settings_.reshuffleAtEnd);
    view_.setMenuCheck(MenuCheck::AutoplayUnrecognized, settings_.autoplayUnrecognized);
    random_.randomize();
    view_.rebuildLyricsSurface();

    setButton(ButtonId::nextBelow, "NEXT");
    setButton(ButtonId::Prev, "PREV");
    setButton(ButtonId::Repeat, "NOTREPEAT");
    // Brings the Play and Stop buttons to their idle pictures even if the state is NoDisc already.
    enterState(PlayState::NoDisc);

    // With the drawer closed, the first tick tries to read a disc. With it open the flag stays
    // false, which lets that tick run forgetDisc() and show "Drive Open".
    readPending_ = !cd_.cdDoorOpen();
    playRequested_ = false;
    disc_.trackCount = 0;
    disc_.playLength = 0;
    songTimed_ = false;
    position_ = DiscPosition{};
    return {};
}

void PlayerCore::closeQuery() { showStatus("OFF"); }

bool PlayerCore::saveDatabase() {
    // The current disc goes into its record first, because the files are written from the
    // database. The files are saved even when this fails; the result then reports the failure.
    const bool stored = storeDiscRecord(db_, disc_, discLoaded());
    return files_.saveDatabase(db_) && stored;
}

bool PlayerCore::shutdown() {
    if (closed_) return true;
    // Set before the work, so a second call, or a sessionEnd() after this one, does nothing and
    // returns true.
    closed_ = true;
    // Saved while lastPosition still tells where play is. The drive is then stopped directly,
    // since performStop() would set the position to "0" and the disc would not resume next time.
    bool ok = saveDatabase();
    if (discLoaded() && playStarted()) cd_.cdStop();
    cd_.cdClose();
    // The call stands left of ok, so a failed database save does not keep the settings from being
    // written.
    ok = files_.saveSettings(settings_) && ok;
    lyrics_->clearSong();
    order_.clear();
    screenSaver_->release();
    return ok;
}

// Saves like shutdown() but leaves closed_ unset and the drive open, so a shutdown() that follows
// still does all its work.
bool PlayerCore::sessionEnd() {
    if (closed_) return true;
    bool ok = saveDatabase();
    ok = files_.saveSettings(settings_) && ok;
    if (playStarted()) cd_.cdStop();
    return ok;
}

// ---- the tick ----

void PlayerCore::tick() {
    if (volumeDragging_) {
        knobBlinkPhase_ = !knobBlinkPhase_;
        view_.redrawVolumeKnob(knobBlinkPhase_);
    }
    // A new height asked for while the window is minimized waits here until it is back. The height
    // follows the current track's part count, or entry 0 without a track.
    if (layoutPending_ && !iconic_) {
        const int parts = currentPartCount();
        view_.setWindowSize(settings_.windowRight - settings_.windowLeft, settings_.windowHeights[parts]);
        layoutPending_ = false;
    }
    // While a secondary window is open neither drive nor play is supervised: the order does not
    // move on, and a disc taken out goes unnoticed until the flag is cleared.
    if (secondaryWindowOpen_) return;
    checkDrive();
    // After readDisc() has resumed a disc, supervision is skipped for the rest of that tick. A
    // drive that does not report play yet would otherwise look like a track that has ended.
    if (discLoaded() && !resumeHold_) {
        supervisePlay();
    } else if (resumeHold_) {
        resumeHold_ = false;
    } else if (cd_.cdDiscPresent()) {
        // No disc is loaded, yet the drive reports one: the next tick reads it.
        readPending_ = true;
    }
}

// readPending_ also tells that the disc is already forgotten. When the drawer opens, forgetDisc()
// runs once and sets the flag; later ticks with the drawer open do nothing; when it closes, the
// flag leads to readDisc(). Readiness is asked only for a loaded disc, so an empty drive does not
// count as lost.
void PlayerCore::checkDrive() {
    const bool unusable = cd_.cdDoorOpen() || (discLoaded() && !readPending_ && cd_.cdNotReady());
    if (unusable) {
        if (!readPending_) forgetDisc();
    } else if (readPending_) {
        readDisc();
    }
}

void PlayerCore::forgetDisc() {
    readPending_ = true;
    const bool open = cd_.cdDoorOpen();
    setCaption(open ? KARVO_TEXT("karvo", "Karvo CD: Drive Open") : KARVO_TEXT("karvo", "Karvo CD: Drive Not Ready"));
    if (bool loaded = discLoaded()) {
        // Needs disc_ whole, so it comes before the key, track count and last position are wiped
        // below.
        forgetCurrentDisc(db_, disc_, loaded);
        files_.saveDatabase(db_);
    }
    order_.clear();
    putSongAway();
    disc_.discKey[0] = '\0';
    disc_.trackCount = 0;
    layoutPending_ = true;
    setLastPosition("0");
    setTrackList({});
    enterState(open ? PlayState::DriveOpen : PlayState::DriveNotReady);
    // order_.clear() told nobody that the current track is gone, so it is announced here, after
    // the new state.
    announceTrack();
    shownTime_.clear();  // the repaint must not bring the last time back
    view_.invalidate(true);
}

// Fills disc_ from the drive's track lengths and then from the stored record, builds the order,
// and takes one of three ways: resume at the stored position, autoplay a disc never played, or
// stop a drive that is already running.
void PlayerCore::readDisc() {
    // Cleared first, so an empty drive is tried once; tick() sets it again when a disc shows up.
    readPending_ = false;
    setCaption(KARVO_TEXT("karvo", "Karvo CD: Reading Drive"));
    view_.invalidate(false);
    if (!cd_.cdDiscPresent()) {
        setCaption(KARVO_TEXT("karvo", "Karvo CD: No CD"));
        view_.invalidate(false);
        enterState(PlayState::NoDisc);
        resumeHold_ = false;
        return;
    }
    enterState(PlayState::Stopped);
    order_.clear();

    // Keeps the size of the vector valid for a negative count, and the track numbers within
    // kMaxTracks.
    const int count = std::clamp<int>(cd_.cdTrackCount(), 0, kMaxTracks);
    std::vector<int16_t> lengths(count);
    for (int i = 0; i < count; ++i) lengths[i] = cd_.cdTrackLength(static_cast<int16_t>(i + 1));
    readNewDisc(disc_, lengths);
    // Asked before the stored record is recalled. Names from CD-Text are taken only for a disc the
    // database does not know, so they do not replace names already stored.
    const bool firstSeen = !db_.disc(disc_.discKey);
    if (firstSeen)
        if (const std::optional<CdText> text = cd_.drive().cdText())
            takeCdTextNames(disc_, *text, cd_.drive().tracks());
    recallStoredDisc(db_, disc_, true);
    tell([&](PlayerObserver& o) { o.discRead(firstSeen); });

    // Reshuffling counts only if the disc has no stored list. The lyrics wait until a track
    // starts, since reloadLyrics() without a current node would take the way of a stop.
    rebuildOrder({.start = positionFromText(disc_.lastPosition),
                  .reshuffle = true,
                  .restoreStored = true,
                  .reloadLyrics = false});
    // A copy, because cueing a track rewrites the field.
    const std::string lastPosition = disc_.lastPosition;
    if (resumable(lastPosition)) {
        showStatus("RESUMING");
        resumeAt(lastPosition);
        resumeHold_ = true;
    } else if (settings_.autoplayUnrecognized && neverPlayed(lastPosition)) {
        showStatus("AUTOPLAYING");
        playNode(order_.first());
        message(static_cast<int32_t>(PlayerMessage::OpenDiscViewer));
    } else if (cd_.cdIsPlaying()) {
        // Nothing to resume or to autoplay, so the drive is brought in line with the Stopped state
        // set above.
        cd_.cdStop();
    }
}

// Handles three cases in turn: the drive is silent, so the order moves on if play had started; the
// drive runs although the player is paused, so it is stopped; or it plays, and position, track and
// display follow it.
void PlayerCore::supervisePlay() {
    if (statusActive_) animateStatus();
    if (!cd_.cdIsPlaying()) {
        // A silent drive is expected while paused or before play. Only after a started play does
        // it mean that the track has ended.
        if (paused() || !playStarted()) return;
        if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
            playNode(next);
        } else if (order_.hasCurrent() && disc_.repeat) {
            repeatFromStart(false);
        } else {
            orderEnded();
        }
        return;
    }
    if (paused()) {
        cd_.cdStop();
        return;
    }
    // The drive can be running with no node chosen; play is then taken over from the head of the
    // order.
    if (!order_.hasCurrent()) playNode(order_.first());
    if (!playStarted()) {
        enterState(PlayState::Playing);
        reloadLyrics();
    }
    position_ = cd_.cdGetPosition();
    setLastPosition(positionToText(position_));
    // The first tick after a request counts 1 and keeps the flag; the second counts 2, above the
    // limit of 1, and drops it.
    if (playRequested_ && ++playRequestTicks_ > kPlayRequestTicks) playRequested_ = false;

    const int currentTrack = order_.currentTrack();
    const bool pastTrackStart =
        position_.minutes() != 0 || position_.seconds() != 0 || position_.frames() > kTrackChangeFrames;
    // With track 3 current, a report of track 4 at 0:00 frame 4 changes nothing yet; at frame 6,
    // or any later time, the order moves on.
    if (order_.hasCurrent() && !playRequested_ && position_.track() != currentTrack && pastTrackStart) {
        if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
            // Whether the drive ran on into the next node's track or elsewhere,
            // that node starts from its beginning.
            playNode(next);
        } else if (disc_.repeat) {
            repeatFromStart(true);
        } else {
            // The drive is still running here, so it has to be stopped; orderEnded() is for a
            // drive that fell silent by itself.
            performStop();
        }
        return;
    }
    // The drive has reached the requested track, so this position already counts. Until then the
    // return below keeps the old track's time and thumb off the display.
    if (order_.hasCurrent() && playRequested_ && position_.track() == currentTrack) playRequested_ = false;
    if (playRequested_) return;
    if (!iconic_ && !statusActive_) showTime();
    followPlaylistThumb();
}

void PlayerCore::followPlaylistThumb() {
    // Draws only a position not drawn yet, and leaves the thumb alone while the user drags it.
    if (order_.hasCurrent() && !playlistDragging_ && sliderPosition_ != position_) {
        view_.showPlaylistPosition(order_.tracks(), order_.current(), position_);
        sliderPosition_ = position_;
    }
}

std::optional<DiscPosition> PlayerCore::pausedAt() const {
    // A side marker cues a track without a position of its own.
    if (state_ != PlayState::Paused || !order_.hasCurrent() || position_.track() != order_.currentTrack())
        return std::nullopt;
    return position_;
}

void PlayerCore::repeatFromStart(bool showRepeating) {
    if (disc_.shuffle && settings_.reshuffleAtEnd) {
        // Clears the current node before the rebuild, which would otherwise put the track that has
        // just ended at the head of the new shuffle.
        performStop();
        rebuildOrder({.start = {}, .reshuffle = true, .restoreStored = false, .reloadLyrics = false});
    }
    // Comes after the stop, so that it replaces the word STOPPED.
    if (showRepeating) showStatus("REPEATING");
    playNode(order_.first());
}

// The drive has stopped by itself, so unlike performStop() this neither stops it nor shows a word.
// The position "0" keeps the disc from resuming when it is read again.
void PlayerCore::orderEnded() {
    if (iconic_) view_.restoreWindow();
    selectListTrack(std::nullopt);
    putSongAway();
    enterState(PlayState::Stopped);
    setCurrentNode(PlayOrder::kNone);
    setLastPosition("0");
    shownTime_.clear();  // the repaint must not bring the last time back
    view_.invalidate(true);
    layoutPending_ = true;
}

void PlayerCore::showTime() {
    // Whole seconds into the track. At 45 s of a track of 200 s, elapsed mode shows the time for
    // 45 and the other mode a minus and the time for 155.
    const int32_t seconds = positionToHundredths(position_) / 100;
    std::string text;
    if (elapsedMode_) {
        text = formatTime(seconds);
    } else {
        const int track = order_.hasCurrent() ? order_.currentTrack() : position_.track();
        text = "-" + formatTime(trackLength(track) - seconds);
    }
    text.resize(std::min(text.size(), kMaxTimeText));
    if (text == shownTime_) return;
    // The flag tells the view whether the text's width has changed, so it must be worked out
    // before shownTime_ is replaced.
    view_.showTimeText(text, face::displayTextWidth(text) != face::displayTextWidth(shownTime_));
    shownTime_ = std::move(text);
}

// Only sets the word up; supervisePlay() moves it tick by tick. While statusActive_ is set the
// time is not drawn over it.
void PlayerCore::showStatus(std::string_view word) {
    view_.clearStatusArea();
    statusText_ = word;
    statusX_ = kStatusStartX;
    statusActive_ = true;
}

void PlayerCore::animateStatus() {
    // The time comes back in full once the word is gone.
    shownTime_.clear();
    // statusX_ goes from 101 in eight steps of 12 to 5, which is past the edge; from there each
    // tick cuts one character. Once none is left, the empty word is still drawn one last time
    // below, before the animation ends.
    if (statusX_ <= kStatusLeftEdge && statusText_.empty()) statusActive_ = false;
    if (!iconic_) view_.drawStatusWord(statusText_, face::roundUp3(statusX_));
    if (!statusActive_) {
        statusText_.clear();
    } else if (statusX_ > kStatusLeftEdge) {
        statusX_ -= kStatusStep;
    } else {
        // One character, not one byte, of a UTF-8 word.
        size_t cut = 1;
        while (cut < statusText_.size() && (static_cast<unsigned char>(statusText_[cut]) & 0xC0) == 0x80) ++cut;
        statusText_.erase(0, cut);
    }
}

// ---- play order and play ----

void PlayerCore::rebuildOrder(const OrderRebuild& how) {
    buildPlayOrder(order_, disc_, how.start, how.reshuffle, how.restoreStored, random_);
    // Makes the next followPlaylistThumb() draw, since the same position may lie elsewhere in the
    // new order.
    sliderPosition_.reset();
    announceTrack();
    refreshDiscView();
    // This can end play: if the current track is not in the new order, there is no current node
    // and reloadLyrics() calls performStop().
    if (how.reloadLyrics) reloadLyrics();
}

void PlayerCore::refreshDiscView() {
    // "Artist: Title", or the title alone when no artist is known.
    std::string caption = disc_.artist;
    if (!caption.empty()) caption += ": ";
    caption += disc_.title;
    setCaption(utf8Prefix(caption, kMaxCaption), CaptionKind::Names);
    setMode(disc_.shuffle ? ModeState::Shuffle : disc_.program ? ModeState::Program : ModeState::Normal);
    setRepeatButton();
    // Disc order, each track once, whatever the play order: a program 5 2 5 lists 2 and 5.
    std::vector<int> tracks;
    for (int t = 1; t <= std::min<int>(disc_.trackCount, kMaxTracks); ++t)
        if (order_.find(t) != PlayOrder::kNone) tracks.push_back(t);
    setTrackList(std::move(tracks));
    view_.drawPlaylistRuler(order_.tracks(), true);
    tell([](PlayerObserver& o) { o.discNamesChanged(); });
}

void PlayerCore::playNode(int node) { playNode(node, false); }

// After the skip detector deleted the playing track, play counts as not
// started: a side marker next is cued, not held.
void PlayerCore::playNode(int node, bool afterDeletion) {
    if (order_.empty()) return;
    // kNone means that the caller ran off the end of the order. The call below goes one level deep
    // only, because first() of an order that is not empty is a real node.
    if (node == PlayOrder::kNone) {
        if (disc_.repeat) {
            showStatus("REPEATING");
            playNode(order_.first(), afterDeletion);
        } else {
            performStop();
        }
        return;
    }
    setCurrentNode(node);
    const OrderNode& n = order_.node(node);
    if (!paused() && !n.pauseMark) {
        cd_.cdPlayTrack(n.track);
        playRequested_ = true;
        playRequestTicks_ = 0;
        enterState(PlayState::Playing);
    } else {
        // While paused, or at a side marker, the track is made ready but not played. Its start
        // becomes the last position, which is where playPause() resumes.
        cd_.cdCueTrack(n.track);
        const DiscPosition start = makePosition(n.track, 0, 0, 0);
        setLastPosition(positionToText(start));
        view_.showPlaylistPosition(order_.tracks(), node, start);
        sliderPosition_ = start;
        // A marker met during play gives Paused; one met before anything has played gives Cued.
        enterState(playStarted() && !afterDeletion ? PlayState::Paused : PlayState::Cued);
    }
    reloadLyrics();
}

void PlayerCore::resumeAt(std::string_view positionText) {
    if (order_.empty()) return;
    const DiscPosition position = positionFromText(positionText);
    // A programmed order may hold a track twice: keep the current node when
    // it is that track, so that resuming a cued repeat does not jump back.
    int node = order_.currentTrack() == position.track() ? order_.current() : order_.find(position.track());
    // The track is no longer in the order: nothing is changed and the drive is not started.
    if (node == PlayOrder::kNone) return;
    setCurrentNode(node);
    enterState(PlayState::Playing);
    cd_.cdPlayFrom(position);
    // Set at once, so that position_ does not hold the old place until the next tick. The request
    // flag below shields the new node from late reports of another track.
    position_ = position;
    if (!secondaryWindowOpen_) reloadLyrics();
    playRequested_ = true;
    playRequestTicks_ = 0;
}

void PlayerCore::seek(int direction) {
    if (!discLoaded()) return;
    // Two seconds either way; a direction of 0 counts as forward.
    seekTo(seekPosition(cd_.cdGetPosition(), 2 * (direction < 0 ? -1 : 1)));
}

// Moves the drive only. The current node and the state stay as they are, and the loaded song is
// kept, with just its display reset.
void PlayerCore::seekTo(DiscPosition position) {
    cd_.cdPlayFrom(position);
    if (!secondaryWindowOpen_) refreshLyrics();
    tell([position](PlayerObserver& o) { o.positionJumped(position); });
}

// Unlike seekTo(), this goes through resumeAt(), which picks the node as well, so a drag may end
// in another track. The position is turned into the text form that resumeAt() reads.
void PlayerCore::resumeAfterDrag(DiscPosition position) {
    resumeAt(std::to_string(position.asInt32()));
    tell([position](PlayerObserver& o) { o.positionJumped(position); });
}

void PlayerCore::setVolume(uint32_t volume) {
    cd_.cdSetVolume(volume);
    volumeChanged();
}

void PlayerCore::volumeChanged() {
    tell([](PlayerObserver& o) { o.volumeChanged(); });
}

void PlayerCore::reloadLyrics() {
    if (!order_.hasCurrent()) {
        performStop();
        return;
    }
    const int track = order_.currentTrack();
    selectListTrack(track);
    lyrics_->resetSkipCounts();
    // The old song goes before a new one is tried, so a track without a lyrics file leaves no
    // words of the last one behind and songTimed_ stays false.
    songTimed_ = false;
    lyrics_->clearSong();
    if (track >= 1 && track <= kMaxTracks && disc_.track(track).file != kNoFile)
        songTimed_ = lyrics_->loadSong(disc_, track);
    layOutForSong(kReloadLyricsInset);
    // Told on each load, even if the flag is the same as before, because the song may be another.
    tell([timed = songTimed_](PlayerObserver& o) { o.lyricsLoaded(timed); });
}

void PlayerCore::markCurrentTrackDeleted(std::string_view statusWord) {
    if (!discLoaded() || !order_.hasCurrent()) return;
    showStatus(statusWord);
    const int track = order_.currentTrack();
    // Taken while the order still holds the deleted track; the rebuild at the end makes node
    // numbers invalid.
    const int next = order_.next(order_.current());
    // STOP ends only a started play, so the drive is stopped before the flag
    // goes; otherwise the deleted last track would play on.
    if (next == PlayOrder::kNone && !disc_.repeat) performStop();
    if (track >= 1 && track <= disc_.trackCount) disc_.track(track).play = false;
    playNode(next, true);
    // The cleared flag has to be in the record before the record is read back. The rebuild comes
    // last and keeps the track that playNode() has just made current.
    storeDiscRecord(db_, disc_, true);
    recallStoredDisc(db_, disc_, true);
    rebuildOrder({});
}

// The band has no timed song any more; the observers hear of it when it had one.
void PlayerCore::putSongAway() {
    if (!songTimed_) return;
    songTimed_ = false;
    tell([](PlayerObserver& o) { o.lyricsLoaded(false); });
}

// For a jump within the track: the song stays loaded, and only its skip counts and display start
// over.
void PlayerCore::refreshLyrics() {
    if (!order_.hasCurrent()) return;
    selectListTrack(order_.currentTrack());
    lyrics_->resetSkipCounts();
    lyrics_->resetDisplay();
    layOutForSong(kRefreshLyricsInset);
}

void PlayerCore::layOutForSong(int lyricsBottomInset) {
    if (iconic_) {
        view_.invalidate(false);
    } else {
        // Only a timed song gets the height for its parts; otherwise the window takes entry 0.
        const int parts = songTimed_ ? currentPartCount() : 0;
        view_.placeWindow(settings_.windowLeft, settings_.windowTop, settings_.windowRight - settings_.windowLeft,
                          settings_.windowHeights[parts]);
        view_.invalidateLyrics(lyricsBottomInset);
        view_.drawTrackRuler(order_.hasCurrent() ? std::optional<int>(order_.currentTrack()) : std::nullopt);
        view_.drawPlaylistRuler(order_.tracks(), false);
    }
    view_.rebuildLyricsSurface();
}

// ---- transport ----

void PlayerCore::noDisc() {
    prompts_.beep();
    prompts_.messageBox(KARVO_TEXT("karvo", "Please Insert A CD"), kErrorTitle, MessageIcon::Exclamation);
}

void PlayerCore::playPause() {
    if (!discLoaded()) return noDisc();
    if (paused()) {
        // Also a track cued before anything played (a program that starts
        // with a side marker): resume it rather than cue it again.
        showStatus("RESUMING");
        resumeAt(std::string(disc_.lastPosition));
    } else if (!playStarted()) {
        showStatus("PLAYING");
        playNode(order_.first());
    } else {
        showStatus("PAUSED");
        // Asked before the pause, so that the thumb and pausedAt() get the place where play was
        // held rather than that of the last tick.
        position_ = cd_.cdGetPosition();
        cd_.cdPause();
        enterState(PlayState::Paused);
        // The last tick showed the thumb where play stood before.
        followPlaylistThumb();
    }
}

void PlayerCore::stop() {
    if (!discLoaded()) return noDisc();
    performStop();
}

void PlayerCore::performStop() {
    if (playStarted()) cd_.cdStop();
    // Nothing was under way, so a repeated stop shows no word and leaves the display alone. While
    // paused the drive is not stopped again, but the rest still runs.
    if (!playStarted() && !paused()) return;
    showStatus("STOPPED");
    enterState(PlayState::Stopped);
    setCurrentNode(PlayOrder::kNone);
    setLastPosition("0");
    selectListTrack(std::nullopt);
    if (!iconic_) layoutPending_ = true;
    // Has to come before putSongAway(), which clears the flag tested here.
    if (songTimed_) view_.invalidateLyrics(kReloadLyricsInset);
    view_.drawPlaylistRuler(order_.tracks(), true);
    view_.drawTrackRuler(std::nullopt);
    putSongAway();
    lyrics_->clearSong();
}

// At the last node without repeat this does nothing, so the track plays on.
void PlayerCore::next() {
    if (!discLoaded()) return noDisc();
    if (!order_.hasCurrent()) {
        playNode(order_.first());
    } else if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
        playNode(next);
    } else if (disc_.repeat) {
        repeatFromStart(true);
    }
}

void PlayerCore::prev() {
    if (!discLoaded()) return noDisc();
    if (!order_.hasCurrent()) return;
    const int current = order_.current();
    const int previous = order_.previous(current);
    // In the order 4, 7 with 7 playing, two seconds or less into the track goes back to 4, and
    // three seconds starts 7 again. While paused the time does not matter. The first node has none
    // before it and starts over.
    if (paused() || (previous != PlayOrder::kNone && cd_.cdTrackSeconds() <= kPrevRestartSeconds))
        playNode(previous != PlayOrder::kNone ? previous : current);
    else
        playNode(current);
}

// The flag belongs to the disc, so without one the button does nothing, not even the message of
// the transport buttons.
void PlayerCore::repeat() {
    if (!discLoaded()) return;
    disc_.repeat = !disc_.repeat;
    showStatus(disc_.repeat ? "REPEAT ON" : "REPEAT OFF");
    setRepeatButton();
}

void PlayerCore::trackChosen(int track) {
    if (!discLoaded() || order_.empty()) return;
    // Notes the pick without calling the view, whose list shows it already; selectListTrack() then
    // finds nothing to change. A track outside the order starts the first node instead, and the
    // list follows that.
    selectedTrack_ = track;
    const int node = order_.find(track);
    playNode(node != PlayOrder::kNone ? node : order_.first());
}

void PlayerCore::modeButton(ModeThird third) {
    if (!discLoaded()) return;
    switch (third) {
        case ModeThird::Left:
            // Changes only the button. disc_.program is set later by UseProgram; if that does not
            // come, ResetModeButton puts the old picture back.
            setMode(ModeState::Program);
            secondaryWindowOpen_ = true;
            view_.openProgramWindow();
            break;
        case ModeThird::Middle:
            if (modeState_ == ModeState::Normal) return;
            if (disc_.shuffle || disc_.program) showStatus("NORMAL MODE");
            disc_.shuffle = false;
            disc_.program = false;
            rebuildOrder({});
            break;
        case ModeThird::Right:
            // Looks at the flag before it is set, so a press while already shuffled says
            // RESHUFFLING and draws a new order.
            showStatus(disc_.shuffle ? "RESHUFFLING" : "SHUFFLE MODE");
            disc_.shuffle = true;
            disc_.program = false;
            rebuildOrder({.start = {}, .reshuffle = true, .restoreStored = false, .reloadLyrics = true});
            break;
    }
}

void PlayerCore::toggleOption(MenuCheck option) {
    bool& flag = option == MenuCheck::ReshuffleAtEnd ? settings_.reshuffleAtEnd : settings_.autoplayUnrecognized;
    flag = !flag;
    view_.setMenuCheck(option, flag);
}

// ---- messages ----

MessageReply PlayerCore::message(int32_t number, const MessageArgs& args) {
    const int trackCount = std::min<int>(disc_.trackCount, kMaxTracks);
    // Also false when no track is there, so the requests that name a track refuse before they
    // touch the track table.
    const bool trackInRange = args.wParam >= 1 && args.wParam <= trackCount;
    MessageReply reply;
    switch (static_cast<PlayerMessage>(number)) {
        case PlayerMessage::TrackCount:
            reply.result = disc_.trackCount;
            break;
        case PlayerMessage::GetProgram:
            reply.text = disc_.prgList;
            break;
        case PlayerMessage::GetTrackName:
            if (!trackInRange) return failed(MessageError::TrackOutOfRange);
            reply.text = disc_.track(args.wParam).name;
            break;
        case PlayerMessage::GetTrackLength:
            if (!trackInRange) return failed(MessageError::TrackOutOfRange);
            reply.result = disc_.track(args.wParam).length;
            break;
        case PlayerMessage::SetProgram: {
            const std::string_view text(args.text.c_str());  // a zero-terminated text ends at its first zero
            // Too long a program is refused whole rather than cut, which leaves the old one in
            // place.
            if (text.size() > kMaxProgramText) return failed(MessageError::TextTooLong);
            copyBounded(disc_.prgList, text);
            break;
        }
        case PlayerMessage::UseProgram:
            disc_.program = true;
            disc_.shuffle = false;
            // The new mode has to be in the record before it is recalled below, or the old one
            // could come back.
            storeDiscRecord(db_, disc_, discLoaded());
            if (discLoaded()) {
                recallStoredDisc(db_, disc_, true);
                rebuildOrder({});
            }
            break;
        case PlayerMessage::ResetModeButton:
            if (disc_.shuffle)
                setMode(ModeState::Shuffle);
            else if (!disc_.program)
                setMode(ModeState::Normal);
            break;
        case PlayerMessage::IsDiscLoaded:
            reply.result = discLoaded() ? 1 : 0;
            break;
        case PlayerMessage::DiscIndex:
            // -1 stands for no disc or no disc table.
            reply.result = discLoaded() && db_.discs ? db_.discs->indexOfKey(disc_.discKey) : -1;
            break;
        case PlayerMessage::GetDiscRecord:
            if (!db_.discs || args.wParam < 0 || args.wParam >= db_.discs->count())
                return failed(MessageError::IndexOutOfRange);
            reply.record = db_.discs->at(args.wParam);
            break;
        case PlayerMessage::Repaint:
            view_.invalidate(true);
            break;
        case PlayerMessage::RebuildLyrics:
            view_.rebuildLyricsSurface();
            break;
        case PlayerMessage::OpenDiscViewer:
            view_.openDiscViewer();
            break;
        case PlayerMessage::OpenLyrics:
        case PlayerMessage::OpenTiming:
        case PlayerMessage::OpenSyllables:
            return openEditor(static_cast<PlayerMessage>(number));
        default:
            return failed(MessageError::UnknownMessage);
    }
    return reply;
}

MessageReply PlayerCore::openEditor(PlayerMessage which) {
    const char* refusal = nullptr;
    const int track = order_.currentTrack();
    // The first condition that fails gives the message. Timing needs a lyrics file and syllables
    // need a timed song. A refusal is told to the user; the sender gets the same default reply
    // either way.
    if (!discLoaded())
        refusal = KARVO_TEXT("karvo", "Please Insert A CD");
    else if (!order_.hasCurrent())
        refusal = KARVO_TEXT("karvo", "Please Select A Track");
    else if (which == PlayerMessage::OpenTiming &&
             (track < 1 || track > kMaxTracks || disc_.track(track).file == kNoFile))
        refusal = KARVO_TEXT("karvo", "Please Define Lyrics First");
    else if (which == PlayerMessage::OpenSyllables && !songTimed_)
        refusal = KARVO_TEXT("karvo", "Please Time Lyrics First");
    if (refusal) {
        prompts_.beep();
        prompts_.messageBox(refusal, kErrorTitle, MessageIcon::Exclamation);
        return {};
    }
    // Set before the window opens, so a tick that arrives during the opening already leaves drive
    // and play alone.
    secondaryWindowOpen_ = true;
    if (which == PlayerMessage::OpenLyrics)
        view_.openLyricsWindow(track);
    else if (which == PlayerMessage::OpenTiming)
        view_.openTimingDialog(track);
    else
        view_.openSyllableDialog(track);
    return {};
}

// ---- small helpers ----

int PlayerCore::currentPartCount() const {
    const int track = order_.currentTrack();
    if (track < 1 || track > kMaxTracks) return 0;
    // The count serves as an index into windowHeights, so it is held to the last entry.
    return std::min<int>(disc_.track(track).partCount, kWindowHeightCount - 1);
}

int32_t PlayerCore::trackLength(int track) const {
    return track >= 1 && track <= kMaxTracks ? disc_.track(track).length : 0;
}

void PlayerCore::setLastPosition(std::string_view text) { copyBounded(disc_.lastPosition, text); }

void PlayerCore::setButton(ButtonId button, std::string_view bitmapName) {
    std::string& shown = bitmaps_[buttonSlot(button)];
    // "PLAY" and "PLAYING" differ within the first ten characters. Two names that differ only
    // after that would count as the same, and the button would not be redrawn.
    if (shown.substr(0, kBitmapNameCompare) == bitmapName.substr(0, kBitmapNameCompare)) return;
    shown = bitmapName;
    view_.setButtonBitmap(button, bitmapName);
}

// The repeat button shows the disc's flag; the observers hear of each change.
void PlayerCore::setRepeatButton() {
    setButton(ButtonId::Repeat, disc_.repeat ? "REPEAT" : "NOTREPEAT");
    if (announcedRepeat_ == disc_.repeat) return;
    announcedRepeat_ = disc_.repeat;
    tell([on = disc_.repeat](PlayerObserver& o) { o.repeatChanged(on); });
}

void PlayerCore::setCaption(std::string_view text, CaptionKind kind) {
    // The kind is compared as well, because the same text goes to a different call of the view
    // when it is a disc's name.
    if (caption_ == text && captionKind_ == kind) return;
    caption_ = text;
    captionKind_ = kind;
    if (kind == CaptionKind::Names)
        view_.setNamesCaption(text);
    else
        view_.setCaption(text);
}

void PlayerCore::setMode(ModeState state) {
    if (modeState_ == state) return;
    modeState_ = state;
    view_.setModeButton(state);
    tell([state](PlayerObserver& o) { o.modeChanged(state); });
}

void PlayerCore::selectListTrack(std::optional<int> track) {
    if (selectedTrack_ == track) return;
    selectedTrack_ = track;
    view_.selectTrack(track);
}

void PlayerCore::setTrackList(std::vector<int> tracks) {
    if (tracks == trackList_) return;
    trackList_ = std::move(tracks);
    // A new list starts without a selection. If the old one were remembered, selectListTrack()
    // would skip marking the same track in the new list.
    selectedTrack_.reset();
    view_.setTrackList(trackList_);
}

}  // namespace karvo
