#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace karvo {

// TypeTags of every persistent type. A TypeTag of 0 on the stream means an
// absent object.
constexpr uint16_t kObjectCollectionTag = 50;
constexpr uint16_t kLegacySyllableTag = 1000;  // read only
constexpr uint16_t kSyllableTag = 1001;
constexpr uint16_t kSyllableTextTag = 1002;
constexpr uint16_t kTrackRecordTag = 1003;
constexpr uint16_t kDiscRecordTag = 1004;
constexpr uint16_t kDiscCollectionTag = 1005;
constexpr uint16_t kTrackCollectionTag = 1006;

// Items a collection can hold: its Count is a signed 16-bit value and the
// capacity of a collection is capped here.
constexpr int kMaxCollectionSize = 16380;

// The error state of a stream. The first error sticks: later reads yield
// zeros and later writes are ignored.
enum class StreamStatus : int16_t {
    Ok = 0,            // no error so far; detail 0
    AccessError = -1,  // the system refused a read, write, seek or close; detail: errno
    OpenError = -2,    // the file could not be opened or created, or buffer size 0; detail: errno or 0
    ReadError = -3,    // a read met the end of the file; detail 0
    WriteError = -4,   // fewer bytes written than asked (disk full); detail 0
    GetError = -5,     // an unregistered TypeTag, or an object whose content cannot be right; detail: that TypeTag
    PutError = -6,     // an object of an unregistered or read-only type was to be written; detail: a type id
};

// "StreamOk", "StreamReadError", ...: for diagnostics.
const char* streamStatusName(StreamStatus status);

class ObjectStream;

// Base of every persistent object. store() writes the fields that follow the
// TypeTag, in the type's order.
class Streamable {
public:
    virtual ~Streamable() = default;
    virtual void store(ObjectStream& stream) const {}
};

// Builds a new object from the fields after its TypeTag. It may return a
// partly filled object when the stream went into error; callers test status.
using StreamLoader = std::unique_ptr<Streamable> (*)(ObjectStream& stream);

// TypeTag <-> type. Filled once at start-up, before the first file is read.
class StreamRegistry {
public:
    struct Entry {
        uint16_t tag = 0;
        StreamLoader load = nullptr;
        bool writable = true;  // false for types that are only ever read
    };

    // A tag of 0 or a tag or type registered twice is a programming error
    // and ends the program.
    void add(uint16_t tag, std::type_index type, StreamLoader load, bool writable = true);

    // T needs `static std::unique_ptr<T> load(ObjectStream&)`.
    template <class T>
    void add(uint16_t tag, bool writable = true) {
        add(
            tag, typeid(T), [](ObjectStream& s) -> std::unique_ptr<Streamable> { return T::load(s); }, writable);
    }

    const Entry* find(uint16_t tag) const;
    const Entry* find(std::type_index type) const;

    // The registry streams use unless given another one.
    static StreamRegistry& global();

private:
    std::unordered_map<uint16_t, Entry> byTag_;
    std::unordered_map<std::type_index, uint16_t> byType_;
};

// Header of every collection on the stream: three Integers.
struct CollectionHeader {
    int16_t count = 0;  // items that follow
    int16_t limit = 0;  // capacity when written (>= count)
    int16_t delta = 0;  // growth step when full
};

// A stream of typed objects over some byte store. Multi-byte values are
// little-endian. Not thread-safe; one user at a time.
class ObjectStream {
public:
    virtual ~ObjectStream() = default;

    StreamStatus status() const { return status_; }
    uint16_t statusDetail() const { return detail_; }
    bool ok() const { return status_ == StreamStatus::Ok; }
    // Records an error unless one is already recorded.
    void setError(StreamStatus status, uint16_t detail);

    // Raw bytes. In error a read fills `dst` with zeros.
    void readBytes(void* dst, size_t count);
    void writeBytes(const void* src, size_t count);

    int16_t readInteger();
    uint16_t readWord();
    int32_t readLongint();
    uint8_t readByte();
    bool readBoolean();  // any non-zero byte is true
    void writeInteger(int16_t value);
    void writeWord(uint16_t value);
    void writeLongint(int32_t value);
    void writeByte(uint8_t value);
    void writeBoolean(bool value);  // written as 1 or 0

    // StreamString: a Word length, then the bytes. Empty and absent are the
    // same: length 0. A text read is cut at a zero byte, as a zero-terminated
    // text would be; texts longer than 65535 bytes are cut when written.
    std::string readText();
    void writeText(std::string_view text);

    // 21 bytes: at most 20 characters and a zero; bytes after the zero unused.
    std::string readShortText();
    void writeShortText(std::string_view text);

