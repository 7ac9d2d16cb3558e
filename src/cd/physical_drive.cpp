#include "cd/physical_drive.h"

#include <cdio/cdio.h>
#include <cdio/mmc.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/mmc_ll_cmds.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "cd/cd_device.h"
#include "cd/cdio_cd_text.h"
#include "cd/cdio_log.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr unsigned kStatusTimeoutMs = 2000;  // a poll must not hang on a drive that stopped answering
constexpr int kParanoiaRetries = 10;         // rereads of a damaged stretch before it is skipped
constexpr int kMaxTrackNumber = 99;
// The paranoia modes the library implements (the others are marked unsupported).
constexpr int kParanoiaMode = PARANOIA_MODE_VERIFY | PARANOIA_MODE_OVERLAP;

// SCSI sense keys and codes the drive answers TEST UNIT READY with.
constexpr int kSenseNotReady = 0x02;
constexpr int kSenseUnitAttention = 0x06;
constexpr int kAscMediumNotPresent = 0x3A;
constexpr int kAscqTrayOpen = 0x02;
constexpr int kAscMediumChanged = 0x28;

// GET EVENT STATUS NOTIFICATION, polled, media class: one answer tells both
// the tray and a media change (asking twice would spend the event).
constexpr uint8_t kGesnPolled = 0x01;
constexpr uint8_t kGesnMediaClass = 0x10;
constexpr uint8_t kGesnNoEvent = 0x80;
constexpr unsigned kGesnReplyBytes = 8;
constexpr uint8_t kMediaStatusTrayOpen = 0x01;
constexpr uint8_t kMediaEventNewMedia = 0x02;
constexpr uint8_t kMediaEventRemoval = 0x03;
constexpr uint8_t kMediaEventChanged = 0x04;

struct MediaEvent {
    bool answered = false;  // the drive reports media events
    bool trayOpen = false;
    bool changed = false;
};

MediaEvent askMediaEvent(CdIo_t* cdio) {
    mmc_cdb_t cdb{};
    cdb.field[0] = CDIO_MMC_GPCMD_GET_EVENT_STATUS;
    cdb.field[1] = kGesnPolled;
    cdb.field[4] = kGesnMediaClass;
    cdb.field[8] = kGesnReplyBytes;
    uint8_t reply[kGesnReplyBytes] = {};
    MediaEvent event;
    if (mmc_run_cmd(cdio, kStatusTimeoutMs, &cdb, SCSI_MMC_DATA_READ, sizeof reply, reply) != DRIVER_OP_SUCCESS)
        return event;
    if ((reply[2] & kGesnNoEvent) || (reply[2] & 0x07) != 0x04) return event;  // not a media event
    const uint8_t code = reply[4] & 0x0F;
    event.answered = true;
    event.trayOpen = reply[5] & kMediaStatusTrayOpen;
    event.changed = code == kMediaEventNewMedia || code == kMediaEventRemoval || code == kMediaEventChanged;
    return event;
}

struct Sense {
    int key = -1, asc = -1, ascq = -1;  // -1: the drive gave none (a timeout)
};

// TEST UNIT READY; nullopt when the drive is ready.
std::optional<Sense> testUnitReady(CdIo_t* cdio) {
    if (mmc_test_unit_ready(cdio, kStatusTimeoutMs) == DRIVER_OP_SUCCESS) return std::nullopt;
    cdio_mmc_request_sense_t* reply = nullptr;
    Sense sense;
    if (mmc_last_cmd_sense(cdio, &reply) > 0 && reply) {
        sense.key = reply->sense_key;
        sense.asc = reply->asc;
        sense.ascq = reply->ascq;
    }
    std::free(reply);
    return sense;
}

// Paranoia reports through a callback without a context; reads of one drive
// run on one thread, so a thread-local flag carries the verdict back.
thread_local bool sectorLost = false;

void onParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP) sectorLost = true;
}

std::string openFailure(const std::string& device) {
    const std::string detail = takeCdioMessage();
    return detail.empty() ? fillText(KARVO_TEXT("karvo", "cannot open the drive %1"), {device})
                          : fillText(KARVO_TEXT("karvo", "cannot open the drive %1 (%2)"), {device, detail});
}

