#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/object_stream.h"

namespace karvo {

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
template <class Record, int (*Compare)(const Record&, const Record&)>
class SortedCollection : public Streamable {
public:
    SortedCollection(int limit, int delta) : capacity_(limit, delta) {}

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
    bool insert(std::unique_ptr<Record>& record) {
        if (!record) return false;
        const int i = lowerBound(*record);
        if (i < count() && Compare(*records_[i], *record) == 0) return false;
        if (!capacity_.grow(count())) return false;
        records_.insert(records_.begin() + i, std::move(record));
        return true;
    }

    // Takes the record out; the ones after it move up. Null for a bad index.
    std::unique_ptr<Record> removeAt(int index) {
        if (index < 0 || index >= count()) return nullptr;
        std::unique_ptr<Record> record = std::move(records_[index]);
        records_.erase(records_.begin() + index);
        return record;
    }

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

    // Header, records, then the Duplicates byte, always 0.
    void store(ObjectStream& stream) const override {
        stream.writeCollectionHeader(capacity_.header(count()));
        for (const auto& record : records_) stream.writeObject(record.get());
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
            records.emplace_back(record);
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

    CollectionCapacity capacity_;
    std::vector<std::unique_ptr<Record>> records_;
};

// Every disc the player has read, by disc key (TypeTag 1005).
class DiscCollection final : public SortedCollection<DiscRecord, compareDiscs> {
public:
    static constexpr int kInitialLimit = 200;
    static constexpr int kDelta = 10;

    explicit DiscCollection(int limit = kInitialLimit, int delta = kDelta) : SortedCollection(limit, delta) {}

    int indexOfKey(std::string_view discKey) const;
    const DiscRecord* find(std::string_view discKey) const;

    static std::unique_ptr<DiscCollection> load(ObjectStream& stream);
};

// Every stored track of every disc, by (disc key, track number) (TypeTag 1006).
class TrackCollection final : public SortedCollection<TrackRecord, compareTracks> {
public:
    static constexpr int kInitialLimit = 100;
    static constexpr int kDelta = 15;

    explicit TrackCollection(int limit = kInitialLimit, int delta = kDelta) : SortedCollection(limit, delta) {}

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

}  // namespace karvo
