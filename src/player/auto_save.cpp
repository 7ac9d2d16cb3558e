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
    if (core_.discLoaded())
        savedDisc_ = core_.disc();
    else
        savedDisc_.reset();
    if (settingsStored)
        savedSettings_ = encodeSettingsRecord(core_.settings());
    else
        savedSettings_.reset();
    savedDiscCount_ = countOf(db_.discs);
    savedTrackCount_ = countOf(db_.tracks);
    editDueMs_.reset();
    positionSavedMs_ = clock_.nowMs();
    retryMs_ = 0;
}

AutoSave::Changes AutoSave::changes() const {
    Changes c;
    if (core_.discLoaded()) {
        const CurrentDisc& disc = core_.disc();
        if (!savedDisc_ || !same(disc.discKey, savedDisc_->discKey)) {
            c.discs = c.tracks = c.edit = c.disc = true;
        } else {
            c.discs = c.edit = c.disc = !sameDisc(disc, *savedDisc_);
            if (!sameTracks(disc, *savedDisc_)) c.tracks = c.edit = c.disc = true;
            if (!same(disc.lastPosition, savedDisc_->lastPosition)) {
                c.discs = true;
                // A new track, a stop or the end of the order is worth more
                // than the seconds of the same track.
                if (PositionFromText(disc.lastPosition).track() != PositionFromText(savedDisc_->lastPosition).track())
                    c.edit = true;
            }
        }
    }
    // Other windows add and remove discs and tracks of other discs.
    if (countOf(db_.discs) != savedDiscCount_) c.discs = c.edit = true;
    if (countOf(db_.tracks) != savedTrackCount_) c.tracks = c.edit = true;
    if (!savedSettings_ || encodeSettingsRecord(core_.settings()) != *savedSettings_) c.settings = c.edit = true;
    return c;
}

void AutoSave::check() {
    const Changes due = changes();
    if (!due.any()) {
        editDueMs_.reset();
        return;
    }
    const int64_t now = clock_.nowMs();
    if (now < retryMs_) return;
    if (due.edit) {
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
        if (!due.disc && core_.discLoaded() && db_.discs) {
            const int i = db_.discs->indexOfKey(core_.disc().discKey);
            if (i >= 0) stored = &db_.discs->at(i);
        }
        if (stored) stored->lastPosition = core_.disc().lastPosition;
        const SaveFailures failed = stored ? files_.save(db_, parts)
                                           : SaveDatabase(files_, db_, core_.disc(), core_.discLoaded(), parts);
        if (failed.ok())
            markDatabaseSaved();
        else
            ok = false;
        positionSavedMs_ = nowMs;
    }
    if (due.settings) {
        if (files_.saveSettings(core_.settings()))
            savedSettings_ = encodeSettingsRecord(core_.settings());
        else
            ok = false;
    }
    editDueMs_.reset();
    if (!ok) retryMs_ = nowMs + kRetryMs;
}

void AutoSave::markDatabaseSaved() {
    if (core_.discLoaded()) savedDisc_ = core_.disc();
    savedDiscCount_ = countOf(db_.discs);
    savedTrackCount_ = countOf(db_.tracks);
}

}  // namespace karvo
