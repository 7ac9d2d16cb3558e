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
#include "platform/text.h"
#include "player/player_services.h"
#include "platform/random.h"

namespace karvo {
namespace {

constexpr std::string_view kErrorTitle = "Error";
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

int buttonSlot(ButtonId button) {
    switch (button) {
        case ButtonId::Play:
            return 0;
        case ButtonId::Stop:
            return 1;
        case ButtonId::Next:
            return 2;
        case ButtonId::Prev:
            return 3;
        case ButtonId::Repeat:
            return 4;
    }
    return 0;
}

bool resumable(std::string_view lastPosition) {
    return lastPosition != "0" && lastPosition != "None" && !lastPosition.empty();
}

bool neverPlayed(std::string_view lastPosition) { return lastPosition == "None" || lastPosition.empty(); }

MessageReply failed(MessageError error) { return MessageReply{-1, error, {}, std::nullopt}; }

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

// ---- start-up and shutdown ----

SetUpResult PlayerCore::setUp() {
    if (!cd_.CdOpen()) return SetUpResult{false, cd_.lastError()};
    statusText_.clear();
    statusActive_ = false;
    shownTime_.clear();
    cd_.CdInitVolume();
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
    random_.Randomize();
    view_.rebuildLyricsSurface();

    setButton(ButtonId::Play, "PLAY");
    setButton(ButtonId::Stop, "STOPPED");
    setButton(ButtonId::Next, "NEXT");
    setButton(ButtonId::Prev, "PREV");
    setButton(ButtonId::Repeat, "NOTREPEAT");

    discLoaded_ = false;
    readPending_ = !cd_.CdDoorOpen();
    paused_ = playStarted_ = playRequested_ = false;
    disc_.trackCount = 0;
    disc_.playLength = 0;
    songTimed_ = false;
    position_ = DiscPosition{};
    return {};
}

void PlayerCore::closeQuery() { ShowStatus("OFF"); }

bool PlayerCore::saveDatabase() {
    const bool stored = StoreCurrentDisc(db_, disc_, discLoaded_);
    return files_.saveDatabase(db_) && stored;
}

bool PlayerCore::shutdown() {
    if (closed_) return true;
    closed_ = true;
    bool ok = saveDatabase();
    if (discLoaded_ && playStarted_) cd_.CdStop();
    cd_.CdClose();
    ok = files_.saveSettings(settings_) && ok;
    lyrics_->clearSong();
    order_.clear();
    screenSaver_->release();
    return ok;
}

bool PlayerCore::sessionEnd() {
    if (closed_) return true;
    bool ok = saveDatabase();
    ok = files_.saveSettings(settings_) && ok;
    if (playStarted_) cd_.CdStop();
    return ok;
}

// ---- the tick ----

void PlayerCore::tick() {
    if (volumeDragging_) {
        knobBlinkPhase_ = !knobBlinkPhase_;
        view_.redrawVolumeKnob(knobBlinkPhase_);
    }
    if (layoutPending_ && !iconic_) {
        const int parts = currentPartCount();
        view_.setWindowSize(settings_.windowRight - settings_.windowLeft, settings_.windowHeights[parts]);
        layoutPending_ = false;
    }
    if (secondaryWindowOpen_) return;
    checkDrive();
    if (discLoaded_ && !resumeHold_) {
        supervisePlay();
    } else if (resumeHold_) {
        resumeHold_ = false;
    } else if (cd_.CdDiscPresent()) {
        readPending_ = true;
    }
}

void PlayerCore::checkDrive() {
    const bool unusable = cd_.CdDoorOpen() || (discLoaded_ && !readPending_ && cd_.CdNotReady());
    if (unusable) {
        if (!readPending_) forgetDisc();
    } else if (readPending_) {
        readDisc();
    }
}

void PlayerCore::forgetDisc() {
    readPending_ = true;
    setCaption(cd_.CdDoorOpen() ? "Karvo CD: Drive Open" : "Karvo CD: Drive Not Ready");
    if (discLoaded_) {
        ForgetCurrentDisc(db_, disc_, discLoaded_);
        files_.saveDatabase(db_);
    }
    discLoaded_ = false;
    order_.clear();
    songTimed_ = false;
    disc_.discKey[0] = '\0';
    disc_.trackCount = 0;
    layoutPending_ = true;
    setLastPosition("0");
    setTrackList({});
    setButton(ButtonId::Play, "PLAY");
    setButton(ButtonId::Stop, "STOPPED");
    shownTime_.clear();  // the repaint must not bring the last time back
    view_.invalidate(true);
}

void PlayerCore::readDisc() {
    readPending_ = false;
    setCaption("Karvo CD: Reading Drive");
    view_.invalidate(false);
    if (!cd_.CdDiscPresent()) {
        setCaption("Karvo CD: No CD");
        view_.invalidate(false);
        discLoaded_ = false;
        resumeHold_ = false;
        return;
    }
    discLoaded_ = true;
    paused_ = false;
    playStarted_ = false;
    order_.clear();

    const int count = std::clamp<int>(cd_.CdTrackCount(), 0, kMaxTracks);
    std::vector<int16_t> lengths(count);
    for (int i = 0; i < count; ++i) lengths[i] = cd_.CdTrackLength(static_cast<int16_t>(i + 1));
    ReadNewDisc(disc_, lengths);
    const bool firstSeen = !db_.disc(disc_.discKey);
    if (firstSeen)
        if (const std::optional<CdText> text = cd_.drive().cdText()) TakeCdTextNames(disc_, *text, cd_.drive().tracks());
    RecallCurrentDisc(db_, disc_, discLoaded_);
    if (discRead_) discRead_(firstSeen);

    BuildPlayOrder(PositionFromText(disc_.lastPosition), true, true);
    RefreshDiscView();
    const std::string lastPosition = disc_.lastPosition;
    if (resumable(lastPosition)) {
        ShowStatus("RESUMING");
        ResumeAt(lastPosition);
        resumeHold_ = true;
    } else if (settings_.autoplayUnrecognized && neverPlayed(lastPosition)) {
        ShowStatus("AUTOPLAYING");
        PlayNode(order_.first());
        message(static_cast<int32_t>(PlayerMessage::OpenDiscViewer));
    } else if (cd_.CdIsPlaying()) {
        cd_.CdStop();
    }
}

void PlayerCore::supervisePlay() {
    if (statusActive_) animateStatus();
    if (!cd_.CdIsPlaying()) {
        if (paused_ || !playStarted_) return;
        if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
            PlayNode(next);
        } else if (order_.hasCurrent() && disc_.repeat) {
            repeatFromStart(false);
        } else {
            orderEnded();
        }
        return;
    }
    if (paused_) {
        cd_.CdStop();
        return;
    }
    if (!order_.hasCurrent()) PlayNode(order_.first());
    if (!playStarted_) {
        setButton(ButtonId::Play, "PLAYING");
        setButton(ButtonId::Stop, "STOP");
        playStarted_ = true;
        ReloadLyrics();
    }
    position_ = cd_.CdGetPosition();
    setLastPosition(PositionToText(position_));
    if (playRequested_ && ++playRequestTicks_ > kPlayRequestTicks) playRequested_ = false;