// A device the user may not open: named, with the group to join.
std::string noPermissionMessage(const std::string& device, const std::string& group) {
    if (group.empty() || group == "root")
        return fillText(KARVO_TEXT("karvo", "no permission to read %1; ask the administrator for access to it"),
                        {device});
    return fillText(
        KARVO_TEXT("karvo",
                   "no permission to read %1; join the group \"%2\" that owns it (sudo usermod -aG %2 $USER) "
                   "and log in again"),
        {device, group});
}

}  // namespace

struct PhysicalDrive::Status {
    CdIo_t* cdio = nullptr;
    bool tocKnown = false;  // the TOC of the disc in the drive has been read
    int64_t changedUntilUs = 0;
    int silentPolls = 0;  // polls in a row the drive did not answer
    ~Status() {
        if (cdio) cdio_destroy(cdio);
    }
};

struct PhysicalDrive::Reader {
    cdrom_drive_t* drive = nullptr;  // owns its CdIo handle
    cdrom_paranoia_t* paranoia = nullptr;
    uint64_t generation = 0;
    int64_t nextLsn = -1;      // where paranoia stands; a read elsewhere seeks
    std::deque<int32_t> lost;  // sectors paranoia gave up on, newest last
    ~Reader() {
        if (paranoia) cdio_paranoia_free(paranoia);
        if (drive) cdio_cddap_close(drive);
    }
};

PhysicalDrive::PhysicalDrive(std::string device, Clock& clock)
    : device_(std::move(device)), clock_(clock), status_(std::make_unique<Status>()) {}

PhysicalDrive::~PhysicalDrive() {
    if (poller_.joinable()) {
        poller_.request_stop();
        poller_.join();
    }
}

std::unique_ptr<PhysicalDrive> PhysicalDrive::openDevice(const std::string& device, std::string* error, Clock& clock,
                                                         bool pollInBackground) {
    installCdioLogHandler();
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    const CdDeviceCheck check = checkCdDevice(device);
    if (check.error == EACCES || check.error == EPERM) return fail(noPermissionMessage(device, check.group));
    if (check.error != 0) return fail(std::strerror(check.error));
    if (!check.cdDrive) return fail(KARVO_TEXT("karvo", "not a CD drive"));
    takeCdioMessage();
    CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_DEVICE);
    if (!cdio) return fail(openFailure(device));
    std::unique_ptr<PhysicalDrive> drive(new PhysicalDrive(device, clock));
    drive->status_->cdio = cdio;
    // Keep the drive's own eject button working while the program runs.
    mmc_prevent_allow_medium_removal(cdio, false, false, kStatusTimeoutMs);
    drive->pollNow();
    if (pollInBackground) drive->poller_ = std::jthread([d = drive.get()](std::stop_token stop) { d->pollLoop(stop); });
    return drive;
}

std::vector<std::string> PhysicalDrive::listDevices() {
    installCdioLogHandler();
    std::vector<std::string> devices;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    for (char** d = list; d && *d; ++d) devices.emplace_back(*d);
    if (list) cdio_free_device_list(list);
    takeCdioMessage();
    return devices;
}

void PhysicalDrive::pollLoop(std::stop_token stop) {
    while (clock_.sleepUntilUs(clock_.nowUs() + kPollIntervalUs, stop)) pollNow();
}

void PhysicalDrive::discGoneLocked() { status_->tocKnown = false; }

void PhysicalDrive::publish(TrayState state, std::vector<TrackInfo> tracks, std::string problem) {
    std::lock_guard lock(stateMutex_);
    if (state != TrayState::Loaded && state_ == TrayState::Loaded) ++generation_;
    state_ = state;
    if (state != TrayState::Loaded) cdText_.reset();
    tracks_ = std::move(tracks);
    problem_ = std::move(problem);
}

TrayState PhysicalDrive::trayState() {
    std::lock_guard state(stateMutex_);
    return state_;
}

