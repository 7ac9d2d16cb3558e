#include "cd/cd_driver.h"

#include <algorithm>

#include "cd/audio_sink.h"
#include "cd/drive.h"
#include "cd/engine.h"
#include "cd/volume.h"
#include "platform/clock.h"
#include "platform/profile.h"

namespace karvo {

namespace {

using State = PlaybackEngine::State;

// The player numbers the audio tracks 1..count in disc order, whatever the
// disc calls them: a disc with a data track first has its audio from disc
// track 2, and the player's track 1 is that track.
const TrackInfo* findTrack(const std::vector<TrackInfo>& toc, int number) {
    if (number < 1 || static_cast<size_t>(number) > toc.size()) return nullptr;
    return &toc[static_cast<size_t>(number) - 1];
}

int playerNumber(const std::vector<TrackInfo>& toc, const TrackInfo& track) {
    return static_cast<int>(&track - toc.data()) + 1;
}

// The track a disc frame belongs to: the one holding it, else the last one
// starting before it (past the end of the disc), else the first.
const TrackInfo* trackOfFrame(const std::vector<TrackInfo>& toc, int64_t frame) {
    const TrackInfo* best = nullptr;
    const int64_t lsn = frame / kFramesPerSector;
    if (const TrackInfo* holding = trackAtSector(toc, lsn)) return holding;
    for (const TrackInfo& t : toc)
        if (t.firstSector <= lsn && (!best || t.firstSector > best->firstSector)) best = &t;
    return best ? best : (toc.empty() ? nullptr : &toc.front());
}

// Sectors from the start of its track to the frame (0 before the track).
int64_t sectorsIntoTrack(const TrackInfo& t, int64_t frame) {
    return std::max<int64_t>(frame / kFramesPerSector - t.firstSector, 0);
}

int64_t discEndFrame(const std::vector<TrackInfo>& toc) {
    int64_t end = 0;
    for (const TrackInfo& t : toc) end = std::max(end, (int64_t{t.firstSector} + t.sectors) * kFramesPerSector);
    return end;
}

}  // namespace

struct CdDriver::Impl {
    Impl(std::unique_ptr<Drive> d, std::unique_ptr<AudioSink> s, Clock& c, CdDriverConfig cfg)
        : drive(std::move(d)), sink(std::move(s)), clock(c), config(std::move(cfg)), volume(sink.get()) {
        engine = std::make_unique<PlaybackEngine>(*drive, *sink, clock, volume);
    }

    // Tracks of a loaded disc; empty otherwise.
    std::vector<TrackInfo> loadedTracks() {
        return drive->trayState() == TrayState::Loaded ? drive->tracks() : std::vector<TrackInfo>{};
    }

    // A tray that opens or a disc that fails ends play.
    TrayState pollTray() {
        TrayState tray = drive->trayState();
        if (tray != TrayState::Loaded && engine && engine->state() != State::Stopped) engine->hold(State::Stopped);
        // Drives forget their speed with the disc: ask once for each new one.
        if (tray == TrayState::Loaded && !speedAsked && config.quietSpeed > 0) drive->setReadSpeed(config.quietSpeed);
        speedAsked = tray == TrayState::Loaded;
        return tray;
    }

    // Plays from a disc frame to `toFrame`, or stops when there is nothing to play.
    void start(std::vector<TrackInfo> toc, int64_t fromFrame, int64_t toFrame, State state) {
        if (!engine) return;
        const int64_t end = std::min(toFrame, discEndFrame(toc));
        if (toc.empty() || fromFrame < 0 || fromFrame >= end) {
            engine->hold(State::Stopped);
            return;
        }
        positionToc = toc;
        engine->play(std::move(toc), fromFrame, end, state);
    }

    void startTrack(int16_t number, State state) {
        std::vector<TrackInfo> toc = loadedTracks();
        const TrackInfo* t = findTrack(toc, number);
        if (!t) {
            if (engine) engine->hold(State::Stopped);
            return;
        }
        const int64_t from = int64_t{t->firstSector} * kFramesPerSector;
        start(std::move(toc), from, INT64_MAX, state);
    }

    int64_t heardFrame() { return engine ? engine->heardFrame() : 0; }

    DiscPosition positionOf(int64_t frame) const {
        const TrackInfo* t = trackOfFrame(positionToc, frame);
        if (!t) return {};
        const int64_t rel = sectorsIntoTrack(*t, frame);
        return makePosition(playerNumber(positionToc, *t),
                            static_cast<int>(std::min<int64_t>(rel / (60 * kFramesPerSecond), 255)),
                            static_cast<int>(rel / kFramesPerSecond % 60), static_cast<int>(rel % kFramesPerSecond));
    }

