#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cd/drive.h"
#include "platform/clock.h"

namespace karvo {

// A CD drive through libcdio (/dev/sr0). Status calls (GUI thread) and reads
// (the engine's reader thread) use two handles on the device, each under its
// own mutex, so a slow error-correcting read never holds up a tray poll.
// Audio is read through paranoia; a stretch it gives up on is Unreadable.
class PhysicalDrive final : public Drive {
public:
    // A disc reported as changed reads NotReady this long, so that a poller
    // every 333 ms sees the change and reads the new disc.
    static constexpr int64_t kMediaChangeUs = 1'000'000;
    // The driver asks several times per tick; one poll of the drive answers them.
    static constexpr int64_t kPollReuseUs = 100'000;

    // Opens the drive at `device`. Null, with the reason in `error`, when the
    // path is no CD drive or cannot be opened. A drive without a disc opens.
    static std::unique_ptr<PhysicalDrive> openDevice(const std::string& device, std::string* error,
                                                     Clock& clock = systemClock());
    // The CD drives libcdio finds on this machine, first the default one.
    static std::vector<std::string> listDevices();

    ~PhysicalDrive() override;

    TrayState trayState() override;
    std::vector<TrackInfo> tracks() override;
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override;
    std::string name() const override { return device_; }
    std::string notReadyReason() const override;
    // The device opened in openDevice(); a drive without a disc is usable.
    bool open(std::string* error) override { return true; }
    bool openTray() override;
    bool closeTray() override;
    std::optional<CdText> cdText() override;
    bool setReadSpeed(int timesRealTime) override;

private:
    struct Status;
    struct Reader;
    PhysicalDrive(std::string device, Clock& clock);
    TrayState pollLocked();
    void discGoneLocked();
    TrayState publish(TrayState state, std::vector<TrackInfo> tracks = {}, std::string problem = {});

    const std::string device_;
    Clock& clock_;

    std::mutex statusMutex_;  // the status handle and what it last saw
    std::unique_ptr<Status> status_;
    int64_t lastPollUs_ = 0;
    bool polled_ = false;

    mutable std::mutex stateMutex_;  // what readers and name lookups may see; held briefly
    TrayState state_ = TrayState::NotReady;
    std::vector<TrackInfo> tracks_;
    std::string problem_;
    std::optional<CdText> cdText_;  // of the loaded disc
    uint64_t generation_ = 0;  // counts discs; the reader reopens when it moves

    std::mutex readMutex_;  // the reading handle and paranoia
    std::unique_ptr<Reader> reader_;
};

}  // namespace karvo
