/*
 * Gives disc and track records their stored form and their order, and ties them and their sorted
 * collections to TypeTags. Reading a collection goes through the stream's registry to the
 * collection's load(), which reads each record the same way and checks the order with the compare
 * functions below. Lookups search with those same functions. registerDatabaseTypes() must
 * therefore have run on the stream's registry before any of these objects is read.
 */
#include "database/records.h"

#include <cstring>

namespace karvo {

// The order here is the file format and must match load(), since nothing on the stream names a
// field.
void DiscRecord::store(ObjectStream& s) const {
    s.writeText(discKey);
    s.writeText(lastPosition);
    s.writeText(artist);
    s.writeText(title);
    s.writeText(playList);
    s.writeText(prgList);
    s.writeBoolean(shuffle);
    s.writeBoolean(program);
    s.writeBoolean(repeat);
}

// After a stream error the remaining reads yield zeros and empty texts, so the record may be
// partly filled; loadAs() tests the stream before keeping it.
std::unique_ptr<DiscRecord> DiscRecord::load(ObjectStream& s) {
    auto r = std::make_unique<DiscRecord>();
    r->discKey = s.readText();
    r->lastPosition = s.readText();
    r->artist = s.readText();
    r->title = s.readText();
    r->playList = s.readText();
    r->prgList = s.readText();
    r->shuffle = s.readBoolean();
    r->program = s.readBoolean();
    r->repeat = s.readBoolean();
    return r;
}

// The number is stored ahead of the key, although the sort order puts the key first.
void TrackRecord::store(ObjectStream& s) const {
    s.writeInteger(number);
    s.writeText(discKey);
    s.writeText(name);
    s.writeText(file);
    s.writeBoolean(play);
}

std::unique_ptr<TrackRecord> TrackRecord::load(ObjectStream& s) {
    auto r = std::make_unique<TrackRecord>();
    r->number = s.readInteger();
    r->discKey = s.readText();
    r->name = s.readText();
    r->file = s.readText();
    r->play = s.readBoolean();
    return r;
}

int compareKeys(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    // An empty view may have a null data(), which memcmp must not be given even for zero bytes.
    if (n > 0) {
        // memcmp compares as unsigned bytes, whatever the sign of char.
        if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) return c < 0 ? -1 : 1;
    }
    // The common part is equal here, so length decides: "24" sorts before "245".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compareDiscs(const DiscRecord& a, const DiscRecord& b) { return compareKeys(a.discKey, b.discKey); }

int compareTracks(const TrackRecord& a, const TrackRecord& b) {
    // Comparing the key first keeps the tracks of one disc next to each other.
    if (const int c = compareKeys(a.discKey, b.discKey); c != 0) return c;
    if (a.number == b.number) return 0;
    return a.number < b.number ? -1 : 1;
}

int DiscCollection::indexOfKey(std::string_view discKey) const {
    // The probe needs only the fields the compare function reads; the rest keep their defaults.
    DiscRecord probe;
    probe.discKey = discKey;
    return indexOf(probe);
}

const DiscRecord* DiscCollection::find(std::string_view discKey) const {
    const int i = indexOfKey(discKey);
    // Points into a record the collection owns. Inserting others leaves it valid, removing this
    // one does not.
    return i < 0 ? nullptr : &at(i);
}

std::unique_ptr<DiscCollection> DiscCollection::load(ObjectStream& stream) {
    // kDelta serves only when the stored Delta is below 1.
    return loadAs<DiscCollection>(stream, kDiscCollectionTag, kDelta);
}

int TrackCollection::indexOfKey(std::string_view discKey, int16_t number) const {
    TrackRecord probe;
    probe.discKey = discKey;
    probe.number = number;
    return indexOf(probe);
}

const TrackRecord* TrackCollection::find(std::string_view discKey, int16_t number) const {
    const int i = indexOfKey(discKey, number);
    return i < 0 ? nullptr : &at(i);
}

std::unique_ptr<TrackCollection> TrackCollection::load(ObjectStream& stream) {
    return loadAs<TrackCollection>(stream, kTrackCollectionTag, kDelta);
}

namespace {

template <class T>
void addOnce(StreamRegistry& registry, uint16_t tag) {
    // add() ends the program on a tag registered twice, so the lookup is what makes repeated calls
    // possible.
    if (registry.find(tag) == nullptr) registry.add<T>(tag);
}

}  // namespace

void registerDatabaseTypes(StreamRegistry& registry) {
    addOnce<ObjectCollection>(registry, kObjectCollectionTag);
    addOnce<TrackRecord>(registry, kTrackRecordTag);
    addOnce<DiscRecord>(registry, kDiscRecordTag);
    addOnce<DiscCollection>(registry, kDiscCollectionTag);
    addOnce<TrackCollection>(registry, kTrackCollectionTag);
}

std::unique_ptr<DiscCollection> readDiscCollection(ObjectStream& stream) {
    // Null comes back both for an absent object and for a failed read; only the stream's status
    // tells them apart.
    return stream.readObjectAs<DiscCollection>();
}

std::unique_ptr<TrackCollection> readTrackCollection(ObjectStream& stream) {
    return stream.readObjectAs<TrackCollection>();
}

void writeDiscCollection(ObjectStream& stream, const DiscCollection* discs) { stream.writeObject(discs); }

void writeTrackCollection(ObjectStream& stream, const TrackCollection* tracks) { stream.writeObject(tracks); }

// Writes the TypeTag itself because writeObject() would call store(), which writes shelf 0 only.
// The result has the same layout as a whole collection object, so readDiscCollection() can read
// any shelf.
void writeDiscShelf(ObjectStream& stream, const DiscCollection& discs, int shelf) {
    stream.writeWord(kDiscCollectionTag);
    discs.storeShelf(stream, shelf);
}

void writeTrackShelf(ObjectStream& stream, const TrackCollection& tracks, int shelf) {
    stream.writeWord(kTrackCollectionTag);
    tracks.storeShelf(stream, shelf);
}

}  // namespace karvo