    std::unique_ptr<Drive> drive;
    std::unique_ptr<AudioSink> sink;
    Clock& clock;
    CdDriverConfig config;
    VolumeControl volume;
    std::unique_ptr<PlaybackEngine> engine;  // null after cdClose
    std::vector<TrackInfo> positionToc;      // of the last play command: positions are told against it
    std::string lastError;
    bool speedAsked = false;  // the loaded disc's read speed was asked for
};

CdDriver::CdDriver(std::unique_ptr<Drive> drive, std::unique_ptr<AudioSink> sink, Clock& clock, CdDriverConfig config)
    : impl_(std::make_unique<Impl>(std::move(drive), std::move(sink), clock, std::move(config))) {}

CdDriver::~CdDriver() = default;

void CdDriver::cdPlayTrack(int16_t track) { impl_->startTrack(track, State::Playing); }

uint8_t CdDriver::cdTrackSeconds() {
    const int64_t frame = impl_->heardFrame();
    const TrackInfo* t = trackOfFrame(impl_->positionToc, frame);
    if (!t) return 0;
    return static_cast<uint8_t>(std::min<int64_t>(sectorsIntoTrack(*t, frame) / kFramesPerSecond, 255));
}

DiscPosition CdDriver::cdGetPosition() { return impl_->positionOf(impl_->heardFrame()); }

int32_t CdDriver::cdGetMilliseconds() {
    return static_cast<int32_t>(std::min<int64_t>(impl_->heardFrame() * 1000 / kSampleRate, INT32_MAX));
}

bool CdDriver::cdOpen() {
    std::string reason;
    if (!impl_->drive->open(&reason)) {
        impl_->lastError = impl_->drive->name() + ": " + (reason.empty() ? "cannot be used" : reason);
        return false;
    }
    impl_->lastError.clear();
    return true;
}

bool CdDriver::cdDoorOpen() { return impl_->pollTray() == TrayState::Open; }

void CdDriver::cdStop() {
    if (impl_->engine) impl_->engine->hold(State::Stopped);
}

void CdDriver::cdClose() { impl_->engine.reset(); }

bool CdDriver::cdNotReady() { return impl_->pollTray() != TrayState::Loaded; }

bool CdDriver::cdDiscPresent() { return impl_->pollTray() == TrayState::Loaded; }

int16_t CdDriver::cdTrackCount() { return static_cast<int16_t>(std::min<size_t>(impl_->loadedTracks().size(), 99)); }

int16_t CdDriver::cdTrackLength(int16_t track) {
    const std::vector<TrackInfo> toc = impl_->loadedTracks();
    const TrackInfo* t = findTrack(toc, track);
    return t ? static_cast<int16_t>(std::min(t->sectors / kFramesPerSecond, 32767)) : 0;
}

bool CdDriver::cdIsPlaying() {
    impl_->pollTray();
    return impl_->engine && impl_->engine->state() == State::Playing;
}

void CdDriver::cdPlayFrom(DiscPosition position) {
    std::vector<TrackInfo> toc = impl_->loadedTracks();
    const TrackInfo* t = findTrack(toc, position.track());
    if (!t) {
        cdStop();
        return;
    }
    int64_t from = (int64_t{t->firstSector} +
                    (int64_t{position.minutes()} * 60 + position.seconds()) * kFramesPerSecond + position.frames()) *
                   kFramesPerSector;
    // Resuming where play paused: the exact sample, not the start of its sector.
    if (impl_->engine && impl_->engine->state() == State::Paused) {
        const int64_t held = impl_->engine->heardFrame();
        if (impl_->positionOf(held) == position && held / kFramesPerSector == from / kFramesPerSector) from = held;
    }
    impl_->start(std::move(toc), from, INT64_MAX, State::Playing);
}

void CdDriver::cdCueTrack(int16_t track) { impl_->startTrack(track, State::Paused); }

void CdDriver::cdPause() {
    if (impl_->engine) impl_->engine->hold(State::Paused);
}

void CdDriver::cdPlayRange(int32_t fromMs, int32_t toMs) {
    const int64_t from = int64_t{std::max(fromMs, 0)} * kSampleRate / 1000;
    const int64_t to = int64_t{toMs} * kSampleRate / 1000;
    if (to <= from) {
        cdStop();
        return;
    }
    impl_->start(impl_->loadedTracks(), from, to, State::Playing);
}

void CdDriver::cdSetVolume(uint32_t volume) { impl_->volume.set(volume); }

uint32_t CdDriver::cdGetVolume() { return impl_->volume.get(); }

void CdDriver::cdSetVolumeDevice(int16_t index) { impl_->volume.setDevice(index); }

void CdDriver::cdInitVolume() {
    if (impl_->config.winIniPath.empty()) return;
    ProfileFile winIni(impl_->config.winIniPath);
    impl_->volume.setDevice(winIni.getInt("CD Audio", "Volume Device", impl_->volume.device()));
}

std::vector<VolumeDevice> CdDriver::volumeDevices() { return impl_->volume.devices(); }

std::string CdDriver::lastError() const { return impl_->lastError; }

Drive& CdDriver::drive() { return *impl_->drive; }

void CdDriver::settle() {
    if (impl_->engine) impl_->engine->settle();
}

}  // namespace karvo
