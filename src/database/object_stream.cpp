/*
 * Stores and loads typed objects as a byte stream with the low byte of each number first. An
 * object is a two-byte tag followed by its own data; the registry maps the tag to a loader when
 * reading and the type to a tag when writing. The first error sticks to the stream and turns later
 * reads into zeros and later writes into nothing, so callers may run a series of calls and check
 * the status once. Collections put a header with count, limit and growth step before their
 * objects.
 */
#include "database/object_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace karvo {

namespace {

// Our files nest at most a collection of records; a deeper nesting is a
// damaged or hostile file and would otherwise recurse without bound.
constexpr int kMaxObjectDepth = 8;

// Room for 20 bytes of text and a terminating zero.
constexpr size_t kShortTextBytes = 21;
// The largest length that fits the two-byte prefix of a text.
constexpr size_t kMaxStreamString = 0xFFFF;

// A wrong registration is a fault in the program and not in a file, so it ends the process instead
// of setting a stream status.
[[noreturn]] void registrationFault(const char* what, uint16_t tag) {
    std::fprintf(stderr, "stream registry: %s (TypeTag %u)\n", what, static_cast<unsigned>(tag));
    std::abort();
}

}  // namespace

const char* streamStatusName(StreamStatus status) {
    switch (status) {
        case StreamStatus::Ok:
            return "StreamOk";
        case StreamStatus::AccessError:
            return "StreamAccessError";
        case StreamStatus::OpenError:
            return "StreamOpenError";
        case StreamStatus::ReadError:
            return "StreamReadError";
        case StreamStatus::WriteError:
            return "StreamWriteError";
        case StreamStatus::GetError:
            return "StreamGetError";
        case StreamStatus::PutError:
            return "StreamPutError";
    }
    return "StreamUnknownError";
}

// Fills both maps together. Each tag and each type may appear once, otherwise a stored tag could
// not be traced back to a single type.
void StreamRegistry::add(uint16_t tag, std::type_index type, StreamLoader load, bool writable) {
    if (tag == 0) registrationFault("TypeTag 0 is reserved for absent objects", tag);
    if (load == nullptr) registrationFault("no loader", tag);
    if (byTag_.count(tag) != 0) registrationFault("TypeTag registered twice", tag);
    if (byType_.count(type) != 0) registrationFault("type registered twice", tag);
    byTag_[tag] = Entry{tag, load, writable};
    byType_.emplace(type, tag);
}

const StreamRegistry::Entry* StreamRegistry::find(uint16_t tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : &it->second;
}

// Goes from type to tag and then through the other overload, so the entry itself is held in one
// place.
const StreamRegistry::Entry* StreamRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : find(it->second);
}

StreamRegistry& StreamRegistry::global() {
    // Created on first use, so registrations that run during static initialization find it ready
    // whatever their order.
    static StreamRegistry registry;
    return registry;
}

// Keeps the first error, since later ones are mostly its consequences. Passing Ok changes nothing,
// so this cannot be used to clear an error.
void ObjectStream::setError(StreamStatus status, uint16_t detail) {
    if (status_ != StreamStatus::Ok || status == StreamStatus::Ok) return;
    status_ = status;
    detail_ = detail;
}

void ObjectStream::readBytes(void* dst, size_t count) {
    if (count == 0) return;
    if (!ok()) {
        // The integer readers pass uninitialized buffers; zeros give them a defined result after
        // an earlier error.
        std::memset(dst, 0, count);
        return;
    }
    readRaw(dst, count);
}

void ObjectStream::writeBytes(const void* src, size_t count) {
    if (count == 0 || !ok()) return;
    writeRaw(src, count);
}

int16_t ObjectStream::readInteger() { return static_cast<int16_t>(readWord()); }

