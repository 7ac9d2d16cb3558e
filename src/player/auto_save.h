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
// kPositionIntervalMs, and soon after the track changes or play stops.
// Only what changed since the last save is written, so a stopped player
// writes nothing. A failed save is told once; the change stays pending and
// is tried again with the user's next change (at most every kRetryMs) and
// at the end of the run, so a full disk does not bring a message every few
// seconds. The caller runs check() from its timer; every call runs on the
// GUI thread.
class AutoSave {
public:
    // Coalesces the changes of a drag or of typing into one save, well
    // within the 2 s an edit may stay only in memory.
    static constexpr int64_t kEditDelayMs = 1000;
    // A restart resumes within 15 s of where play was: one check interval
    // and a slow save fit in the second that is left.
    static constexpr int64_t kPositionIntervalMs = 14000;
    // After a failure, attempts (and their messages) come no closer.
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
    // What the player held at one moment, as far as the files keep it.
    struct State {
        std::optional<CurrentDisc> disc;  // none while no disc is loaded
        std::optional<SettingsBytes> settings;
        int discCount = 0;
        int trackCount = 0;
    };
    struct Changes {
        bool discs = false;     // KARVO.CDI
        bool tracks = false;    // KARVO.TRI
        bool settings = false;  // KARVO.DAT
        bool user = false;      // the user changed the disc, its tracks, the settings or the database
        bool edit = false;      // user, or the playing track changed or play stopped
        bool any() const { return discs || tracks || settings; }
    };
    State current() const;
    Changes changesSince(const State& before) const;
    void write(const Changes& due, int64_t nowMs);

    PlayerCore& core_;
    Database& db_;
    DatabaseFiles& files_;
    const Clock& clock_;
    SaveFailureTeller* teller_;

    State saved_;                       // as the files hold it
    std::optional<State> failed_;       // as the last failed attempt tried to write it
    std::optional<int64_t> editDueMs_;  // when the pending edit is written
    int64_t positionSavedMs_ = 0;
    int64_t retryMs_ = 0;  // no attempt after a failure before this
};

}  // namespace karvo
