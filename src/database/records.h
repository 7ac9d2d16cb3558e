#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/object_stream.h"

namespace karvo {

// A database file holds at most kMaxCollectionSize records. Past that the
// collection continues in further files of the same layout ("shelves"):
// shelf 0 is the main file (KARVO.CDI, KARVO.TRI), shelves 1.. its
// continuations. A record stays on the shelf it was first put on, so each
// file can be replaced on its own and a save cut short never moves a record
// out of every file.
constexpr int kMaxShelves = 100;  // the main file and 99 continuations: names end in two digits
constexpr int kMaxDatabaseRecords = kMaxShelves * kMaxCollectionSize;
constexpr int8_t kNoShelf = -1;   // not placed yet: insert() puts it on the first shelf with room

// What the database remembers of one disc (TypeTag 1004). An empty text is
// the same as an absent one on the stream.
struct DiscRecord final : Streamable {
    std::string discKey;       // up to 16 bytes; the sort key
    std::string lastPosition;  // decimal DiscPosition, "None" or "0"
    std::string artist;        // up to 100 bytes
    std::string title;         // up to 100 bytes
    std::string playList;      // two-digit items, up to 1000 bytes
    std::string prgList;       // two-digit items and "SI", up to 1000 bytes
    bool shuffle = false;
    bool program = false;
    bool repeat = false;
    int8_t shelf = kNoShelf;  // the file that holds it; not stored

    void store(ObjectStream& stream) const override;
    static std::unique_ptr<DiscRecord> load(ObjectStream& stream);
};

// What the database remembers of one track of a disc (TypeTag 1003).
struct TrackRecord final : Streamable {
    int16_t number = 0;   // 1-based track number on the disc
    std::string discKey;  // the disc's key
    std::string name;     // up to 100 bytes
    std::string file;     // song file name (8.3) or "No File"
    bool play = true;
    int8_t shelf = kNoShelf;  // the file that holds it; not stored

    void store(ObjectStream& stream) const override;
    static std::unique_ptr<TrackRecord> load(ObjectStream& stream);
};

// Keys compare byte by byte as unsigned values; a prefix sorts first. Keys
// are digit strings compared as text: "1000" < "245".
int compareKeys(std::string_view a, std::string_view b);
int compareDiscs(const DiscRecord& a, const DiscRecord& b);
// By disc key, then by track number as a signed 16-bit value.
int compareTracks(const TrackRecord& a, const TrackRecord& b);

// A collection kept in ascending key order without equal keys. It owns its
// records. Read back in the stored order; a reader rejects any other order.
// One read from a file holds at most kMaxCollectionSize records; the
// database's own collections grow to kMaxDatabaseRecords across shelves.
template <class Record, int (*Compare)(const Record&, const Record&)>
class SortedCollection : public Streamable {
public:
    SortedCollection(int limit, int delta, int maxCount = kMaxCollectionSize)
        : capacity_(limit, delta, maxCount), shelfCounts_(kMaxShelves, 0), shelfClosed_(kMaxShelves, false) {}

    int count() const { return static_cast<int>(records_.size()); }
    Record& at(int index) { return *records_[index]; }
    const Record& at(int index) const { return *records_[index]; }
    const CollectionCapacity& capacity() const { return capacity_; }

    // Binary search by the key fields of `probe`; the index or -1.
    int indexOf(const Record& probe) const {
        const int i = lowerBound(probe);
        return i < count() && Compare(*records_[i], probe) == 0 ? i : -1;
    }

    // Puts the record at its sorted place and takes it. False, and the
    // record stays with the caller, when its key is already stored, when
    // the collection is full, or when it is null.
    // A record that is not on a shelf yet goes on the first one with room.
    bool insert(std::unique_ptr<Record>& record) {
        if (!record) return false;
        const int i = lowerBound(*record);
        if (i < count() && Compare(*records_[i], *record) == 0) return false;
        const int shelf = record->shelf >= 0 && shelfHasRoom(record->shelf) ? record->shelf : shelfWithRoom();
        if (shelf < 0 || !capacity_.grow(count())) return false;
        record->shelf = static_cast<int8_t>(shelf);
        ++shelfCounts_[shelf];
        records_.insert(records_.begin() + i, std::move(record));
        return true;
    }