    const int currentTrack = order_.currentTrack();
    const bool pastTrackStart =
        position_.minutes() != 0 || position_.seconds() != 0 || position_.frames() > kTrackChangeFrames;
    if (order_.hasCurrent() && !playRequested_ && position_.track() != currentTrack && pastTrackStart) {
        if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
            // Whether the drive ran on into the next node's track or elsewhere,
            // that node starts from its beginning.
            PlayNode(next);
        } else if (disc_.repeat) {
            repeatFromStart(true);
        } else {
            performStop();
        }
        return;
    }
    if (order_.hasCurrent() && playRequested_ && position_.track() == currentTrack) playRequested_ = false;
    if (playRequested_) return;
    if (!iconic_ && !statusActive_) showTime();
    if (order_.hasCurrent() && !playlistDragging_ && sliderPosition_ != position_) {
        view_.showPlaylistPosition(order_.tracks(), order_.current(), position_);
        sliderPosition_ = position_;
    }
}

void PlayerCore::repeatFromStart(bool showRepeating) {
    if (disc_.shuffle && settings_.reshuffleAtEnd) {
        performStop();
        BuildPlayOrder(DiscPosition{}, true, false);
        RefreshDiscView();
    }
    if (showRepeating) ShowStatus("REPEATING");
    PlayNode(order_.first());
}

