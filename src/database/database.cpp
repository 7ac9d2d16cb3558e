/*
 * Moves the disc in the drive to and from the in-memory collections of disc and track records.
 * Storing replaces the old records but carries over their shelf, which the current disc does not
 * hold; recalling copies the stored fields back, or stores the disc when its key is unknown. Both
 * directions find discs by key and tracks by key and number. Failed inserts are reported through
 * the return value, while a disc that is not loaded counts as success.
 */
#include "database/database.h"

#include <algorithm>
#include <cstring>

#include "database/current_disc.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {

namespace {

// The search for the terminator ends at the array's size, so a text that fills its array
// completely is still read within bounds.
template <size_t N>
std::string_view field(const char (&text)[N]) {
    return std::string_view(text, strnlen(text, N));
}

std::unique_ptr<DiscRecord> discRecordFrom(const CurrentDisc& disc) {
    auto r = std::make_unique<DiscRecord>();
    r->discKey = field(disc.discKey);
    r->lastPosition = field(disc.lastPosition);
    r->artist = field(disc.artist);
    r->title = field(disc.title);
    r->playList = field(disc.playList);
    r->prgList = field(disc.prgList);
    r->shuffle = disc.shuffle;
    r->program = disc.program;
    r->repeat = disc.repeat;
    return r;
}

// Tracks of the table that are in use; a damaged count never reaches past it.
int usedTracks(const CurrentDisc& disc) { return std::clamp<int>(disc.trackCount, 0, kMaxTracks); }

// `storedIndex` is the disc's place in the collection, or negative when it is not stored; it must
// be fresh, since the record there is removed.
bool storeDisc(Database& db, CurrentDisc& disc, std::unique_ptr<DiscRecord> record, int storedIndex) {
    DiscCollection& discs = db.discCollection();
    TrackCollection& tracks = db.trackCollection();
    if (storedIndex >= 0) {
        record->shelf = discs.removeAt(storedIndex)->shelf;
    } else if (db.oldDatabase().lookUpOldDisc(disc)) {
        // The lookup has filled `disc` itself, so the record built before it is out of date and is
        // made again. The track loop below reads the new names from `disc` as well.
        record = discRecordFrom(disc);
    }
    // When the disc does not fit, its tracks are left untouched, so no track is stored for a disc
    // that was refused.
    if (!discs.insert(record)) return false;
    bool stored = true;
    for (int i = 1; i <= usedTracks(disc); ++i) {
        const TrackEntry& entry = disc.track(i);
        auto track = std::make_unique<TrackRecord>();
        track->number = static_cast<int16_t>(i);
        track->discKey = field(disc.discKey);
        track->name = field(entry.name);
        track->file = field(entry.file);
        track->play = entry.play;
        // Taking the old record out first means a replacement needs no extra room, even in a full
        // list.
        if (const int old = tracks.indexOf(*track); old >= 0) track->shelf = tracks.removeAt(old)->shelf;
        // The insert stands before the && so that it still runs after an earlier failure: if track
        // 5 is refused, track 6 is tried all the same, and the result stays false.
        stored = tracks.insert(track) && stored;
    }
    return stored;
}

}  // namespace

DiscCollection& Database::discCollection() {
    if (!discs) discs = std::make_unique<DiscCollection>(DiscCollection::kInitialLimit, DiscCollection::kDelta, kMaxDatabaseRecords);
    return *discs;
}

TrackCollection& Database::trackCollection() {
    if (!tracks)
        tracks = std::make_unique<TrackCollection>(TrackCollection::kInitialLimit, TrackCollection::kDelta, kMaxDatabaseRecords);
    return *tracks;
}

// Unlike discCollection(), the const lookups create nothing; an absent collection simply finds no
// record.
const DiscRecord* Database::disc(std::string_view discKey) const { return discs ? discs->find(discKey) : nullptr; }

const TrackRecord* Database::track(std::string_view discKey, int16_t number) const {
    return tracks ? tracks->find(discKey, number) : nullptr;
}

OldDiscLookup& Database::oldDatabase() {
    // One shared instance is enough, as it holds no state.
    static NoOldDatabase none;
    return oldDatabase_ ? *oldDatabase_ : none;
}

bool storeDiscRecord(Database& db, CurrentDisc& disc, bool discLoaded) {
    if (!discLoaded) return true;
    std::unique_ptr<DiscRecord> record = discRecordFrom(disc);
    const int stored = db.discCollection().indexOf(*record);
    return storeDisc(db, disc, std::move(record), stored);
}

// An absent collection counts as having room. When both lists are full, only the disc list is
// reported.
std::string databaseFullText(const Database& db) {
    auto full = [](const auto* collection) {
        return collection && collection->count() >= collection->capacity().maxCount();
    };
    if (full(db.discs.get()))
        return fillText(KARVO_TEXT("karvo",
                                   "The disc list is full: KARVO.CDI and its continuation files hold %1 discs, "
                                   "the most the database can keep. The disc in the drive plays, but its "
                                   "names are kept only until the program ends."),
                        {std::to_string(db.discs->capacity().maxCount())});
    if (full(db.tracks.get()))
        return fillText(KARVO_TEXT("karvo",
                                   "The track list is full: KARVO.TRI and its continuation files hold %1 tracks, "
                                   "the most the database can keep. The disc in the drive plays, but its "
                                   "track names are kept only until the program ends."),
                        {std::to_string(db.tracks->capacity().maxCount())});
    return {};
}

bool recallStoredDisc(Database& db, CurrentDisc& disc, bool discLoaded) {
    if (!discLoaded) return true;
    const TrackCollection& tracks = db.trackCollection();
    std::unique_ptr<DiscRecord> record = discRecordFrom(disc);
    const int stored = db.discCollection().indexOf(*record);
    // This can change `disc` too, since an unknown key is first looked up in the old database,
    // which may fill in names, lists and flags.
    if (stored < 0) return storeDisc(db, disc, std::move(record), stored);

    // Key, track count, play length and track lengths are not recalled; they stay as set for the
    // disc in the drive.
    const DiscRecord& r = db.discCollection().at(stored);
    copyBounded(disc.lastPosition, r.lastPosition);
    copyBounded(disc.artist, r.artist);
    copyBounded(disc.title, r.title.empty() ? std::string_view("No Title") : std::string_view(r.title));
    copyBounded(disc.playList, r.playList);
    copyBounded(disc.prgList, r.prgList);
    disc.shuffle = r.shuffle;
    disc.program = r.program;
    disc.repeat = r.repeat;
    for (int i = 1; i <= usedTracks(disc); ++i) {
        const TrackRecord* t = tracks.find(field(disc.discKey), static_cast<int16_t>(i));
        // A track without a record keeps its present name, file and play flag, so a partly stored
        // disc still shows usable entries.
        if (t == nullptr) continue;
        TrackEntry& entry = disc.track(i);
        copyBounded(entry.name, t->name);
        copyBounded(entry.file, t->file.empty() ? kNoFile : std::string_view(t->file));
        entry.play = t->play;
    }
    return true;
}

bool forgetCurrentDisc(Database& db, CurrentDisc& disc, bool& discLoaded) {
    // Must come before the clearing below, because storing needs the key, the track count and the
    // loaded flag. The disc is forgotten even when storing fails, and the caller learns of that
    // only from the result.
    const bool stored = storeDiscRecord(db, disc, discLoaded);
    discLoaded = false;
    copyBounded(disc.discKey, "");
    disc.trackCount = 0;
    copyBounded(disc.lastPosition, "0");
    return stored;
}

}  // namespace karvo
