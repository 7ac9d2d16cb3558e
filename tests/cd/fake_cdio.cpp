/*
 * Answers libcdio's calls from one scripted drive held in memory, so code that uses libcdio can be
 * tested without hardware. Tests set the disc, sense answers, bad sectors and delays through the
 * fakecdio functions, and the extern "C" functions read that state, with one mutex guarding it
 * between threads. Opening copies the table of contents into a handle, and track queries use that
 * copy, so a disc set later is seen only after another open. Counters for reads and the paranoia
 * mode let tests see what was asked of the drive. Call reset between tests, because the state
 * lasts as long as the process.
 */
#include "fake_cdio.h"

#include <cdio/cdio.h>
#include <cdio/mmc.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/mmc_ll_cmds.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "cd/cd_device.h"

namespace karvo::fakecdio {
namespace {

struct Drive {
    std::mutex mutex;
    // Signals both ways: that a unit ready call has blocked, and that it has been released.
    std::condition_variable changed;
    int checkError = 0;
    bool cdDrive = true;
    std::string group = "cdrom";
    std::vector<std::string> devices{"/dev/sr0"};
    std::optional<Toc> toc;
    // Scripted answers, used up from the front before the state of the tray and disc is asked.
    std::deque<Answer> unitReady;
    // The result of the latest unit ready call, kept so that the sense call after it can report
    // the details; empty means ready.
    Answer lastAnswer;
    bool mediaEvents = true;
    bool eventChanged = false;
    bool trayOpen = false;
    bool blocks = false;
    // True only while a call is waiting, unlike blocks, which says that coming calls shall wait.
    bool blocked = false;
    bool released = false;
    std::set<int32_t> bad;
    std::chrono::milliseconds badDelay{};
    bool paranoiaRefuses = false;
    // Counts the reads of each sector, repeats included.
    std::map<int32_t, int> reads;
    int tocReads = 0;
    int mode = -1;
};

// Built on first use and then shared. The reference comes without a lock, so callers take the
// mutex themselves.
Drive& drive() {
    static Drive d;
    return d;
}

// The handles this fake hands out.
struct Handle {
    std::optional<Toc> toc;  // as read when opened: libcdio keeps the first TOC
};
struct Paranoia {
    int32_t at = 0;
    // One sector of stereo audio: 588 frames of two samples.
    std::vector<int16_t> sector = std::vector<int16_t>(1176);
};

// To callers the libcdio handle is opaque, so it can point to a Handle; each function that
// receives one casts it back here.
Handle* handle(const CdIo_t* p) { return reinterpret_cast<Handle*>(const_cast<CdIo_t*>(p)); }

}  // namespace

// Restores every field of Drive except the mutex and the condition variable. A new field needs a
// line here, or its value leaks from one test into the next.
void reset() {
    Drive& d = drive();
    std::lock_guard lock(d.mutex);
    d.checkError = 0;
    d.cdDrive = true;
    d.group = "cdrom";
    d.devices = {"/dev/sr0"};
    d.toc.reset();
    d.unitReady.clear();
    d.lastAnswer.reset();
    d.mediaEvents = true;
    d.eventChanged = d.trayOpen = d.blocks = d.blocked = d.released = false;
    d.bad.clear();
    d.badDelay = {};
    d.paranoiaRefuses = false;
    d.reads.clear();
    d.tocReads = 0;
    d.mode = -1;
}

void setDeviceCheck(int error, bool cdDrive, std::string group) {
    std::lock_guard lock(drive().mutex);
    drive().checkError = error;
    drive().cdDrive = cdDrive;
    drive().group = std::move(group);
}
void setDevices(std::vector<std::string> devices) {
    std::lock_guard lock(drive().mutex);
    drive().devices = std::move(devices);
}
// Handles that are already open keep their old table of contents, and the tray stays as it was.
void setDisc(std::optional<Toc> toc) {
    std::lock_guard lock(drive().mutex);
    drive().toc = std::move(toc);
}
void queueUnitReady(std::vector<Answer> answers) {
    std::lock_guard lock(drive().mutex);
    // Appended, so several calls build up one longer script.
    drive().unitReady.insert(drive().unitReady.end(), answers.begin(), answers.end());
}
void queueMediaEvent(bool changed, bool trayOpen) {
    std::lock_guard lock(drive().mutex);
    // Overwrites what was set before instead of lining up behind it. The tray state stays after
    // the event is told and also decides later unit ready answers.
    drive().eventChanged = changed;
    drive().trayOpen = trayOpen;
}
void setMediaEvents(bool supported) {
    std::lock_guard lock(drive().mutex);
    drive().mediaEvents = supported;
}
void setUnitReadyBlocks(bool blocks) {
    std::lock_guard lock(drive().mutex);
    drive().blocks = blocks;
    // Clears an earlier release; otherwise the next call would find it and not block.
    drive().released = false;
}
void waitUntilUnitReadyBlocked() {
    std::unique_lock lock(drive().mutex);
    // Has no time limit of its own and returns at once if a call is already waiting.
    drive().changed.wait(lock, [] { return drive().blocked; });
}
bool unitReadyBlocked() {
    std::lock_guard lock(drive().mutex);
    return drive().blocked;
}
void release() {
    std::lock_guard lock(drive().mutex);
    drive().released = true;
    // Lets the waiting call go and keeps later ones from blocking, until a test turns blocking on
    // again.
    drive().blocks = false;
    drive().changed.notify_all();
}
void setBadSectors(std::set<int32_t> sectors, std::chrono::milliseconds delay) {
    std::lock_guard lock(drive().mutex);
    drive().bad = std::move(sectors);
    drive().badDelay = delay;
}
void setParanoiaRefuses(bool refuses) {
    std::lock_guard lock(drive().mutex);
    drive().paranoiaRefuses = refuses;
}
int sectorReads(int32_t lsn) {
    std::lock_guard lock(drive().mutex);
    // A sector that was never read gives 0, as the lookup creates its entry.
    return drive().reads[lsn];
}
int tocReads() {
    std::lock_guard lock(drive().mutex);
    return drive().tocReads;
}
int paranoiaMode() {
    std::lock_guard lock(drive().mutex);
    return drive().mode;
}

}  // namespace karvo::fakecdio