void PlayerCore::orderEnded() {
    if (iconic_) view_.restoreWindow();
    selectListTrack(std::nullopt);
    setButton(ButtonId::Play, "PLAY");
    setButton(ButtonId::Stop, "STOPPED");
    songTimed_ = false;
    playStarted_ = false;
    order_.setCurrent(PlayOrder::kNone);
    setLastPosition("0");
    shownTime_.clear();  // the repaint must not bring the last time back
    view_.invalidate(true);
    layoutPending_ = true;
}

void PlayerCore::showTime() {
    const int32_t seconds = PositionToHundredths(position_) / 100;
    std::string text;
    if (elapsedMode_) {
        text = FormatTime(seconds);
    } else {
        const int track = order_.hasCurrent() ? order_.currentTrack() : position_.track();
        text = "-" + FormatTime(trackLength(track) - seconds);
    }
    text.resize(std::min(text.size(), kMaxTimeText));
    if (text == shownTime_) return;
    view_.showTimeText(text, face::displayTextWidth(text) != face::displayTextWidth(shownTime_));
    shownTime_ = std::move(text);
}

void PlayerCore::ShowStatus(std::string_view word) {
    view_.clearStatusArea();
    statusText_ = word;
    statusX_ = kStatusStartX;
    statusActive_ = true;
}

