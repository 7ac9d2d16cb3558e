#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "cd/drive.h"
#include "platform/clock.h"

namespace karvo {

// A CD drive through libcdio (/dev/sr0). A poller thread of its own asks the
// drive for its state and reads the table of contents; the status calls
// (GUI thread) only return what it last saw, so a drive spinning up,
// retrying or timing out never holds up a tick. Reads (the engine's reader
// thread) use a second handle. Audio is read through paranoia; a stretch it
// gives up on is Unreadable, and a sector lost once is not read again.
//
// Tracks are the audio tracks in disc order; a track ends where the next
// track of its session starts, or at its session's lead-out (on a CD-Extra
// disc the last audio track ends before the gap to the data session).
class PhysicalDrive final : public Drive {
public:
    // How often the poller asks the drive: under the player's 333 ms tick,
    // so each tick sees a fresh state.
    static constexpr int64_t kPollIntervalUs = 250'000;
    // A disc reported as changed reads NotReady this long, so that a poller
    // every 333 ms sees the change and reads the new disc.
    static constexpr int64_t kMediaChangeUs = 1'000'000;
    // A unit attention (bus reset, power on, medium changed) is answered once
    // and cleared, so asking again at once tells the real state.
    static constexpr int kAttentionRetries = 2;
    // A drive busy with a slow read may let a status poll time out; the disc
    // it holds is kept for this many silent polls (a second) before it reads
    // NotReady.
    static constexpr int kSilentPollsKept = 4;
    // Sectors remembered as lost: a damaged stretch of several seconds.
    static constexpr size_t kLostSectorsKept = 1024;
    // Sectors between the end of a session's audio and the first track of
    // the next session: lead-out (6750), lead-in (4500) and pregap (150).
    static constexpr int32_t kSessionGapSectors = 11400;

    // Opens the drive at `device` and asks it once for its state; with
    // `pollInBackground` false nothing polls it later but pollNow() (tests).
    // Null, with a reason naming the device, when the path is no CD drive or
    // cannot be opened (no permission: the group to join). A drive without a
    // disc opens.
    static std::unique_ptr<PhysicalDrive> openDevice(const std::string& device, std::string* error,
                                                     Clock& clock = systemClock(), bool pollInBackground = true);
    // The CD drives libcdio finds on this machine, first the default one.
    static std::vector<std::string> listDevices();

    ~PhysicalDrive() override;  // stops and joins the poller

    // What the last poll saw; never waits on the drive.
    TrayState trayState() override;
    std::vector<TrackInfo> tracks() override;
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override;
    std::string name() const override { return device_; }
    std::string notReadyReason() const override;
    // The device opened in openDevice(); a drive without a disc is usable.
    bool open(std::string* error) override { return true; }
    // Eject and close wait for the drive (user commands, not ticks).
    bool openTray() override;
    bool closeTray() override;
    void setReadsCancelled(bool cancelled) override { readsCancelled_ = cancelled; }
    std::optional<CdText> cdText() override;
    bool setReadSpeed(int timesRealTime) override;

    // Asks the drive once and publishes what it says (the poller's work).
    void pollNow();

private:
    struct Status;
    struct Reader;
    PhysicalDrive(std::string device, Clock& clock);
    void pollLoop(std::stop_token stop);
    void pollLocked();
    void readTocLocked();
    void discGoneLocked();
    void publish(TrayState state, std::vector<TrackInfo> tracks = {}, std::string problem = {});
    bool openReaderLocked(uint64_t generation);

    const std::string device_;
    Clock& clock_;

    std::mutex statusMutex_;  // the status handle and what it last saw; held by the poller
    std::unique_ptr<Status> status_;

    mutable std::mutex stateMutex_;  // what status calls and readers see; held briefly
    TrayState state_ = TrayState::NotReady;
    std::vector<TrackInfo> tracks_;
    std::string problem_;
    std::optional<CdText> cdText_;  // of the loaded disc
    uint64_t generation_ = 0;  // counts discs; the reader reopens when it moves

    std::mutex readMutex_;  // the reading handle and paranoia
    std::unique_ptr<Reader> reader_;
    std::atomic<bool> readsCancelled_ = false;

    std::jthread poller_;  // last: stops before the rest goes
};

}  // namespace karvo