void PhysicalDrive::pollNow() {
    std::lock_guard lock(statusMutex_);
    pollLocked();
    takeCdioMessage();
}

void PhysicalDrive::pollLocked() {
    Status& s = *status_;
    if (!s.cdio) {
        s.cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
        if (!s.cdio) return publish(TrayState::NotReady, {}, openFailure(device_));
    }
    const MediaEvent event = askMediaEvent(s.cdio);
    if (event.trayOpen) {
        discGoneLocked();
        return publish(TrayState::Open);
    }
    if (event.changed) {
        discGoneLocked();
        s.changedUntilUs = clock_.nowUs() + kMediaChangeUs;
    }
    std::optional<Sense> sense = testUnitReady(s.cdio);
    for (int retry = 0; sense && sense->key == kSenseUnitAttention && retry < kAttentionRetries; ++retry) {
        // Reported once and cleared: a reset or a new disc. The TOC may have changed.
        discGoneLocked();
        if (sense->asc == kAscMediumChanged) s.changedUntilUs = clock_.nowUs() + kMediaChangeUs;
        sense = testUnitReady(s.cdio);
    }
    if (sense && sense->key < 0 && s.tocKnown && ++s.silentPolls <= kSilentPollsKept) {
        // No answer at all: a drive busy with a slow read. The disc is still
        // the one seen; play goes on.
        return;
    }
    if (sense) {
        // Whatever the reason, the disc is read afresh once the drive is ready.
        discGoneLocked();
        if (sense->key == kSenseNotReady && sense->asc == kAscMediumNotPresent)
            return publish(sense->ascq == kAscqTrayOpen ? TrayState::Open : TrayState::Empty);
        // Spinning up, a drive that does not answer, a disc it cannot read:
        // asked again next poll.
        return publish(TrayState::NotReady);
    }
    s.silentPolls = 0;
    if (clock_.nowUs() < s.changedUntilUs) return publish(TrayState::NotReady);
    if (!s.tocKnown) readTocLocked();
}

void PhysicalDrive::readTocLocked() {
    Status& s = *status_;
    // libcdio keeps the TOC it read first for the life of a handle.
    cdio_destroy(s.cdio);
    s.cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
    if (!s.cdio) return publish(TrayState::NotReady, {}, openFailure(device_));
    const track_t first = cdio_get_first_track_num(s.cdio);
    const track_t count = cdio_get_num_tracks(s.cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return publish(TrayState::NotReady, {}, KARVO_TEXT("karvo", "cannot read the disc's table of contents"));
    s.tocKnown = true;
    const lsn_t leadout = cdio_get_disc_last_lsn(s.cdio);
    // The first track of the last session; past the first track: a disc of two sessions.
    lsn_t lastSession = 0;
    if (cdio_get_last_session(s.cdio, &lastSession) != DRIVER_OP_SUCCESS) lastSession = 0;
    std::vector<TrackInfo> audio;
    const int last = std::min(first + count - 1, kMaxTrackNumber);
    for (int t = first; t <= last; ++t) {
        if (cdio_get_track_format(s.cdio, static_cast<track_t>(t)) != TRACK_FORMAT_AUDIO) continue;
        const lsn_t start = cdio_get_track_lsn(s.cdio, static_cast<track_t>(t));
        lsn_t end = t < first + count - 1 ? cdio_get_track_lsn(s.cdio, static_cast<track_t>(t + 1)) : leadout;
        if (lastSession > 0 && start < lastSession && end >= lastSession)
            end = std::min<lsn_t>(end, lastSession - kSessionGapSectors);  // the first session's lead-out
        if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || end <= start) continue;
        // The TOC's control bits, which libcdio reads from the drive.
        const bool preEmphasis = cdio_get_track_preemphasis(s.cdio, static_cast<track_t>(t)) == CDIO_TRACK_FLAG_TRUE;
        audio.push_back(TrackInfo{t, start, end - start, preEmphasis});
    }
    // The handle owns the CD-Text it read from the lead-in.
    std::optional<CdText> text = cdTextFromCdio(cdio_get_cdtext(s.cdio), first, first + count - 1);
    if (audio.empty()) return publish(TrayState::NotReady, {}, "no audio tracks (a data disc)");
    publish(TrayState::Loaded, std::move(audio));
    std::lock_guard state(stateMutex_);
    cdText_ = std::move(text);
}