    // Takes a record read from shelf `shelf`'s file, which may overlap the
    // shelves read before it: a key already held keeps the first copy (false).
    bool adopt(std::unique_ptr<Record>& record, int shelf) {
        if (!record || shelf < 0 || shelf >= kMaxShelves) return false;
        record->shelf = static_cast<int8_t>(shelf);
        capacity_.reserveFor(count() + 1);
        if (records_.empty() || Compare(*records_.back(), *record) < 0) {  // the usual case: files continue in order
            if (count() >= capacity_.maxCount()) return false;
            ++shelfCounts_[shelf];
            records_.push_back(std::move(record));
            return true;
        }
        return insert(record);
    }

    // Takes every record of `other` (read from shelf `shelf`'s file) and
    // leaves it empty.
    void adoptAll(SortedCollection& other, int shelf) {
        for (auto& record : other.records_) adopt(record, shelf);
        other.records_.clear();
        std::fill(other.shelfCounts_.begin(), other.shelfCounts_.end(), 0);
    }

    // Takes the record out; the ones after it move up. Null for a bad index.
    std::unique_ptr<Record> removeAt(int index) {
        if (index < 0 || index >= count()) return nullptr;
        std::unique_ptr<Record> record = std::move(records_[index]);
        records_.erase(records_.begin() + index);
        if (record->shelf >= 0) --shelfCounts_[record->shelf];
        return record;
    }

    // Removes every record for which test(record) holds in one pass; the
    // number removed.
    template <class Test>
    int removeIf(Test test) {
        const auto kept = std::stable_partition(records_.begin(), records_.end(),
                                                [&](const std::unique_ptr<Record>& r) { return !test(static_cast<const Record&>(*r)); });
        const int removed = static_cast<int>(records_.end() - kept);
        for (auto it = kept; it != records_.end(); ++it)
            if ((*it)->shelf >= 0) --shelfCounts_[(*it)->shelf];
        records_.erase(kept, records_.end());
        return removed;
    }

    // Records on shelf `shelf`, 0 for one out of range.
    int shelfCount(int shelf) const { return shelf >= 0 && shelf < kMaxShelves ? shelfCounts_[shelf] : 0; }
    // No new record goes on this shelf (its file is damaged and kept as it is).
    void closeShelf(int shelf) {
        if (shelf >= 0 && shelf < kMaxShelves) shelfClosed_[shelf] = true;
    }
    bool shelfClosed(int shelf) const { return shelf >= 0 && shelf < kMaxShelves && shelfClosed_[shelf]; }

    // The first record in collection order for which test(record) holds.
    template <class Test>
    const Record* firstThat(Test test) const {
        for (const auto& record : records_)
            if (test(static_cast<const Record&>(*record))) return record.get();
        return nullptr;
    }
    template <class Test>
    Record* firstThat(Test test) {
        for (auto& record : records_)
            if (test(static_cast<const Record&>(*record))) return record.get();
        return nullptr;
    }

    // The main file's content: header, the records of shelf 0, then the
    // Duplicates byte, always 0.
    void store(ObjectStream& stream) const override { storeShelf(stream, 0); }

