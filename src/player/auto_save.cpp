/*
 * Compares the player's state with a snapshot of what was last saved, and writes the parts that
 * differ once their delay is over. start() takes the snapshot and must come before check(), which
 * is meant to be called repeatedly: it asks changesSince() what differs, waits for the due time,
 * then calls write(). A part of the snapshot moves on only when its save succeeds, so a failed
 * part stays due. A second snapshot, taken at a failure, holds back retries.
 */
#include "player/auto_save.h"

#include <cstring>

#include "database/database.h"
#include "database/database_files.h"
#include "device/disc_time.h"
#include "platform/clock.h"
#include "platform/save_failures.h"
#include "player/player_core.h"

namespace karvo {
namespace {

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The fields KARVO.CDI keeps of a disc, but for its last position.
bool sameDisc(const CurrentDisc& a, const CurrentDisc& b) {
    return same(a.artist, b.artist) && same(a.title, b.title) &&
           same(a.playList, b.playList) && same(a.prgList, b.prgList) && a.shuffle == b.shuffle &&
           a.program == b.program && a.repeat == b.repeat && a.trackCount == b.trackCount;
}

// The fields KARVO.TRI keeps of the disc's tracks.
bool sameTracks(const CurrentDisc& a, const CurrentDisc& b) {
    if (a.trackCount != b.trackCount) return false;
    for (int i = 0; i < a.trackCount && i < kMaxTracks; ++i) {
        const TrackEntry& x = a.tracks[i];
        const TrackEntry& y = b.tracks[i];
        if (!same(x.name, y.name) || !same(x.file, y.file) || x.play != y.play) return false;
    }
    return true;
}

int countOf(const auto& collection) { return collection ? collection->count() : 0; }

}  // namespace

AutoSave::AutoSave(PlayerCore& core, Database& db, DatabaseFiles& files, const Clock& clock,
                   SaveFailureTeller* teller)
    : core_(core), db_(db), files_(files), clock_(clock), teller_(teller) {}

void AutoSave::start(bool settingsStored) {
    saved_ = current();
    // With no settings in the snapshot the present ones count as a change, so the first check()
    // starts the delay for writing them.
    if (!settingsStored) saved_.settings.reset();
    failed_.reset();
    editDueMs_.reset();
    positionSavedMs_ = clock_.nowMs();
    retryMs_ = 0;
}

AutoSave::State AutoSave::current() const {
    State s;
    if (core_.discLoaded()) s.disc = core_.disc();
    s.settings = encodeSettingsRecord(core_.settings());
    s.discCount = countOf(db_.discs);
    s.trackCount = countOf(db_.tracks);
    return s;
}

// `user` means that more than the position changed; `edit` picks the edit delay and also covers a
// position on another track. When just the seconds of the same track move, `discs` alone is set
// and the position interval applies.
AutoSave::Changes AutoSave::changesSince(const State& before) const {
    Changes c;
    if (core_.discLoaded()) {
        const CurrentDisc& disc = core_.disc();
        if (!before.disc || !same(disc.discKey, before.disc->discKey)) {
            c.discs = c.tracks = c.user = true;
        } else {
            c.discs = c.user = !sameDisc(disc, *before.disc);
            if (!sameTracks(disc, *before.disc)) c.tracks = c.user = true;
            if (!same(disc.lastPosition, before.disc->lastPosition)) {
                c.discs = true;
                // A new track, a stop or the end of the order is worth more
                // than the seconds of the same track.
                c.edit = positionFromText(disc.lastPosition).track() !=
                         positionFromText(before.disc->lastPosition).track();
            }
        }
    }
    // Other windows add and remove discs and tracks of other discs.
    if (countOf(db_.discs) != before.discCount) c.discs = c.user = true;
    if (countOf(db_.tracks) != before.trackCount) c.tracks = c.user = true;
    if (!before.settings || encodeSettingsRecord(core_.settings()) != *before.settings) c.settings = c.user = true;
    c.edit = c.edit || c.user;
    return c;
}

void AutoSave::check() {
    const Changes due = changesSince(saved_);
    if (!due.any()) {
        editDueMs_.reset();
        return;
    }
    const int64_t now = clock_.nowMs();
    // After a failure both must hold before another try: the retry time has come, and something
    // besides the position differs from the state that failed. Playing on is not enough.
    if (failed_ && (now < retryMs_ || !changesSince(*failed_).user)) return;
    if (due.edit) {
        // The first check() that sees the edit sets the time, and later edits do not move it, so
        // steady editing cannot put off the write.
        if (!editDueMs_) editDueMs_ = now + kEditDelayMs;
        if (now < *editDueMs_) return;
    } else if (now - positionSavedMs_ < kPositionIntervalMs) {
        return;
    }
    write(due, now);
}

void AutoSave::write(const Changes& due, int64_t nowMs) {
    std::optional<SaveFailureTeller::Attempt> attempt;
    if (teller_) attempt.emplace(*teller_);
    bool ok = true;
    if (due.discs || due.tracks) {
        const DatabaseParts parts{due.discs, due.tracks};
        // Only the position moved: the stored record takes just that, so
        // that edits a database window made to it meanwhile stay.
        DiscRecord* stored = nullptr;
        if (!due.user && core_.discLoaded() && db_.discs) {
            const int i = db_.discs->indexOfKey(core_.disc().discKey);
            if (i >= 0) stored = &db_.discs->at(i);
        }
        if (stored) stored->lastPosition = core_.disc().lastPosition;
        const SaveFailures failed = stored ? files_.save(db_, parts)
                                           : saveDatabase(files_, db_, core_.disc(), core_.discLoaded(), parts);
        if (failed.ok()) {
            // Read anew after the save, which may itself have changed the counts: the old ones
            // would then look like a new edit. The settings are left out, as their own save comes
            // below.
            const State written = current();
            saved_.disc = written.disc;
            saved_.discCount = written.discCount;
            saved_.trackCount = written.trackCount;
        } else {
            ok = false;
        }
        // Also after a failure or an edit's write: the position interval starts anew from either.
        positionSavedMs_ = nowMs;
    }
    if (due.settings) {
        if (files_.saveSettings(core_.settings()))
            saved_.settings = encodeSettingsRecord(core_.settings());
        else
            ok = false;
    }
    editDueMs_.reset();
    if (ok) {
        failed_.reset();
    } else {
        // The whole state, even when just one part failed: check() measures new edits against it.
        failed_ = current();
        retryMs_ = nowMs + kRetryMs;
    }
}

}  // namespace karvo
