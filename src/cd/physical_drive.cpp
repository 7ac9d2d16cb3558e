#include "cd/physical_drive.h"

#include <cdio/cdio.h>
#include <cdio/mmc.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/mmc_ll_cmds.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cd/cdio_cd_text.h"
#include "cd/cdio_log.h"

namespace karvo {
namespace {

constexpr unsigned kStatusTimeoutMs = 2000;  // a tray poll must not hang on a drive that stopped answering
constexpr int kParanoiaRetries = 10;         // rereads of a damaged stretch before it is skipped
constexpr int kMaxTrackNumber = 99;

// SCSI sense codes the drive answers TEST UNIT READY with.
constexpr int kSenseNotReady = 0x02;
constexpr int kSenseUnitAttention = 0x06;
constexpr int kAscMediumNotPresent = 0x3A;
constexpr int kAscqTrayOpen = 0x02;
constexpr int kAscMediumChanged = 0x28;

// Paranoia reports through a callback without a context; reads of one drive
// run on one thread, so a thread-local flag carries the verdict back.
thread_local bool sectorLost = false;

void onParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP) sectorLost = true;
}

}  // namespace

struct PhysicalDrive::Status {
    CdIo_t* cdio = nullptr;
    bool tocKnown = false;  // the TOC of the disc in the drive has been read
    int64_t changedUntilUs = 0;
    ~Status() {
        if (cdio) cdio_destroy(cdio);
    }
};

struct PhysicalDrive::Reader {
    cdrom_drive_t* drive = nullptr;  // owns its CdIo handle
    cdrom_paranoia_t* paranoia = nullptr;
    uint64_t generation = 0;
    int64_t nextLsn = -1;  // where paranoia stands; a read elsewhere seeks
    ~Reader() {
        if (paranoia) cdio_paranoia_free(paranoia);
        if (drive) cdio_cddap_close(drive);
    }
};

PhysicalDrive::PhysicalDrive(std::string device, Clock& clock)
    : device_(std::move(device)), clock_(clock), status_(std::make_unique<Status>()) {}

PhysicalDrive::~PhysicalDrive() = default;

std::unique_ptr<PhysicalDrive> PhysicalDrive::openDevice(const std::string& device, std::string* error, Clock& clock) {
    InstallCdioLogHandler();
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) return fail(std::strerror(errno));
    if (!S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) return fail("not a CD drive");
    // libcdio opens any device; only a CD drive answers the kernel's CD capability query.
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    const bool cdDrive = ::ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
    ::close(fd);
    if (!cdDrive) return fail("not a CD drive");
    TakeCdioMessage();
    CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_DEVICE);
    if (!cdio) {
        const std::string detail = TakeCdioMessage();
        return fail("cannot open the drive" + (detail.empty() ? "" : " (" + detail + ")"));
    }
    std::unique_ptr<PhysicalDrive> drive(new PhysicalDrive(device, clock));
    drive->status_->cdio = cdio;
    // Keep the drive's own eject button working while the program runs.
    mmc_prevent_allow_medium_removal(cdio, false, false, kStatusTimeoutMs);
    return drive;
}

std::vector<std::string> PhysicalDrive::listDevices() {
    InstallCdioLogHandler();
    std::vector<std::string> devices;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    for (char** d = list; d && *d; ++d) devices.emplace_back(*d);
    if (list) cdio_free_device_list(list);
    TakeCdioMessage();
    return devices;
}

void PhysicalDrive::discGoneLocked() { status_->tocKnown = false; }

TrayState PhysicalDrive::publish(TrayState state, std::vector<TrackInfo> tracks, std::string problem) {
    std::lock_guard lock(stateMutex_);
    if (state != TrayState::Loaded && state_ == TrayState::Loaded) ++generation_;
    state_ = state;
    if (state != TrayState::Loaded) cdText_.reset();
    tracks_ = std::move(tracks);
    problem_ = std::move(problem);
    return state;
}

