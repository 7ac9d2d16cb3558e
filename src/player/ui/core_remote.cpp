/*
 * Implements the remote interface on top of PlayerCore and the CD driver. The calls that mirror
 * the numbered player messages go through PlayerCore::message() and unpack its reply, while
 * transport, mode and volume commands call the core directly, and the tray and images go straight
 * to the drive. nowPlaying() gathers a fresh snapshot from the core's disc and play order and from
 * the driver's volume and position; nothing is cached here.
 */
#include "player/ui/core_remote.h"

#include <algorithm>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "platform/ui/screensaver.h"
#include "player/player_core.h"

namespace karvo {

namespace {

constexpr uint32_t kFullVolume = 0xFFFF;  // per channel

}  // namespace

CoreRemote::CoreRemote(PlayerCore& core, CdDriver& cd) : core_(core), cd_(cd) {}

int CoreRemote::trackCount() { return core_.message(int32_t(PlayerMessage::TrackCount)).result; }
std::string CoreRemote::prgList() { return core_.message(int32_t(PlayerMessage::GetProgram)).text; }

std::string CoreRemote::trackName(int track) {
    return core_.message(int32_t(PlayerMessage::GetTrackName), {track, {}}).text;
}

// A track out of range yields -1, the result of every message error, so callers check the range
// first if they need to tell the cases apart.
int CoreRemote::trackLengthSeconds(int track) {
    return core_.message(int32_t(PlayerMessage::GetTrackLength), {track, {}}).result;
}

// The reply is dropped: a text over the limit leaves PrgList unchanged without any sign to the
// caller, which has to check the length beforehand.
void CoreRemote::setPrgList(std::string_view text) {
    core_.message(int32_t(PlayerMessage::SetProgram), {0, std::string(text)});
}

void CoreRemote::useProgram() { core_.message(int32_t(PlayerMessage::UseProgram)); }
void CoreRemote::resetMode() { core_.message(int32_t(PlayerMessage::ResetModeButton)); }
bool CoreRemote::discLoaded() { return core_.message(int32_t(PlayerMessage::IsDiscLoaded)).result == 1; }
int CoreRemote::discIndex() { return core_.message(int32_t(PlayerMessage::DiscIndex)).result; }

std::optional<DiscSummary> CoreRemote::discRecord(int index) {
    const MessageReply reply = core_.message(int32_t(PlayerMessage::GetDiscRecord), {index, {}});
    if (reply.error != MessageError::None || !reply.record) return std::nullopt;
    const DiscRecord& r = *reply.record;
    // Filled by position, so this order must follow the fields of DiscSummary; two swapped fields
    // of the same type would still compile.
    return DiscSummary{r.discKey, r.lastPosition, r.artist,  r.title, r.playList,
                       r.prgList, r.shuffle,      r.program, r.repeat};
}

void CoreRemote::repaint() { core_.message(int32_t(PlayerMessage::Repaint)); }
void CoreRemote::reloadLyricsFont() { core_.message(int32_t(PlayerMessage::RebuildLyrics)); }
void CoreRemote::openDatabase() { core_.message(int32_t(PlayerMessage::OpenDiscViewer)); }
void CoreRemote::openLyrics() { core_.message(int32_t(PlayerMessage::OpenLyrics)); }
void CoreRemote::openTiming() { core_.message(int32_t(PlayerMessage::OpenTiming)); }
void CoreRemote::openSyllables() { core_.message(int32_t(PlayerMessage::OpenSyllables)); }

NowPlaying CoreRemote::nowPlaying() {
    NowPlaying now;
    const CurrentDisc& disc = core_.disc();
    now.discLoaded = core_.discLoaded();
    const uint32_t volume = cd_.cdGetVolume();
    // The low and high 16 bits are the two channels, and their mean is scaled to 0..1. One channel
    // at 0xFFFF and the other at 0 gives 0.5.
    now.volume = ((volume & kFullVolume) + (volume >> 16)) / (2.0 * kFullVolume);
    // The volume is read before this return because it is known without a disc; the remaining
    // fields keep their defaults.
    if (!now.discLoaded) return now;
    now.repeat = disc.repeat;
    now.shuffle = disc.shuffle;
    now.artist = disc.artist;
    now.album = disc.title;
    const int track = core_.order().currentTrack();
    // Rejects 0, which means no current node, and caps the count at kMaxTracks so the track lookup
    // stays within the table even if the disc reports more.
    if (track >= 1 && track <= std::min<int>(disc.trackCount, kMaxTracks)) {
        now.track = track;
        now.title = disc.track(track).name;
        now.lengthMs = int64_t(disc.track(track).length) * 1000;
        // Paused is asked first, since a held track may belong to play that has already started
        // and would otherwise be reported as Playing.
        if (core_.paused())
            now.state = PlaybackState::Paused;
        else if (core_.playStarted())
            now.state = PlaybackState::Playing;
        if (now.state != PlaybackState::Stopped) {
            const DiscPosition p = cd_.cdGetPosition();
            // The drive may still be on another track than the play order, for example around a
            // track change. Its time would then belong to the wrong title, so the position keeps
            // its default.
            if (p.track() == track)
                now.positionMs =
                    (int64_t(p.minutes()) * 60 + p.seconds()) * 1000 + p.frames() * 1000 / kFramesPerSecond;
        }
        if (lyricsText) now.lyrics = lyricsText();
    }
    return now;
}

void CoreRemote::playPause() { core_.playPause(); }
void CoreRemote::stop() { core_.stop(); }
void CoreRemote::next() { core_.next(); }
void CoreRemote::previous() { core_.prev(); }

void CoreRemote::setRepeat(bool on) {
    // repeat() takes no target value, so it is called only when the present state differs; asking
    // twice for the same state changes nothing.
    if (core_.disc().repeat != on) core_.repeat();
}

void CoreRemote::setShuffle(bool on) { core_.modeButton(on ? ModeThird::Right : ModeThird::Middle); }

void CoreRemote::setVolume(double level) {
    // Adding 0.5 rounds to the nearest step: level 0.5 gives 32768, sent to both channels as
    // 0x80008000. Clamping comes first so that a level above 1 cannot spill into the other
    // channel's bits.
    const auto channel = static_cast<uint32_t>(std::clamp(level, 0.0, 1.0) * kFullVolume + 0.5);
    core_.setVolume(channel | channel << 16);
}

// Seeks within the current track and does nothing without one. At 75 frames a second, 83500 ms
// becomes 1 minute, 23 seconds and 37 frames, the half frame being cut off.
void CoreRemote::seekTo(int64_t positionMs) {
    const int track = core_.order().currentTrack();
    if (track < 1) return;
    const int64_t seconds = std::max<int64_t>(0, positionMs / 1000);
    const int frames = static_cast<int>(positionMs % 1000 * kFramesPerSecond / 1000);
    core_.seekTo(makePosition(track, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60), frames));
}

bool CoreRemote::openDrawer(std::string* error) {
    // The ability is asked first, so a drive without an opening tray is never sent the command;
    // both cases give the same error text.
    if (cd_.drive().abilities().trayOpens && cd_.drive().openTray()) return true;
    if (error) *error = "the drive " + cd_.drive().name() + " cannot open its tray";
    return false;
}

bool CoreRemote::closeDrawer(std::string* error) {
    if (cd_.drive().closeTray()) return true;
    if (error) *error = "the drive " + cd_.drive().name() + " cannot close its tray";
    return false;
}

bool CoreRemote::loadImage(const std::string& path, std::string* error) { return cd_.drive().load(path, error); }

void CoreRemote::addObserver(PlayerObserver& observer) { core_.addObserver(observer); }
void CoreRemote::removeObserver(PlayerObserver& observer) { core_.removeObserver(observer); }

void BusScreenSaver::inhibit() {
    // Without an inhibitor object both calls do nothing.
    if (inhibit_) inhibit_->inhibit(QStringLiteral("Karvo CD"), QStringLiteral("Karvo CD is running"));
}

void BusScreenSaver::release() {
    if (inhibit_) inhibit_->release();
}

}  // namespace karvo
