#pragma once
// A scriptable CD drive behind the libcdio calls PhysicalDrive makes (and the
// kernel's device check), linked into a test in place of the real ones.
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace karvo::fakecdio {

struct Sense {
    int key, asc, ascq;
};
// A TEST UNIT READY answer: nullopt is ready; a sense of key -1 is a drive
// that gave no sense (a timed-out command).
using Answer = std::optional<Sense>;

struct Track {
    int number;
    int32_t lsn;
    bool audio = true;
};
struct Toc {
    std::vector<Track> tracks;
    int32_t leadout = 0;
    int32_t lastSession = 0;  // first sector of the last session; 0: one session
};

// Back to the start: one CD drive /dev/sr0, ready, the tray closed and empty.
void reset();
void setDeviceCheck(int error, bool cdDrive, std::string group);
void setDevices(std::vector<std::string> devices);
// The disc in the drive; a closed drive without one answers 02/3A/01.
void setDisc(std::optional<Toc> toc);
// Answers of the next TEST UNIT READY calls, in order; after them the drive
// answers as its disc says.
void queueUnitReady(std::vector<Answer> answers);
// The next GET EVENT STATUS NOTIFICATION tells a media change (once) and
// the tray; without media events (older drives) it fails.
void queueMediaEvent(bool changed, bool trayOpen);
void setMediaEvents(bool supported);
// Each TEST UNIT READY blocks until release() (at most five seconds).
void setUnitReadyBlocks(bool blocks);
void waitUntilUnitReadyBlocked();
bool unitReadyBlocked();
void release();
// Sectors paranoia gives up on, each taking `delay` first.
void setBadSectors(std::set<int32_t> sectors, std::chrono::milliseconds delay = {});
void setParanoiaRefuses(bool refuses);
int sectorReads(int32_t lsn);
int tocReads();
int paranoiaMode();

}  // namespace karvo::fakecdio