TrayState PhysicalDrive::trayState() {
    std::lock_guard lock(statusMutex_);
    const int64_t now = clock_.nowUs();
    if (polled_ && now - lastPollUs_ < kPollReuseUs) {
        std::lock_guard state(stateMutex_);
        return state_;
    }
    const TrayState state = pollLocked();
    polled_ = true;
    lastPollUs_ = now;
    return state;
}

TrayState PhysicalDrive::pollLocked() {
    Status& s = *status_;
    if (!s.cdio) {
        s.cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
        if (!s.cdio) return publish(TrayState::NotReady, {}, "cannot open the drive");
    }
    if (mmc_get_tray_status(s.cdio) == 1) {
        discGoneLocked();
        return publish(TrayState::Open);
    }
    if (mmc_test_unit_ready(s.cdio, kStatusTimeoutMs) != DRIVER_OP_SUCCESS) {
        cdio_mmc_request_sense_t* sense = nullptr;
        int key = -1, asc = -1, ascq = -1;
        if (mmc_last_cmd_sense(s.cdio, &sense) > 0 && sense) {
            key = sense->sense_key;
            asc = sense->asc;
            ascq = sense->ascq;
        }
        std::free(sense);
        if (key == kSenseNotReady && asc == kAscMediumNotPresent) {
            discGoneLocked();
            return publish(ascq == kAscqTrayOpen ? TrayState::Open : TrayState::Empty);
        }
        if (key == kSenseUnitAttention && asc == kAscMediumChanged) {
            discGoneLocked();
            s.changedUntilUs = clock_.nowUs() + kMediaChangeUs;
        }
        // Spinning up, or a drive that does not answer: try again next poll.
        return publish(TrayState::NotReady);
    }
    if (mmc_get_media_changed(s.cdio) == 1) {
        discGoneLocked();
        s.changedUntilUs = clock_.nowUs() + kMediaChangeUs;
    }
    if (clock_.nowUs() < s.changedUntilUs) return publish(TrayState::NotReady);
    if (s.tocKnown) {
        std::lock_guard state(stateMutex_);
        return state_;
    }

    // libcdio keeps the TOC it read first for the life of a handle.
    cdio_destroy(s.cdio);
    s.cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
    if (!s.cdio) return publish(TrayState::NotReady, {}, "cannot open the drive");
    const track_t first = cdio_get_first_track_num(s.cdio);
    const track_t count = cdio_get_num_tracks(s.cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return publish(TrayState::NotReady, {}, "cannot read the disc's table of contents");
    s.tocKnown = true;
    const lsn_t leadout = cdio_get_disc_last_lsn(s.cdio);
    std::vector<TrackInfo> audio;
    for (int t = first; t < first + count && t <= kMaxTrackNumber; ++t) {
        if (cdio_get_track_format(s.cdio, static_cast<track_t>(t)) != TRACK_FORMAT_AUDIO) continue;
        const lsn_t start = cdio_get_track_lsn(s.cdio, static_cast<track_t>(t));
        const lsn_t end = t + 1 < first + count ? cdio_get_track_lsn(s.cdio, static_cast<track_t>(t + 1)) : leadout;
        if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || end <= start) continue;
        // The TOC's control bits, which libcdio reads from the drive.
        const bool preEmphasis = cdio_get_track_preemphasis(s.cdio, static_cast<track_t>(t)) == CDIO_TRACK_FLAG_TRUE;
        audio.push_back(TrackInfo{t, start, end - start, preEmphasis});
    }
    // The handle owns the CD-Text it read from the lead-in.
    std::optional<CdText> text = CdTextFromCdio(cdio_get_cdtext(s.cdio), first, first + count - 1);
    TakeCdioMessage();
    if (audio.empty()) return publish(TrayState::NotReady, {}, "no audio tracks (a data disc)");
    publish(TrayState::Loaded, std::move(audio));
    std::lock_guard state(stateMutex_);
    cdText_ = std::move(text);
    return state_;
}

std::optional<CdText> PhysicalDrive::cdText() {
    std::lock_guard lock(stateMutex_);
    return state_ == TrayState::Loaded ? cdText_ : std::nullopt;
}

