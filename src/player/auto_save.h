#pragma once
#include <cstdint>
#include <optional>

#include "database/current_disc.h"
#include "database/settings_record.h"

namespace karvo {

class Clock;
class Database;
class DatabaseFiles;
class PlayerCore;
class SaveFailureTeller;

// Brings the user's changes to disk soon after they are made, so that a
// crash or kill loses little: a change to the disc in the drive (names,
// selection, program, mode) or to the settings is written within
// kEditDelayMs of being seen, changes close together in one save; while
// play goes on in one track the last position is written every
// kPositionIntervalMs, and at once when the track changes or play stops.
// Only what changed since the last save is written, so a stopped player
// writes nothing. After a failed save the change stays pending and the next
// attempt waits kRetryMs. The caller runs check() from its timer; every
// call runs on the GUI thread.
class AutoSave {
public:
    // Coalesces the changes of a drag or of typing into one save, well
    // within the 2 s an edit may stay only in memory.
    static constexpr int64_t kEditDelayMs = 1000;
    // A restart resumes within 15 s of where play was: one check interval
    // and a slow save fit in the second that is left.
    static constexpr int64_t kPositionIntervalMs = 14000;
    // A full or failing disk is told once per attempt: not every second.
    static constexpr int64_t kRetryMs = 30000;

    // All references must outlive this object; `teller` may be null.
    AutoSave(PlayerCore& core, Database& db, DatabaseFiles& files, const Clock& clock, SaveFailureTeller* teller);

    // What is in memory now is what the files hold (after set-up).
    // `settingsStored` is false when KARVO.DAT was missing or damaged: the
    // settings are then written at the first check.
    void start(bool settingsStored);

    // Writes what is due now.
    void check();

private:
    struct Changes {
        bool discs = false;     // KARVO.CDI
        bool tracks = false;    // KARVO.TRI
        bool settings = false;  // KARVO.DAT
        bool edit = false;      // more than the position of the playing track moved on
        bool disc = false;      // the disc in the drive changed in more than its position
        bool any() const { return discs || tracks || settings; }
    };
    Changes changes() const;
    void write(const Changes& due, int64_t nowMs);
    void markDatabaseSaved();

    PlayerCore& core_;
    Database& db_;
    DatabaseFiles& files_;
    const Clock& clock_;
    SaveFailureTeller* teller_;

    std::optional<CurrentDisc> savedDisc_;  // the disc in the drive as last written
    std::optional<SettingsBytes> savedSettings_;
    int savedDiscCount_ = 0;
    int savedTrackCount_ = 0;
    std::optional<int64_t> editDueMs_;  // when the pending edit is written
    int64_t positionSavedMs_ = 0;
    int64_t retryMs_ = 0;  // no attempt before this
};

}  // namespace karvo