void PlayerCore::animateStatus() {
    // The time comes back in full once the word is gone.
    shownTime_.clear();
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

void PlayerCore::BuildPlayOrder(DiscPosition start, bool reshuffle, bool restore) {
    karvo::BuildPlayOrder(order_, disc_, start, reshuffle, restore, random_);
    sliderPosition_.reset();
}

void PlayerCore::RefreshDiscView() {
    std::string caption = disc_.artist;
    if (!caption.empty()) caption += ": ";
    caption += disc_.title;
    setCaption(utf8Prefix(caption, kMaxCaption));
    setMode(disc_.shuffle ? ModeState::Shuffle : disc_.program ? ModeState::Program : ModeState::Normal);
    setButton(ButtonId::Repeat, disc_.repeat ? "REPEAT" : "NOTREPEAT");
    std::vector<int> tracks;
    for (int t = 1; t <= std::min<int>(disc_.trackCount, kMaxTracks); ++t)
        if (order_.find(t) != PlayOrder::kNone) tracks.push_back(t);
    setTrackList(std::move(tracks));
    view_.drawPlaylistRuler(order_.tracks(), true);
}

void PlayerCore::PlayNode(int node) {
    if (order_.empty()) return;
    if (node == PlayOrder::kNone) {
        if (disc_.repeat) {
            ShowStatus("REPEATING");
            PlayNode(order_.first());
        } else {
            performStop();
        }
        return;
    }
    order_.setCurrent(node);
    const OrderNode& n = order_.node(node);
    if (!paused_ && !n.pauseMark) {
        cd_.CdPlayTrack(n.track);
        playRequested_ = true;
        playRequestTicks_ = 0;
        playStarted_ = true;
        setButton(ButtonId::Play, "PLAYING");
        setButton(ButtonId::Stop, "STOP");
    } else {
        cd_.CdCueTrack(n.track);
        const DiscPosition start = MakePosition(n.track, 0, 0, 0);
        setLastPosition(PositionToText(start));
        view_.showPlaylistPosition(order_.tracks(), node, start);
        sliderPosition_ = start;
        paused_ = true;
        setButton(ButtonId::Play, "PAUSED");
    }
    ReloadLyrics();
}

void PlayerCore::ResumeAt(std::string_view positionText) {
    if (order_.empty()) return;
    paused_ = false;
    const DiscPosition position = PositionFromText(positionText);
    // A programmed order may hold a track twice: keep the current node when
    // it is that track, so that resuming a cued repeat does not jump back.
    int node = order_.currentTrack() == position.track() ? order_.current() : order_.find(position.track());
    if (node == PlayOrder::kNone) return;
    order_.setCurrent(node);
    setButton(ButtonId::Play, "PLAYING");
    setButton(ButtonId::Stop, "STOP");
    cd_.CdPlayFrom(position);
    position_ = position;
    if (!secondaryWindowOpen_) ReloadLyrics();
    playStarted_ = true;
    playRequested_ = true;
    playRequestTicks_ = 0;
}

void PlayerCore::Seek(int direction) {
    if (!discLoaded_) return;
    const DiscPosition from = cd_.CdGetPosition();
    cd_.CdPlayFrom(SeekPosition(from, 2 * (direction < 0 ? -1 : 1)));
    if (!secondaryWindowOpen_) RefreshLyrics();
}

void PlayerCore::ReloadLyrics() {
    if (!order_.hasCurrent()) {
        performStop();
        return;
    }
    const int track = order_.currentTrack();
    selectListTrack(track);
    lyrics_->resetSkipCounts();
    songTimed_ = false;
    lyrics_->clearSong();
    if (track >= 1 && track <= kMaxTracks && disc_.track(track).file != kNoFile)
        songTimed_ = lyrics_->loadSong(disc_, track);
    layOutForSong(kReloadLyricsInset);
}

void PlayerCore::markCurrentTrackDeleted(std::string_view statusWord) {
    if (!discLoaded_ || !order_.hasCurrent()) return;
    ShowStatus(statusWord);
    const int track = order_.currentTrack();
    const int next = order_.next(order_.current());
    // STOP ends only a started play, so the drive is stopped before the flag
    // goes; otherwise the deleted last track would play on.
    if (next == PlayOrder::kNone && !disc_.repeat) performStop();
    playStarted_ = false;
    if (track >= 1 && track <= disc_.trackCount) disc_.track(track).play = false;
    PlayNode(next);
    StoreCurrentDisc(db_, disc_, discLoaded_);
    RecallCurrentDisc(db_, disc_, discLoaded_);
    BuildPlayOrder(DiscPosition{}, false, false);
    RefreshDiscView();
    ReloadLyrics();
}

void PlayerCore::RefreshLyrics() {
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
    prompts_.messageBox("Please Insert A CD", kErrorTitle, MessageIcon::Exclamation);
}

void PlayerCore::playPause() {
    if (!discLoaded_) return noDisc();
    if (paused_) {
        // Also a track cued before anything played (a program that starts
        // with a side marker): resume it rather than cue it again.
        ShowStatus("RESUMING");
        ResumeAt(std::string(disc_.lastPosition));
    } else if (!playStarted_) {
        ShowStatus("PLAYING");
        PlayNode(order_.first());
    } else {
        ShowStatus("PAUSED");
        position_ = cd_.CdGetPosition();
        cd_.CdPause();
        paused_ = true;
        setButton(ButtonId::Play, "PAUSED");
    }
}

void PlayerCore::stop() {
    if (!discLoaded_) return noDisc();
    performStop();
}

void PlayerCore::performStop() {
    if (playStarted_) cd_.CdStop();
    if (!playStarted_ && !paused_) return;
    ShowStatus("STOPPED");
    paused_ = false;
    playStarted_ = false;
    order_.setCurrent(PlayOrder::kNone);
    setLastPosition("0");
    selectListTrack(std::nullopt);
    setButton(ButtonId::Play, "PLAY");
    setButton(ButtonId::Stop, "STOPPED");
    if (!iconic_) layoutPending_ = true;
    if (songTimed_) view_.invalidateLyrics(kReloadLyricsInset);
    view_.drawPlaylistRuler(order_.tracks(), true);
    view_.drawTrackRuler(std::nullopt);
    songTimed_ = false;
    lyrics_->clearSong();
}

void PlayerCore::next() {
    if (!discLoaded_) return noDisc();
    if (!order_.hasCurrent()) {
        PlayNode(order_.first());
    } else if (const int next = order_.next(order_.current()); next != PlayOrder::kNone) {
        PlayNode(next);
    } else if (disc_.repeat) {
        repeatFromStart(true);
    }
}

void PlayerCore::prev() {
    if (!discLoaded_) return noDisc();
    if (!order_.hasCurrent()) return;
    const int current = order_.current();
    const int previous = order_.previous(current);
    if (paused_ || (previous != PlayOrder::kNone && cd_.CdTrackSeconds() <= kPrevRestartSeconds))
        PlayNode(previous != PlayOrder::kNone ? previous : current);
    else
        PlayNode(current);
}

void PlayerCore::repeat() {
    if (!discLoaded_) return;
    disc_.repeat = !disc_.repeat;
    ShowStatus(disc_.repeat ? "REPEAT ON" : "REPEAT OFF");
    setButton(ButtonId::Repeat, disc_.repeat ? "REPEAT" : "NOTREPEAT");
}

void PlayerCore::trackChosen(int track) {
    if (!discLoaded_ || order_.empty()) return;
    selectedTrack_ = track;
    const int node = order_.find(track);
    PlayNode(node != PlayOrder::kNone ? node : order_.first());
}

void PlayerCore::modeButton(ModeThird third) {
    if (!discLoaded_) return;
    switch (third) {
        case ModeThird::Left:
            setMode(ModeState::Program);
            secondaryWindowOpen_ = true;
            view_.openProgramWindow();
            break;
        case ModeThird::Middle:
            if (modeState_ == ModeState::Normal) return;
            if (disc_.shuffle || disc_.program) ShowStatus("NORMAL MODE");
            disc_.shuffle = false;
            disc_.program = false;
            BuildPlayOrder(DiscPosition{}, false, false);
            RefreshDiscView();
            ReloadLyrics();
            break;
        case ModeThird::Right:
            ShowStatus(disc_.shuffle ? "RESHUFFLING" : "SHUFFLE MODE");
            disc_.shuffle = true;
            disc_.program = false;
            BuildPlayOrder(DiscPosition{}, true, false);
            RefreshDiscView();
            ReloadLyrics();
            break;
    }
}

// ---- messages ----

MessageReply PlayerCore::message(int32_t number, const MessageArgs& args) {
    const int trackCount = std::min<int>(disc_.trackCount, kMaxTracks);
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
            if (text.size() > kMaxProgramText) return failed(MessageError::TextTooLong);
            copyBounded(disc_.prgList, text);
            break;
        }
        case PlayerMessage::UseProgram:
            disc_.program = true;
            disc_.shuffle = false;
            StoreCurrentDisc(db_, disc_, discLoaded_);
            if (discLoaded_) {
                RecallCurrentDisc(db_, disc_, discLoaded_);
                BuildPlayOrder(DiscPosition{}, false, false);
                RefreshDiscView();
                ReloadLyrics();
            }
            break;
        case PlayerMessage::ResetModeButton:
            if (disc_.shuffle)
                setMode(ModeState::Shuffle);
            else if (!disc_.program)
                setMode(ModeState::Normal);
            break;
        case PlayerMessage::IsDiscLoaded:
            reply.result = discLoaded_ ? 1 : 0;
            break;
        case PlayerMessage::DiscIndex:
            reply.result = discLoaded_ && db_.discs ? db_.discs->indexOfKey(disc_.discKey) : -1;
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
    if (!discLoaded_)
        refusal = "Please Insert A CD";
    else if (!order_.hasCurrent())
        refusal = "Please Select A Track";
    else if (which == PlayerMessage::OpenTiming &&
             (track < 1 || track > kMaxTracks || disc_.track(track).file == kNoFile))
        refusal = "Please Define Lyrics First";
    else if (which == PlayerMessage::OpenSyllables && !songTimed_)
        refusal = "Please Time Lyrics First";
    if (refusal) {
        prompts_.beep();
        prompts_.messageBox(refusal, kErrorTitle, MessageIcon::Exclamation);
        return {};
    }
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
    return std::min<int>(disc_.track(track).partCount, kWindowHeightCount - 1);
}