// The bytes 0x34 0x12 give 0x1234, whatever the byte order of the machine.
uint16_t ObjectStream::readWord() {
    uint8_t b[2];
    readBytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t ObjectStream::readLongint() {
    uint8_t b[4];
    readBytes(b, 4);
    // Each byte is widened to 32 unsigned bits first; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                                (uint32_t{b[3]} << 24));
}

uint8_t ObjectStream::readByte() {
    uint8_t b = 0;
    readBytes(&b, 1);
    return b;
}

bool ObjectStream::readBoolean() { return readByte() != 0; }

void ObjectStream::writeInteger(int16_t value) { writeWord(static_cast<uint16_t>(value)); }

void ObjectStream::writeWord(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    writeBytes(b, 2);
}

void ObjectStream::writeLongint(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    writeBytes(b, 4);
}

void ObjectStream::writeByte(uint8_t value) { writeBytes(&value, 1); }

void ObjectStream::writeBoolean(bool value) { writeByte(value ? 1 : 0); }

// Reads a two-byte length and that many bytes, and ends the text at the first zero byte. An empty
// result can mean an empty text or an error, which only the status tells apart.
std::string ObjectStream::readText() {
    const uint16_t length = readWord();
    if (length == 0 || !ok()) return {};
    std::string text(length, '\0');
    readBytes(text.data(), length);
    if (!ok()) return {};
    // A stored length of 5 with the bytes "AB", zero, "CD" gives "AB".
    text.resize(std::strlen(text.c_str()));
    return text;
}

void ObjectStream::writeText(std::string_view text) {
    // Cut before the length is written; otherwise the cast would drop the high bits and the prefix
    // would not match the bytes that follow.
    text = utf8Prefix(text, kMaxStreamString);
    writeWord(static_cast<uint16_t>(text.size()));
    writeBytes(text.data(), text.size());
}

std::string ObjectStream::readShortText() {
    char field[kShortTextBytes] = {};
    readBytes(field, kShortTextBytes);
    // Stops after 20 bytes even when the field has no terminating zero.
    return std::string(field, strnlen(field, kShortTextBytes - 1));
}

void ObjectStream::writeShortText(std::string_view text) {
    // Zeroed first, because the whole field is written whatever the length of the text, and unused
    // bytes must not carry leftover memory into the file.
    char field[kShortTextBytes] = {};
    copyBounded(field, text);
    writeBytes(field, kShortTextBytes);
}

// Looks up the dynamic type of the object and returns 0 when it is not registered.
uint16_t ObjectStream::tagOf(const Streamable& object) const {
    const StreamRegistry::Entry* entry = registry_->find(std::type_index(typeid(object)));
    return entry ? entry->tag : 0;
}

// Null stands for a stored absent object as well as for an error, so callers must check the
// status. After an earlier error the tag reads as 0 and null comes back without a loader being
// run.
std::unique_ptr<Streamable> ObjectStream::readObject() {
    const uint16_t tag = readWord();
    if (tag == 0) return nullptr;
    const StreamRegistry::Entry* entry = registry_->find(tag);
    if (entry == nullptr || depth_ >= kMaxObjectDepth) {
        setError(StreamStatus::GetError, tag);
        return nullptr;
    }
    // Counts the loaders now running, as a collection's loader calls readObject again. Eight may
    // be nested; a ninth is refused.
    ++depth_;
    std::unique_ptr<Streamable> object = entry->load(*this);
    --depth_;
    return object;
}

void ObjectStream::writeObject(const Streamable* object) {
    if (object == nullptr) {
        writeWord(0);
        return;
    }
    const std::type_index type(typeid(*object));
    const StreamRegistry::Entry* entry = registry_->find(type);
    if (entry == nullptr || !entry->writable) {
        // Set before anything is written, so no tag is left without its data. The type has no
        // usable tag, so the low 16 bits of its hash serve as the detail.
        setError(StreamStatus::PutError, static_cast<uint16_t>(type.hash_code()));
        return;
    }
    writeWord(entry->tag);
    object->store(*this);
}

CollectionHeader ObjectStream::readCollectionHeader(uint16_t ownTag) {
    uint8_t b[6];
    readBytes(b, sizeof b);
    auto integer = [&](int i) { return static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8)); };
    CollectionHeader header{integer(0), integer(1), integer(2)};
    if (header.count < 0 || header.count > kMaxCollectionSize) {
        setError(StreamStatus::GetError, ownTag);
        // With the count at 0, a caller that loops over it reads no items from a damaged header.
        header.count = 0;
    }
    return header;
}

void ObjectStream::writeCollectionHeader(const CollectionHeader& header) {
    writeInteger(header.count);
    writeInteger(header.limit);
    writeInteger(header.delta);
}

// A header with count 12, limit 5 and delta 0 and a default step of 10 gives a limit of 12 and a
// step of 10.
CollectionCapacity CollectionCapacity::fromHeader(const CollectionHeader& header, int defaultDelta) {
    const int limit = std::min<int>(std::max<int>(header.limit, header.count), kMaxCollectionSize);
    return CollectionCapacity(limit, header.delta > 0 ? header.delta : defaultDelta);
}

// Makes room for one more item when `count` are held. With limit 10 and step 10, a count of 10
// raises the limit to 20. False means the maximum is reached, and the limit stays as it was.
bool CollectionCapacity::grow(int count) {
    if (count < limit_) return true;
    const int grown = std::min(limit_ + std::max(delta_, 1), max_);
    if (grown <= count) return false;
    limit_ = grown;
    return true;
}

CollectionHeader CollectionCapacity::header(int count) const {
    return CollectionHeader{static_cast<int16_t>(count),
                            static_cast<int16_t>(std::min(std::max(limit_, count), kMaxCollectionSize)),
                            static_cast<int16_t>(delta_)};
}

// Takes the object only on success; after false it is still in `item` and belongs to the caller.
bool ObjectCollection::append(std::unique_ptr<Streamable>& item) {
    if (!item || !capacity_.grow(count())) return false;
    items_.push_back(std::move(item));
    return true;
}

// Hands ownership to the caller and closes the gap, so the items behind it move down by one index.
// A bad index gives null.
std::unique_ptr<Streamable> ObjectCollection::removeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    std::unique_ptr<Streamable> item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return item;
}

void ObjectCollection::store(ObjectStream& stream) const {
    stream.writeCollectionHeader(capacity_.header(count()));
    for (const auto& item : items_) stream.writeObject(item.get());
}

// After an error the collection holds just the items read so far, so the caller must check the
// stream before using it.
std::unique_ptr<ObjectCollection> ObjectCollection::load(ObjectStream& stream) {
    // A new list grows by 10; the same step replaces a stored one that could not grow.
    constexpr int kDefaultDelta = 10;
    const CollectionHeader header = stream.readCollectionHeader(kObjectCollectionTag);
    const CollectionCapacity capacity = CollectionCapacity::fromHeader(header, kDefaultDelta);
    auto collection = std::make_unique<ObjectCollection>(capacity.limit(), capacity.delta());
    for (int i = 0; i < header.count && stream.ok(); ++i) {
        std::unique_ptr<Streamable> item = stream.readObject();
        if (!stream.ok()) break;
        // Only an empty slot could be written as absent; our lists have none.
        if (!item) {
            stream.setError(StreamStatus::GetError, 0);
            break;
        }
        // Added directly without append, as fromHeader has already made the limit at least as
        // large as the count.
        collection->items_.push_back(std::move(item));
    }
    return collection;
}

}  // namespace karvo
