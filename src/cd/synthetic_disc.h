#pragma once
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cd/drive.h"

namespace karvo {

// A disc made in memory, for tests: tracks back to back from LSN 0, each its
// own tone on the left channel (so a recording tells which track played) and
// on the right a ramp counting frames within the track modulo 32768 (so it
// tells which sample). Starts closed and loaded. Thread-safe.
class SyntheticDisc final : public Drive {
public:
    explicit SyntheticDisc(std::vector<int32_t> trackSectors);
    static std::unique_ptr<SyntheticDisc> withSeconds(const std::vector<int>& seconds);
    // Audio tracks exactly as given: numbers, first sectors and the gaps
    // between them (where a data track would be, unreadable as audio).
    static std::unique_ptr<SyntheticDisc> withTracks(std::vector<TrackInfo> toc);

    TrayState trayState() override;
    std::vector<TrackInfo> tracks() override;
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override;
    std::string name() const override { return "synthetic disc"; }
    bool openTray() override;
    bool closeTray() override;
    std::vector<Scratch> scratches() const override;
    std::optional<CdText> cdText() override;
    bool setReadSpeed(int timesRealTime) override;

    // Test controls.
    void setDiscPresent(bool present);  // what a closed tray holds
    void setNotReady(bool notReady);    // the disc cannot be used
    void setScratches(std::vector<Scratch> scratches);
    // Reads touching [lsn, lsn + count) fail as ReadStatus::Unreadable.
    void setBadSectors(int32_t lsn, int32_t count);
    int readCalls() const;
    void setCdText(std::optional<CdText> text);  // what cdText() gives while loaded
    void setSpeedRefused(bool refused);          // setReadSpeed() answers false
    std::vector<int> speedRequests() const;      // every setReadSpeed() value, in order

    // The left and right sample at `discFrame` (frames since disc sector 0).
    std::array<int16_t, 2> sampleAt(int64_t discFrame) const;
    // The first disc frame of a track (1-based).

private:
    SyntheticDisc() = default;
    const TrackInfo* trackOf(int32_t lsn) const;

    std::vector<TrackInfo> toc_;  // fixed at construction
    int32_t endSector_ = 0;
    mutable std::mutex mutex_;
    bool open_ = false;
    bool present_ = true;
    bool notReady_ = false;
    std::vector<Scratch> scratches_;
    int32_t badFirst_ = 0;
    int32_t badCount_ = 0;
    int readCalls_ = 0;
    std::optional<CdText> cdText_;
    bool speedRefused_ = false;
    std::vector<int> speedRequests_;
};

}  // namespace karvo