int32_t PlayerCore::trackLength(int track) const {
    return track >= 1 && track <= kMaxTracks ? disc_.track(track).length : 0;
}

void PlayerCore::setLastPosition(std::string_view text) { copyBounded(disc_.lastPosition, text); }

void PlayerCore::setButton(ButtonId button, std::string_view bitmapName) {
    std::string& shown = bitmaps_[buttonSlot(button)];
    if (shown.substr(0, kBitmapNameCompare) == bitmapName.substr(0, kBitmapNameCompare)) return;
    shown = bitmapName;
    view_.setButtonBitmap(button, bitmapName);
}

void PlayerCore::setCaption(std::string_view text) {
    if (caption_ == text) return;
    caption_ = text;
    view_.setCaption(text);
}

void PlayerCore::setMode(ModeState state) {
    if (modeState_ == state) return;
    modeState_ = state;
    view_.setModeButton(state);
}

void PlayerCore::selectListTrack(std::optional<int> track) {
    if (selectedTrack_ == track) return;
    selectedTrack_ = track;
    view_.selectTrack(track);
}

void PlayerCore::setTrackList(std::vector<int> tracks) {
    if (tracks == trackList_) return;
    trackList_ = std::move(tracks);
    selectedTrack_.reset();
    view_.setTrackList(trackList_);
}

}  // namespace karvo