std::optional<CdText> PhysicalDrive::cdText() {
    std::lock_guard lock(stateMutex_);
    return state_ == TrayState::Loaded ? cdText_ : std::nullopt;
}

bool PhysicalDrive::setReadSpeed(int timesRealTime) {
    std::lock_guard lock(statusMutex_);
    const bool ok = status_->cdio && cdio_set_speed(status_->cdio, timesRealTime) == DRIVER_OP_SUCCESS;
    takeCdioMessage();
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

bool PhysicalDrive::openReaderLocked(uint64_t generation) {
    reader_.reset();
    auto reader = std::make_unique<Reader>();
    reader->generation = generation;
    CdIo_t* cdio = cdio_open(device_.c_str(), DRIVER_DEVICE);
    if (!cdio) return false;
    reader->drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!reader->drive) {
        cdio_destroy(cdio);
        return false;
    }
    if (cdio_cddap_open(reader->drive) != 0) {
        // Paranoia checks the TOC itself and refuses some it cannot use. The
        // disc stays NotReady with the reason until another is read.
        const std::string detail = takeCdioMessage();
        std::lock_guard state(stateMutex_);
        if (generation_ == generation) {
            state_ = TrayState::NotReady;
            problem_ = "cannot read audio from the disc" + (detail.empty() ? "" : " (" + detail + ")");
            tracks_.clear();
            ++generation_;
        }
        return false;
    }
    reader->paranoia = cdio_paranoia_init(reader->drive);
    if (!reader->paranoia) return false;
    cdio_paranoia_modeset(reader->paranoia, kParanoiaMode);
    reader_ = std::move(reader);
    return true;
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
    if ((!reader_ || reader_->generation != generation) && !openReaderLocked(generation)) return ReadStatus::NoDisc;

    auto isAudio = [&](int64_t sector) { return trackAtSector(audio, sector) != nullptr; };
    ReadStatus status = ReadStatus::Ok;
    std::deque<int32_t>& lost = reader_->lost;
    for (int i = 0; i < count; ++i) {
        const int32_t sector = lsn + i;
        int16_t* dest = out.data() + static_cast<size_t>(i) * kSamplesPerSector;
        const bool lostBefore = std::find(lost.begin(), lost.end(), sector) != lost.end();
        if (!isAudio(sector) || lostBefore || readsCancelled_) {
            std::fill_n(dest, kSamplesPerSector, int16_t{0});
            status = ReadStatus::Unreadable;
            continue;
        }
        if (reader_->nextLsn != sector) cdio_paranoia_seek(reader_->paranoia, sector, SEEK_SET);
        sectorLost = false;
        const int16_t* samples = cdio_paranoia_read_limited(reader_->paranoia, onParanoiaEvent, kParanoiaRetries);
        reader_->nextLsn = sector + 1;
        if (!samples || sectorLost) {
            std::fill_n(dest, kSamplesPerSector, int16_t{0});
            status = ReadStatus::Unreadable;
            lost.push_back(sector);
            if (lost.size() > kLostSectorsKept) lost.pop_front();
        } else {
            std::copy_n(samples, kSamplesPerSector, dest);  // paranoia delivers host order
        }
    }
    takeCdioMessage();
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
        publish(TrayState::Open);
    }
    takeCdioMessage();
    return ok;
}

bool PhysicalDrive::closeTray() {
    std::lock_guard lock(statusMutex_);
    if (!status_->cdio) return false;
    const bool ok = mmc_close_tray(status_->cdio) == DRIVER_OP_SUCCESS;
    if (ok) {
        // Closing and spinning up: the poller reads the disc.
        discGoneLocked();
        publish(TrayState::NotReady);
    }
    takeCdioMessage();
    return ok;
}

}  // namespace karvo
