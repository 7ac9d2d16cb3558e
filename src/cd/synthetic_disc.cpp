/*
 * Computes CD audio on demand instead of storing it: toc_ maps a sector to its track, and a sample
 * follows from the track's number and the frame's distance from the track's start. toc_ and
 * endSector_ are filled once, when the disc is made, so they are read without the lock. The
 * setters change the tray, disc and fault state under mutex_, and later calls answer accordingly.
 * The mutex is not recursive, so a method holding it must not call one that locks.
 */
#include "cd/synthetic_disc.h"

#include "cd/disc_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace karvo {

namespace {

// Quiet enough to leave headroom, loud enough that halving it shows.
constexpr double kToneAmplitude = 8000;

// Track n sounds 100 Hz higher than track n - 1.
double toneHz(int track) { return 200.0 + 100.0 * track; }

}  // namespace

// Lengths of zero or less take neither a number nor space, and whatever follows track 99 is
// dropped. Lengths {100, 0, 50} give track 1 at 0, track 2 at 100 and endSector_ 150.
SyntheticDisc::SyntheticDisc(std::vector<int32_t> trackSectors) {
    int32_t lsn = 0;
    int number = 1;
    for (int32_t sectors : trackSectors) {
        if (sectors <= 0 || number > 99) continue;
        toc_.push_back({number++, lsn, sectors});
        lsn += sectors;
    }
    endSector_ = lsn;
}

std::unique_ptr<SyntheticDisc> SyntheticDisc::withSeconds(const std::vector<int>& seconds) {
    std::vector<int32_t> sectors;
    for (int s : seconds) sectors.push_back(s * kFramesPerSecond);
    return std::make_unique<SyntheticDisc>(sectors);
}

std::unique_ptr<SyntheticDisc> SyntheticDisc::withTracks(std::vector<TrackInfo> toc) {
    // make_unique cannot reach the private constructor.
    std::unique_ptr<SyntheticDisc> disc(new SyntheticDisc());
    for (const TrackInfo& t : toc) disc->endSector_ = std::max(disc->endSector_, t.firstSector + t.sectors);
    disc->toc_ = std::move(toc);
    return disc;
}

TrayState SyntheticDisc::trayState() {
    std::lock_guard lock(mutex_);
    if (open_) return TrayState::Open;
    if (!present_) return TrayState::Empty;
    if (notReady_ || toc_.empty()) return TrayState::NotReady;
    return TrayState::Loaded;
}

std::vector<TrackInfo> SyntheticDisc::tracks() {
    if (trayState() != TrayState::Loaded) return {};
    return toc_;
}

const TrackInfo* SyntheticDisc::trackOf(int32_t lsn) const { return trackAtSector(toc_, lsn); }

std::array<int16_t, 2> SyntheticDisc::sampleAt(int64_t discFrame) const {
    const TrackInfo* t = trackOf(static_cast<int32_t>(discFrame / kFramesPerSector));
    if (!t) return {0, 0};
    // Counting from the track's start makes each tone begin at zero phase and the ramp at -16384;
    // the ramp reaches 16383 at n = 32767, then starts over.
    const int64_t n = discFrame - int64_t{t->firstSector} * kFramesPerSector;
    const double step = 2 * std::numbers::pi * toneHz(t->number) / kSampleRate;
    return {static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(step * static_cast<double>(n)))),
            static_cast<int16_t>(n % 32768 - 16384)};
}

ReadStatus SyntheticDisc::readSectors(int32_t lsn, int count, std::span<int16_t> out) {
    {
        std::lock_guard lock(mutex_);
        // Counted before the checks, so failed reads count too.
        ++readCalls_;
        if (open_ || !present_ || notReady_) return ReadStatus::NoDisc;
        if (count <= 0 || lsn < 0 || lsn + count > endSector_ ||
            out.size() < static_cast<size_t>(count) * kSamplesPerSector)
            return ReadStatus::Unreadable;
        // Two half-open ranges overlap when each starts before the other ends. With badFirst_ 10
        // and badCount_ 5, a read of sector 14 fails (14 < 15 and 10 < 15), while one starting at
        // 15 passes.
        if (badCount_ > 0 && lsn < badFirst_ + badCount_ && badFirst_ < lsn + count) return ReadStatus::Unreadable;
        for (int k = 0; k < count; ++k)
            if (!trackOf(lsn + k)) return ReadStatus::Unreadable;  // not audio
    }
    for (int k = 0; k < count; ++k) {
        // The check under the lock found a track for each of these sectors, so the pointer is not
        // null here.
        const TrackInfo& t = *trackOf(lsn + k);
        const int64_t n0 = int64_t{lsn + k - t.firstSector} * kFramesPerSector;
        const double step = 2 * std::numbers::pi * toneHz(t.number) / kSampleRate;
        int16_t* p = out.data() + static_cast<size_t>(k) * kSamplesPerSector;
        for (int j = 0; j < kFramesPerSector; ++j) {
            const int64_t n = n0 + j;
            // The same arithmetic as in sampleAt(), so that the two agree to the bit; change them
            // together.
            p[2 * j] = static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(step * static_cast<double>(n))));
            p[2 * j + 1] = static_cast<int16_t>(n % 32768 - 16384);
        }
    }
    return ReadStatus::Ok;
}

bool SyntheticDisc::openTray() {
    std::lock_guard lock(mutex_);
    open_ = true;
    return true;
}

bool SyntheticDisc::closeTray() {
    std::lock_guard lock(mutex_);
    open_ = false;
    return true;
}

std::vector<Scratch> SyntheticDisc::scratches() const {
    std::lock_guard lock(mutex_);
    return scratches_;
}

void SyntheticDisc::setDiscPresent(bool present) {
    std::lock_guard lock(mutex_);
    present_ = present;
}

void SyntheticDisc::setNotReady(bool notReady) {
    std::lock_guard lock(mutex_);
    notReady_ = notReady;
}

void SyntheticDisc::setScratches(std::vector<Scratch> scratches) {
    std::lock_guard lock(mutex_);
    scratches_ = std::move(scratches);
}

// Holds one range at a time: a new one replaces the last, and a count of 0 clears it.
void SyntheticDisc::setBadSectors(int32_t lsn, int32_t count) {
    std::lock_guard lock(mutex_);
    badFirst_ = lsn;
    badCount_ = count;
}

std::optional<CdText> SyntheticDisc::cdText() {
    std::lock_guard lock(mutex_);
    // The tray state is tested here directly because trayState() would lock the mutex a second
    // time.
    return !open_ && present_ && !notReady_ ? cdText_ : std::nullopt;
}

bool SyntheticDisc::setReadSpeed(int timesRealTime) {
    std::lock_guard lock(mutex_);
    // Noted before the answer, so refused requests are listed as well.
    speedRequests_.push_back(timesRealTime);
    return !speedRefused_;
}

void SyntheticDisc::setCdText(std::optional<CdText> text) {
    std::lock_guard lock(mutex_);
    cdText_ = std::move(text);
}

void SyntheticDisc::setSpeedRefused(bool refused) {
    std::lock_guard lock(mutex_);
    speedRefused_ = refused;
}

std::vector<int> SyntheticDisc::speedRequests() const {
    std::lock_guard lock(mutex_);
    return speedRequests_;
}

int SyntheticDisc::readCalls() const {
    std::lock_guard lock(mutex_);
    return readCalls_;
}

}  // namespace karvo