    // One shelf's file content. A continuation's Limit is its own count.
    void storeShelf(ObjectStream& stream, int shelf) const {
        const int n = shelfCount(shelf);
        CollectionHeader header = capacity_.header(n);
        if (shelf > 0) header.limit = static_cast<int16_t>(n);
        stream.writeCollectionHeader(header);
        for (const auto& record : records_)
            if (record->shelf == shelf) stream.writeObject(record.get());
        stream.writeBoolean(false);
    }

protected:
    // Reads what follows the collection's TypeTag. On damage (a bad header,
    // an absent or foreign item, keys not strictly ascending) the stream
    // gets GetError and the result holds only the records before it.
    template <class Derived>
    static std::unique_ptr<Derived> loadAs(ObjectStream& stream, uint16_t ownTag, int defaultDelta) {
        const CollectionHeader header = stream.readCollectionHeader(ownTag);
        const CollectionCapacity capacity = CollectionCapacity::fromHeader(header, defaultDelta);
        auto collection = std::make_unique<Derived>(capacity.limit(), capacity.delta());
        auto& records = collection->records_;
        // Storage grows with what is actually read: a stored Count alone must
        // not reserve memory, or nested lists in a hostile file multiply it.
        for (int i = 0; i < header.count && stream.ok(); ++i) {
            std::unique_ptr<Streamable> item = stream.readObject();
            if (!stream.ok()) break;
            auto* record = dynamic_cast<Record*>(item.get());
            if (record == nullptr) {
                stream.setError(StreamStatus::GetError, item ? stream.tagOf(*item) : 0);
                break;
            }
            if (!records.empty() && Compare(*records.back(), *record) >= 0) {
                stream.setError(StreamStatus::GetError, ownTag);
                break;
            }
            item.release();
            record->shelf = 0;
            records.emplace_back(record);
            ++collection->shelfCounts_[0];
        }
        // Equal keys are never allowed, whatever the stored Duplicates byte says.
        stream.readBoolean();
        return collection;
    }

private:
    int lowerBound(const Record& probe) const {
        auto it =
            std::lower_bound(records_.begin(), records_.end(), probe,
                             [](const std::unique_ptr<Record>& r, const Record& p) { return Compare(*r, p) < 0; });
        return static_cast<int>(it - records_.begin());
    }

    bool shelfHasRoom(int shelf) const {
        return shelf < kMaxShelves && !shelfClosed_[shelf] && shelfCounts_[shelf] < kMaxCollectionSize;
    }
    int shelfWithRoom() const {
        const int shelves = (capacity_.maxCount() + kMaxCollectionSize - 1) / kMaxCollectionSize;
        for (int s = 0; s < std::min(shelves, kMaxShelves); ++s)
            if (shelfHasRoom(s)) return s;
        return -1;
    }

    CollectionCapacity capacity_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<int> shelfCounts_;   // records per shelf
    std::vector<bool> shelfClosed_;  // shelves that take no new record
};

// Every disc the player has read, by disc key (TypeTag 1005).
class DiscCollection final : public SortedCollection<DiscRecord, compareDiscs> {
public:
    static constexpr int kInitialLimit = 200;
    static constexpr int kDelta = 10;

    explicit DiscCollection(int limit = kInitialLimit, int delta = kDelta, int maxCount = kMaxCollectionSize)
        : SortedCollection(limit, delta, maxCount) {}

    int indexOfKey(std::string_view discKey) const;
    const DiscRecord* find(std::string_view discKey) const;

    static std::unique_ptr<DiscCollection> load(ObjectStream& stream);
};

// Every stored track of every disc, by (disc key, track number) (TypeTag 1006).
class TrackCollection final : public SortedCollection<TrackRecord, compareTracks> {
public:
    static constexpr int kInitialLimit = 100;
    static constexpr int kDelta = 15;

    explicit TrackCollection(int limit = kInitialLimit, int delta = kDelta, int maxCount = kMaxCollectionSize)
        : SortedCollection(limit, delta, maxCount) {}

    int indexOfKey(std::string_view discKey, int16_t number) const;
    const TrackRecord* find(std::string_view discKey, int16_t number) const;

    static std::unique_ptr<TrackCollection> load(ObjectStream& stream);
};

// Registers ObjectCollection (50) and the database types (1003-1006). Later
// calls on the same registry do nothing. Song types register themselves.
void registerDatabaseTypes(StreamRegistry& registry = StreamRegistry::global());

// One file's content: a DiscCollection (or TrackCollection) object or an
// absent one. Any other object sets GetError. Test status() afterwards: a
// collection read from a stream in error is incomplete.
std::unique_ptr<DiscCollection> readDiscCollection(ObjectStream& stream);
std::unique_ptr<TrackCollection> readTrackCollection(ObjectStream& stream);
// Writes the collection as one object; null writes an absent object (00 00).
void writeDiscCollection(ObjectStream& stream, const DiscCollection* discs);
void writeTrackCollection(ObjectStream& stream, const TrackCollection* tracks);
// One shelf of a collection as a whole file's content (shelf 0 as above).
void writeDiscShelf(ObjectStream& stream, const DiscCollection& discs, int shelf);
void writeTrackShelf(ObjectStream& stream, const TrackCollection& tracks, int shelf);

}  // namespace karvo
