/*
 * Feeds raw bytes to the database's readers and checks that what they accept survives being
 * written and read again. Collections, the settings record and its reals are compared as encoded
 * bytes, after one encoding has settled their form, because the input may spell the same content
 * differently. The look-up answer has no writer here, so only its result, its error text and its
 * releases are checked. Input that a reader refuses is a normal outcome and returns 0.
 */
#include "entry_points.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/buffered_file_stream.h"
#include "database/musicbrainz.h"
#include "database/online_names.h"
#include "database/real48.h"
#include "database/records.h"
#include "database/settings_record.h"

namespace karvo::fuzz {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Shared by both collections; the callers pass in the reader, the writer and the look-up by key.
// It reads the input, writes it to `again`, reads that back and writes it to `third`.
template <class Collection, class Read, class Write, class Find>
int collectionInput(const uint8_t* data, size_t size, Read read, Write write, Find find) {
    registerDatabaseTypes();
    std::vector<uint8_t> bytes(data, data + size);
    std::unique_ptr<Collection> collection;
    {
        BufferedFileStream stream(std::make_unique<MemoryFile>(bytes), kDatabaseBufferSize);
        collection = read(stream);
        if (!stream.ok()) return 0;
    }
    if (!collection) return 0;
    require(collection->count() <= kMaxCollectionSize);
    // Each record must be found at its own index, so two records with equal keys would abort here,
    // as would an order the look-up cannot follow.
    for (int i = 0; i < collection->count(); ++i) require(find(*collection, collection->at(i)) == i);
    std::vector<uint8_t> again;
    {
        BufferedFileStream out(std::make_unique<MemoryFile>(again), kDatabaseBufferSize);
        write(out, collection.get());
        // The stream is closed before ok() is asked, so an error during closing counts too.
        out.close();
        require(out.ok());
    }
    std::vector<uint8_t> third;
    {
        BufferedFileStream in(std::make_unique<MemoryFile>(again), kDatabaseBufferSize);
        std::unique_ptr<Collection> back = read(in);
        require(in.ok() && back && back->count() == collection->count());
        BufferedFileStream out(std::make_unique<MemoryFile>(third), kDatabaseBufferSize);
        write(out, back.get());
        out.close();
    }
    // The two written forms are compared, not the input with either of them.
    require(third == again);
    return 0;
}

}  // namespace

int discCollectionInput(const uint8_t* data, size_t size) {
    return collectionInput<DiscCollection>(
        data, size, [](ObjectStream& s) { return readDiscCollection(s); },
        [](ObjectStream& s, const DiscCollection* c) { writeDiscCollection(s, c); },
        [](const DiscCollection& c, const DiscRecord& r) { return c.indexOfKey(r.discKey); });
}

int trackCollectionInput(const uint8_t* data, size_t size) {
    // Tracks of one disc share its key, so the look-up needs the track number as well.
    return collectionInput<TrackCollection>(
        data, size, [](ObjectStream& s) { return readTrackCollection(s); },
        [](ObjectStream& s, const TrackCollection* c) { writeTrackCollection(s, c); },
        [](const TrackCollection& c, const TrackRecord& r) { return c.indexOfKey(r.discKey, r.number); });
}

int settingsRecordInput(const uint8_t* data, size_t size) {
    SettingsBytes bytes{};
    // At most one record's length is copied; a shorter input leaves the remaining bytes at the
    // zeros set above.
    std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    const SettingsRecord record = decodeSettingsRecord(bytes);
    const SettingsBytes once = encodeSettingsRecord(record);
    const SettingsBytes twice = encodeSettingsRecord(decodeSettingsRecord(once));
    require(once == twice);
    // Every stored real comes back as the same six bytes (0 in any form as zeros).
    for (size_t offset : {size_t{30}, size_t{36}}) {
        std::span<const uint8_t, 6> stored(bytes.data() + offset, 6);
        auto back = encodeReal48(decodeReal48(stored));
        require(back.has_value());
        // A first byte of 0 means the value zero whatever the other five bytes hold, so those
        // bytes need not come back.
        if (stored[0] != 0) require(std::memcmp(back->data(), stored.data(), 6) == 0);
    }
    // Past the record: eight bytes as a double for the real encoder.
    if (size >= kSettingsRecordSize + sizeof(double)) {
        double value;
        std::memcpy(&value, data + kSettingsRecordSize, sizeof value);
        // The encoder may refuse a double. One it accepts can lose precision, so the six-byte
        // forms are compared, not the doubles.
        if (auto real = encodeReal48(value)) require(encodeReal48(decodeReal48(*real)) == real);
    }
    return 0;
}

int discIdAnswerInput(const uint8_t* data, size_t size) {
    std::vector<OnlineRelease> releases;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = parseDiscIdAnswer(text, "Wn8eRBtfLDfM0qjYPdxrz.Zjs_U-", 3, releases, &error);
    require(ok ? error.empty() : !error.empty() && releases.empty());
    for (const OnlineRelease& r : releases) require(!releaseLine(r).empty());
    return 0;
}

}  // namespace karvo::fuzz