bool PhysicalDrive::setReadSpeed(int timesRealTime) {
    std::lock_guard lock(statusMutex_);
    const bool ok = status_->cdio && cdio_set_speed(status_->cdio, timesRealTime) == DRIVER_OP_SUCCESS;
    TakeCdioMessage();
    return ok;
}

std::vector<TrackInfo> PhysicalDrive::tracks() {
    std::lock_guard lock(stateMutex_);
    return state_ == TrayState::Loaded ? tracks_ : std::vector<TrackInfo>{};
}

std::string PhysicalDrive::notReadyReason() const {
    std::lock_guard lock(stateMutex_);
    return state_ == TrayState::NotReady ? problem_ : std::string{};
}

ReadStatus PhysicalDrive::readSectors(int32_t lsn, int count, std::span<int16_t> out) {
    if (count < 0 || out.size() < static_cast<size_t>(count) * kSamplesPerSector) return ReadStatus::Unreadable;
    std::vector<TrackInfo> audio;
    uint64_t generation = 0;
    {
        std::lock_guard lock(stateMutex_);
        if (state_ != TrayState::Loaded) return ReadStatus::NoDisc;
        audio = tracks_;
        generation = generation_;
    }

    std::lock_guard lock(readMutex_);
    if (!reader_ || reader_->generation != generation) {
        reader_.reset();
        auto reader = std::make_unique<Reader>();
        reader->generation = generation;
        CdIo_t* cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
        if (!cdio) return ReadStatus::NoDisc;
        reader->drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (!reader->drive) {
            cdio_destroy(cdio);
            return ReadStatus::NoDisc;
        }
        if (cdio_cddap_open(reader->drive) != 0) return ReadStatus::NoDisc;
        reader->paranoia = cdio_paranoia_init(reader->drive);
        if (!reader->paranoia) return ReadStatus::NoDisc;
        cdio_paranoia_modeset(reader->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        reader_ = std::move(reader);
    }

    auto isAudio = [&](int64_t sector) { return TrackAtSector(audio, sector) != nullptr; };
    ReadStatus status = ReadStatus::Ok;
    for (int i = 0; i < count; ++i) {
        const int64_t sector = int64_t{lsn} + i;
        int16_t* dest = out.data() + static_cast<size_t>(i) * kSamplesPerSector;
        if (!isAudio(sector)) {
            std::fill_n(dest, kSamplesPerSector, int16_t{0});
            status = ReadStatus::Unreadable;
            continue;
        }
        if (reader_->nextLsn != sector) cdio_paranoia_seek(reader_->paranoia, static_cast<int32_t>(sector), SEEK_SET);
        sectorLost = false;
        const int16_t* samples = cdio_paranoia_read_limited(reader_->paranoia, onParanoiaEvent, kParanoiaRetries);
        reader_->nextLsn = sector + 1;
        if (!samples || sectorLost) {
            std::fill_n(dest, kSamplesPerSector, int16_t{0});
            status = ReadStatus::Unreadable;
        } else {
            std::copy_n(samples, kSamplesPerSector, dest);  // paranoia delivers host order
        }
    }
    TakeCdioMessage();
    {
        std::lock_guard state(stateMutex_);
        if (state_ != TrayState::Loaded || generation_ != generation) return ReadStatus::NoDisc;
    }
    return status;
}

bool PhysicalDrive::openTray() {
    std::lock_guard lock(statusMutex_);
    if (!status_->cdio) return false;
    const bool ok = mmc_eject_media(status_->cdio) == DRIVER_OP_SUCCESS;
    if (ok) {
        discGoneLocked();
        polled_ = false;
        publish(TrayState::Open);
    }
    TakeCdioMessage();
    return ok;
}

bool PhysicalDrive::closeTray() {
    std::lock_guard lock(statusMutex_);
    if (!status_->cdio) return false;
    const bool ok = mmc_close_tray(status_->cdio) == DRIVER_OP_SUCCESS;
    polled_ = false;
    TakeCdioMessage();
    return ok;
}

}  // namespace karvo