namespace karvo {

CdDeviceCheck checkCdDevice(const std::string&) {
    auto& d = fakecdio::drive();
    std::lock_guard lock(d.mutex);
    return CdDeviceCheck{d.checkError, d.cdDrive, d.group};
}

}  // namespace karvo

using karvo::fakecdio::drive;
using karvo::fakecdio::handle;

extern "C" {

// Succeeds even without a disc; the handle then holds no table of contents and the track queries
// give their invalid values.
CdIo_t* cdio_open(const char*, driver_id_t) {
    std::lock_guard lock(drive().mutex);
    return reinterpret_cast<CdIo_t*>(new karvo::fakecdio::Handle{drive().toc});
}

void cdio_destroy(CdIo_t* p) { delete handle(p); }

char** cdio_get_devices(driver_id_t) {
    std::lock_guard lock(drive().mutex);
    // One entry more than there are devices: calloc leaves the last one null, which ends the list
    // for cdio_free_device_list.
    auto** list = static_cast<char**>(std::calloc(drive().devices.size() + 1, sizeof(char*)));
    for (size_t i = 0; i < drive().devices.size(); ++i) list[i] = strdup(drive().devices[i].c_str());
    return list;
}

void cdio_free_device_list(char** list) {
    for (char** d = list; d && *d; ++d) std::free(*d);
    std::free(list);
}

driver_return_code_t mmc_prevent_allow_medium_removal(const CdIo_t*, bool, bool, unsigned int) {
    return DRIVER_OP_SUCCESS;
}

driver_return_code_t mmc_run_cmd(const CdIo_t*, unsigned int, const mmc_cdb_t* cdb, cdio_mmc_direction_t,
                                 unsigned int size, void* buf) {
    std::lock_guard lock(drive().mutex);
    // Fails for other commands, for a drive set to have no media events and for a buffer too small
    // for the eight byte reply.
    if (cdb->field[0] != CDIO_MMC_GPCMD_GET_EVENT_STATUS || !drive().mediaEvents || size < 8) return DRIVER_OP_ERROR;
    auto* reply = static_cast<uint8_t*>(buf);
    std::memset(reply, 0, size);
    // Six bytes follow the two length bytes.
    reply[1] = 6;
    reply[2] = 0x04;  // media class
    reply[4] = drive().eventChanged ? 0x04 : 0x00;
    // Bit 0 is the open tray and bit 1 a disc being present, so a disc in a closed tray gives
    // 0x02.
    reply[5] = (drive().trayOpen ? 0x01 : 0x00) | (drive().toc ? 0x02 : 0x00);
    drive().eventChanged = false;  // spent by being told
    return DRIVER_OP_SUCCESS;
}

driver_return_code_t mmc_test_unit_ready(const CdIo_t*, unsigned int) {
    std::unique_lock lock(drive().mutex);
    auto& d = drive();
    if (d.blocks) {
        d.blocked = true;
        d.changed.notify_all();
        // Waiting gives up the mutex, so another thread can call release. The limit of five
        // seconds keeps a forgotten release from hanging the test run.
        d.changed.wait_for(lock, std::chrono::seconds(5), [&] { return d.released; });
        d.blocked = false;
    }
    // Queued answers come first, whatever the tray and disc are. After them an open tray wins over
    // a missing disc, as the sense codes 3A/02 and 3A/01 tell the two apart.
    if (!d.unitReady.empty()) {
        d.lastAnswer = d.unitReady.front();
        d.unitReady.pop_front();
    } else if (d.trayOpen) {
        d.lastAnswer = karvo::fakecdio::Sense{0x02, 0x3A, 0x02};
    } else if (!d.toc) {
        d.lastAnswer = karvo::fakecdio::Sense{0x02, 0x3A, 0x01};
    } else {
        // Clears an older failure, so that a later sense call does not report it again.
        d.lastAnswer.reset();
    }
    return d.lastAnswer ? DRIVER_OP_ERROR : DRIVER_OP_SUCCESS;
}

// Returns the size of the sense data, or 0 when the last command was ready or gave no sense (a
// negative key). The data comes from calloc and belongs to the caller, who frees it.
int mmc_last_cmd_sense(const CdIo_t*, cdio_mmc_request_sense_t** sense) {
    std::lock_guard lock(drive().mutex);
    *sense = nullptr;
    if (!drive().lastAnswer || drive().lastAnswer->key < 0) return 0;
    *sense = static_cast<cdio_mmc_request_sense_t*>(std::calloc(1, sizeof(cdio_mmc_request_sense_t)));
    (*sense)->sense_key = drive().lastAnswer->key;
    (*sense)->asc = drive().lastAnswer->asc;
    (*sense)->ascq = drive().lastAnswer->ascq;
    return sizeof(cdio_mmc_request_sense_t);
}

track_t cdio_get_first_track_num(const CdIo_t* p) {
    {
        // Each call counts as one reading of the table of contents. The lock covers only the
        // counter, because the handle's copy does not change after opening.
        std::lock_guard lock(drive().mutex);
        ++drive().tocReads;
    }
    const auto& toc = handle(p)->toc;
    if (!toc || toc->tracks.empty()) return CDIO_INVALID_TRACK;
    return static_cast<track_t>(toc->tracks.front().number);
}

track_t cdio_get_num_tracks(const CdIo_t* p) {
    const auto& toc = handle(p)->toc;
    if (!toc) return CDIO_INVALID_TRACK;
    return static_cast<track_t>(toc->tracks.size());
}

static const karvo::fakecdio::Track* trackOf(const CdIo_t* p, track_t t) {
    const auto& toc = handle(p)->toc;
    if (!toc) return nullptr;
    // Searches by number and not by index, since a scripted disc may start at another number than
    // 1 or leave numbers out.
    for (const auto& track : toc->tracks)
        if (track.number == t) return &track;
    return nullptr;
}

track_format_t cdio_get_track_format(const CdIo_t* p, track_t t) {
    const auto* track = trackOf(p, t);
    return !track ? TRACK_FORMAT_ERROR : track->audio ? TRACK_FORMAT_AUDIO : TRACK_FORMAT_DATA;
}

// No scripted disc is pre-emphasised.
track_flag_t cdio_get_track_preemphasis(const CdIo_t* p, track_t t) {
    return trackOf(p, t) ? CDIO_TRACK_FLAG_FALSE : CDIO_TRACK_FLAG_ERROR;
}

lsn_t cdio_get_track_lsn(const CdIo_t* p, track_t t) {
    const auto* track = trackOf(p, t);
    return track ? track->lsn : CDIO_INVALID_LSN;
}

lsn_t cdio_get_disc_last_lsn(const CdIo_t* p) {
    const auto& toc = handle(p)->toc;
    return toc ? toc->leadout : CDIO_INVALID_LSN;
}

driver_return_code_t cdio_get_last_session(CdIo_t* p, lsn_t* lsn) {
    const auto& toc = handle(p)->toc;
    if (!toc) return DRIVER_OP_ERROR;
    *lsn = toc->lastSession;
    return DRIVER_OP_SUCCESS;
}

cdtext_t* cdio_get_cdtext(CdIo_t*) { return nullptr; }

driver_return_code_t cdio_set_speed(const CdIo_t*, int) { return DRIVER_OP_SUCCESS; }

driver_return_code_t mmc_eject_media(const CdIo_t*) {
    std::lock_guard lock(drive().mutex);
    // Only the tray changes. The disc stays set, so closing the tray makes it available again.
    drive().trayOpen = true;
    return DRIVER_OP_SUCCESS;
}

driver_return_code_t mmc_close_tray(CdIo_t*) {
    std::lock_guard lock(drive().mutex);
    drive().trayOpen = false;
    return DRIVER_OP_SUCCESS;
}

cdrom_drive_t* cdio_cddap_identify_cdio(CdIo_t* p, int, char**) {
    auto* d = static_cast<cdrom_drive_t*>(std::calloc(1, sizeof(cdrom_drive_t)));
    // The drive takes over the handle: cdio_cddap_close destroys both, so the caller must not
    // destroy the handle as well.
    d->p_cdio = p;
    return d;
}

int cdio_cddap_open(cdrom_drive_t*) {
    std::lock_guard lock(drive().mutex);
    return drive().paranoiaRefuses ? -1 : 0;
}

int cdio_cddap_close(cdrom_drive_t* d) {
    cdio_destroy(d->p_cdio);
    std::free(d);
    return 0;
}

cdrom_paranoia_t* cdio_paranoia_init(cdrom_drive_t*) {
    return reinterpret_cast<cdrom_paranoia_t*>(new karvo::fakecdio::Paranoia);
}

void cdio_paranoia_free(cdrom_paranoia_t* p) { delete reinterpret_cast<karvo::fakecdio::Paranoia*>(p); }

void cdio_paranoia_modeset(cdrom_paranoia_t*, int mode) {
    std::lock_guard lock(drive().mutex);
    drive().mode = mode;
}

lsn_t cdio_paranoia_seek(cdrom_paranoia_t* p, int32_t seek, int) {
    reinterpret_cast<karvo::fakecdio::Paranoia*>(p)->at = seek;
    return seek;
}

int16_t* cdio_paranoia_read_limited(cdrom_paranoia_t* p, void (*callback)(long, paranoia_cb_mode_t), int) {
    auto* paranoia = reinterpret_cast<karvo::fakecdio::Paranoia*>(p);
    // The position moves on with each read, bad sectors included, so reads without a seek between
    // them walk through the disc.
    const int32_t sector = paranoia->at++;
    bool bad = false;
    std::chrono::milliseconds delay{};
    {
        std::lock_guard lock(drive().mutex);
        ++drive().reads[sector];
        bad = drive().bad.count(sector) > 0;
        delay = drive().badDelay;
    }
    // A bad sector is reported through the callback as skipped and comes back as silence. A good
    // one is filled with its number modulo 30000 plus 1: sector 0 gives 1 and sector 29999 gives
    // 30000, which fits 16 bits and is never 0, so a good sector cannot be taken for silence.
    if (bad) {
        // Sleeps in real time and outside the lock, so other threads can still script or query the
        // drive meanwhile.
        std::this_thread::sleep_for(delay);
        callback(sector, PARANOIA_CB_SKIP);
        std::fill(paranoia->sector.begin(), paranoia->sector.end(), int16_t{0});
    } else {
        // Each sample tells its sector.
        std::fill(paranoia->sector.begin(), paranoia->sector.end(), static_cast<int16_t>(sector % 30000 + 1));
    }
    // Points into the paranoia object: the next read overwrites it and freeing the object ends it.
    return paranoia->sector.data();
}

}  // extern "C"