    // An object: Word TypeTag, then its fields. Null = absent (TypeTag 0).
    // An unknown TypeTag sets GetError and consumes nothing more.
    std::unique_ptr<Streamable> readObject();
    // Writes TypeTag 0 for null; an unregistered or read-only type sets
    // PutError and writes nothing.
    void writeObject(const Streamable* object);

    // Reads one object that must be a T or absent; any other type sets
    // GetError (detail: its TypeTag) and yields null.
    template <class T>
    std::unique_ptr<T> readObjectAs() {
        std::unique_ptr<Streamable> object = readObject();
        if (!object) return nullptr;
        if (auto* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        setError(StreamStatus::GetError, tagOf(*object));
        return nullptr;
    }

    // Reads Count, Limit and Delta in one read. A Count below 0 or above
    // kMaxCollectionSize sets GetError with `ownTag` and yields a count of 0.
    CollectionHeader readCollectionHeader(uint16_t ownTag);
    void writeCollectionHeader(const CollectionHeader& header);

    // The TypeTag registered for the object's type, 0 when none.
    uint16_t tagOf(const Streamable& object) const;

    void setRegistry(const StreamRegistry* registry) { registry_ = registry; }
    const StreamRegistry& registry() const { return *registry_; }

protected:
    // The byte store. Called only while the stream is not in error; they
    // report failures through setError. A short read must zero-fill `dst`.
    virtual void readRaw(void* dst, size_t count) = 0;
    virtual void writeRaw(const void* src, size_t count) = 0;

private:
    const StreamRegistry* registry_ = &StreamRegistry::global();
    StreamStatus status_ = StreamStatus::Ok;
    uint16_t detail_ = 0;
    int depth_ = 0;  // objects being read inside each other
};

// The capacity of a collection as it grows: Limit and Delta as stored.
class CollectionCapacity {
public:
    // `maxCount` is how far the collection may grow in memory; a stored
    // header never says more than kMaxCollectionSize.
    CollectionCapacity(int limit, int delta, int maxCount = kMaxCollectionSize)
        : max_(std::max(maxCount, 1)),
          limit_(std::clamp(limit, 0, max_)),
          delta_(std::clamp(delta, 1, kMaxCollectionSize)) {}
    // From a stored header: the larger of Limit and Count, at most
    // kMaxCollectionSize; a Delta below 1 (which could never grow) becomes
    // `defaultDelta`.
    static CollectionCapacity fromHeader(const CollectionHeader& header, int defaultDelta);

    int limit() const { return limit_; }
    int delta() const { return delta_; }
    int maxCount() const { return max_; }
    // Makes room for one more item beyond `count`; false when the collection
    // is at its largest.
    bool grow(int count);
    // Makes the limit at least `count` (at most the largest).
    void reserveFor(int count) { limit_ = std::clamp(std::max(limit_, count), 0, max_); }
    // The stored header for `count` items; Limit never beyond kMaxCollectionSize.
    CollectionHeader header(int count) const;

private:
    int max_;
    int limit_;
    int delta_;
};

// ObjectCollection (TypeTag 50): an ordered list of objects of any
// registered type. It never holds an absent item.
class ObjectCollection : public Streamable {
public:
    ObjectCollection(int limit, int delta) : capacity_(limit, delta) {}

    int count() const { return static_cast<int>(items_.size()); }
    Streamable& at(int index) { return *items_[index]; }
    const Streamable& at(int index) const { return *items_[index]; }
    template <class T>
    T* itemAs(int index) const {
        return dynamic_cast<T*>(items_[index].get());
    }
    // False (and the item stays with the caller) when the collection is full
    // or the item is null.
    bool append(std::unique_ptr<Streamable>& item);
    template <class T>
    bool append(std::unique_ptr<T>& item) {
        std::unique_ptr<Streamable> owned(item.release());
        if (append(owned)) return true;
        item.reset(static_cast<T*>(owned.release()));
        return false;
    }
    std::unique_ptr<Streamable> removeAt(int index);
    const CollectionCapacity& capacity() const { return capacity_; }

    // Items must all be `T`; true when they are (an empty list passes).
    template <class T>
    bool allAre() const {
        for (const auto& item : items_)
            if (!dynamic_cast<const T*>(item.get())) return false;
        return true;
    }

    void store(ObjectStream& stream) const override;
    static std::unique_ptr<ObjectCollection> load(ObjectStream& stream);

private:
    CollectionCapacity capacity_;
    std::vector<std::unique_ptr<Streamable>> items_;
};

}  // namespace karvo
