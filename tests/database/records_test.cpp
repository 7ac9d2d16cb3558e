/*
 * Checks the disc and track records and the sorted collections that hold them, down to the stored
 * bytes. Fixed byte strings pin the layout, round trips show that reading and writing again
 * changes nothing, and further tests cover key order, refused inserts and growth up to the size
 * limit. The reader tests feed in damaged headers, bad items and files cut at each length. They
 * expect an error status together with whatever records were read before the damage.
 */
#include "database/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/stream_test_util.h"

namespace karvo {
namespace {

using test::Bytes;
using test::bytesOf;
using test::hex;
using test::ReadStream;
using test::textBytes;
using test::written;
using test::operator+;

// Returns a pointer the caller has to keep in a variable, because insert() takes it by reference
// and leaves it filled if it refuses the record.
std::unique_ptr<DiscRecord> disc(std::string key, std::string artist = "") {
    auto r = std::make_unique<DiscRecord>();
    r->discKey = std::move(key);
    r->artist = std::move(artist);
    return r;
}

std::unique_ptr<TrackRecord> track(std::string key, int16_t number, std::string name = "") {
    auto r = std::make_unique<TrackRecord>();
    r->discKey = std::move(key);
    r->number = number;
    r->name = std::move(name);
    return r;
}

// Lists the keys in stored order, so comparing the result checks the sorting as well. The number
// is added for tracks only; if constexpr keeps that branch from being compiled for discs.
template <class Collection>
std::vector<std::string> keysOf(const Collection& c) {
    std::vector<std::string> keys;
    for (int i = 0; i < c.count(); ++i) {
        if constexpr (std::is_same_v<Collection, TrackCollection>)
            keys.push_back(c.at(i).discKey + "/" + std::to_string(c.at(i).number));
        else
            keys.push_back(c.at(i).discKey);
    }
    return keys;
}

// 245198301, "None", "A", title absent, "0102", no program, shuffle and repeat.
const Bytes kDiscRecordBytes = bytesOf({0xEC, 0x03}) + textBytes("245198301") + textBytes("None") + textBytes("A") +
                               bytesOf({0, 0}) + textBytes("0102") + bytesOf({0, 0}) + bytesOf({1, 0, 1});
// Track 10 of 245, "Intro", "No File", not selected.
const Bytes kTrackRecordBytes =
    bytesOf({0xEB, 0x03, 0x0A, 0x00}) + textBytes("245") + textBytes("Intro") + textBytes("No File") + bytesOf({0});

TEST(RecordFixtures, DiscAndTrackRecordBytes) {
    DiscRecord d;
    d.discKey = "245198301";
    d.lastPosition = "None";
    d.artist = "A";
    d.playList = "0102";
    d.shuffle = true;
    d.repeat = true;
    // The record starts with tag 1004 (EC 03). Of the three closing flag bytes the middle one is
    // program, the only flag left off here. The title was never set and is stored as a text of
    // length 0.
    EXPECT_EQ(hex(written([&](ObjectStream& s) { s.writeObject(&d); })), hex(kDiscRecordBytes));

    TrackRecord t;
    t.number = 10;
    t.discKey = "245";
    t.name = "Intro";
    t.file = "No File";
    t.play = false;
    EXPECT_EQ(hex(written([&](ObjectStream& s) { s.writeObject(&t); })), hex(kTrackRecordBytes));

    // Both records lie back to back in one stream, so the track can only be read correctly if the
    // disc read stops at exactly its last byte.
    ReadStream r(kDiscRecordBytes + kTrackRecordBytes);
    auto d2 = r.stream.readObjectAs<DiscRecord>();
    auto t2 = r.stream.readObjectAs<TrackRecord>();
    ASSERT_TRUE(d2 && t2);
    EXPECT_EQ(d2->discKey, "245198301");
    EXPECT_EQ(d2->lastPosition, "None");
    EXPECT_EQ(d2->artist, "A");
    EXPECT_EQ(d2->title, "");
    EXPECT_EQ(d2->playList, "0102");
    EXPECT_EQ(d2->prgList, "");
    EXPECT_TRUE(d2->shuffle);
    EXPECT_FALSE(d2->program);
    EXPECT_TRUE(d2->repeat);
    EXPECT_EQ(t2->number, 10);
    EXPECT_EQ(t2->discKey, "245");
    EXPECT_EQ(t2->name, "Intro");
    EXPECT_EQ(t2->file, "No File");
    EXPECT_FALSE(t2->play);
    EXPECT_TRUE(r.stream.ok());
}

TEST(RecordFixtures, CollectionBytes) {
    DiscCollection discs;
    auto d = disc("245198301");
    d->lastPosition = "None";
    d->artist = "A";
    d->playList = "0102";
    d->shuffle = d->repeat = true;
    ASSERT_TRUE(discs.insert(d));
    TrackCollection tracks;
    // Tag, Count 1, Limit 200, Delta 10, the record, Duplicates 0.
    EXPECT_EQ(hex(written([&](ObjectStream& s) { writeDiscCollection(s, &discs); })),
              hex(bytesOf({0xED, 0x03, 1, 0, 200, 0, 10, 0}) + kDiscRecordBytes + bytesOf({0})));
    // An empty collection still writes its full frame: tag 1006, Count 0, Limit 100, Delta 15 and
    // the Duplicates byte.
    EXPECT_EQ(hex(written([&](ObjectStream& s) { writeTrackCollection(s, &tracks); })), "EE 03 00 00 64 00 0F 00 00");
    // A missing collection is written like an absent object, which a reader can tell from an empty
    // one.
    EXPECT_EQ(hex(written([&](ObjectStream& s) { writeDiscCollection(s, nullptr); })), "00 00");
}

TEST(RecordCollections, RoundTripKeepsBytes) {
    DiscCollection discs;
    TrackCollection tracks;
    // The keys are deliberately not in sorted order; insert() puts them in place.
    for (const char* key : {"245198301", "1000", "59", "1011021031041051"}) {
        auto d = disc(key, std::string("Artist ") + key);
        d->title = "Caf\xC3\xA9";
        d->prgList = "SI03";
        d->program = true;
        ASSERT_TRUE(discs.insert(d));
        for (int16_t n = 1; n <= 12; ++n) {
            auto t = track(key, n, "Track");
            ASSERT_TRUE(tracks.insert(t));
        }
    }
    // Two collections follow each other with nothing between them, so they must be read in the
    // same order.
    const Bytes first = written([&](ObjectStream& s) {
        writeDiscCollection(s, &discs);
        writeTrackCollection(s, &tracks);
    });
    ReadStream r(first);
    auto discs2 = readDiscCollection(r.stream);
    auto tracks2 = readTrackCollection(r.stream);
    ASSERT_TRUE(r.stream.ok()) << streamStatusName(r.stream.status());
    ASSERT_TRUE(discs2 && tracks2);
    EXPECT_EQ(keysOf(*discs2), keysOf(discs));
    // Four discs with 12 tracks each.
    EXPECT_EQ(tracks2->count(), 48);
    EXPECT_EQ(discs2->find("1000")->title, "Caf\xC3\xA9");
    // Writing the loaded collections again also compares what the checks above leave out, such as
    // limits, deltas and flags.
    const Bytes second = written([&](ObjectStream& s) {
        writeDiscCollection(s, discs2.get());
        writeTrackCollection(s, tracks2.get());
    });
    EXPECT_EQ(hex(second), hex(first));
}

TEST(RecordCollections, KeysCompareAsBytesAndTrackNumbersAsIntegers) {
    DiscCollection discs;
    for (const char* key : {"245", "1000", "24", "", "2450", "z", "\xC3\xA9"}) {
        auto d = disc(key);
        ASSERT_TRUE(discs.insert(d)) << key;
    }
    // "1000" comes before "24" because 1 is less than 2 as a character, and "24" before "245"
    // because it is a prefix. The key starting with byte C3 comes last, so bytes must compare as
    // unsigned; as signed values they would put it before "1000".
    EXPECT_EQ(keysOf(discs), (std::vector<std::string>{"", "1000", "24", "245", "2450", "z", "\xC3\xA9"}));

    TrackCollection tracks;
    for (auto [key, n] : std::vector<std::pair<const char*, int16_t>>{
             {"245", 10}, {"245", 2}, {"245", -1}, {"1000", 50}, {"245", 32767}}) {
        auto t = track(key, n);
        ASSERT_TRUE(tracks.insert(t));
    }
    // Numbers compare with their sign, so -1 comes first and 2 comes before 10, which a comparison
    // as text would turn round.
    EXPECT_EQ(keysOf(tracks), (std::vector<std::string>{"1000/50", "245/-1", "245/2", "245/10", "245/32767"}));

    // The search relies on the same order as insert(), so each stored key must be found at its own
    // place.
    for (int i = 0; i < discs.count(); ++i) EXPECT_EQ(discs.indexOfKey(discs.at(i).discKey), i);
    EXPECT_EQ(discs.indexOfKey("2451"), -1);
    EXPECT_EQ(tracks.indexOfKey("245", 10), 3);
    EXPECT_EQ(tracks.indexOfKey("245", 3), -1);
    // Key "245" has a track 2, but a key that is only the beginning of it must not match.
    EXPECT_EQ(tracks.indexOfKey("24", 2), -1);
    EXPECT_EQ(DiscCollection().indexOfKey(""), -1);
}

TEST(RecordCollections, InsertRemoveFirstThat) {
    DiscCollection discs;
    for (const char* key : {"1", "2", "3"}) {
        auto d = disc(key, std::string("artist ") + key);
        ASSERT_TRUE(discs.insert(d));
    }
    auto again = disc("2", "someone else");
    // An equal key is refused without touching the stored record, which still has its old artist
    // below.
    EXPECT_FALSE(discs.insert(again));
    ASSERT_NE(again, nullptr) << "a refused record stays with the caller";
    EXPECT_EQ(again->artist, "someone else");
    EXPECT_EQ(discs.count(), 3);
    EXPECT_EQ(discs.find("2")->artist, "artist 2");

    // Records 2 and 3 both match; the search runs in key order and stops at the first.
    const DiscRecord* hit = discs.firstThat([](const DiscRecord& r) { return r.artist.back() >= '2'; });
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->discKey, "2");
    EXPECT_EQ(discs.firstThat([](const DiscRecord& r) { return r.artist.empty(); }), nullptr);

    // Removing hands the record over to the caller and moves the later ones down, so "3" is at
    // index 1 afterwards.
    auto removed = discs.removeAt(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->discKey, "2");
    EXPECT_EQ(keysOf(discs), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(discs.indexOfKey("3"), 1);
    // Two records are left, so index 2 is just past the end. An index out of range gives null on
    // either side and changes nothing.
    EXPECT_EQ(discs.removeAt(2), nullptr);
    EXPECT_EQ(discs.removeAt(-1), nullptr);
}

TEST(RecordCollections, GrowsByDeltaUpToTheCap) {
    DiscCollection discs;
    // The limit starts at 200, so the 201st record makes it grow by one delta to 210. Starting the
    // keys at 100000 gives them all the same length.
    for (int i = 0; i < 201; ++i) {
        auto d = disc(std::to_string(100000 + i));
        ASSERT_TRUE(discs.insert(d));
    }
    EXPECT_EQ(discs.capacity().limit(), 210);
    const Bytes bytes = written([&](ObjectStream& s) { writeDiscCollection(s, &discs); });
    // Count 201 is C9 00 and the grown limit 210 is D2 00, so the file keeps the limit reached and
    // not the starting one.
    EXPECT_EQ(hex(Bytes(bytes.begin(), bytes.begin() + 8)), "ED 03 C9 00 D2 00 0A 00");

    TrackCollection tracks;
    // From 100 in steps of 15 the limit reaches 16375. The next step would give 16390 and is cut
    // to the cap of 16380.
    for (int i = 0; i < kMaxCollectionSize; ++i) {
        auto t = track("245", static_cast<int16_t>(i));
        ASSERT_TRUE(tracks.insert(t)) << i;
    }
    EXPECT_EQ(tracks.capacity().limit(), kMaxCollectionSize);
    // Number -5 is not in the collection yet, so the refusal can only come from the full
    // collection and not from an equal key.
    auto oneMore = track("245", -5);
    EXPECT_FALSE(tracks.insert(oneMore)) << "a full collection refuses, it does not grow past the cap";
    EXPECT_NE(oneMore, nullptr);
}

// Builds the 8 bytes before the records, low byte first, so tag 1005 becomes ED 03 and a count of
// -1 becomes FF FF. The tag's high byte is not masked, so the tag must lie between 0 and 65535.
Bytes header(int tag, int count, int limit, int delta) {
    return bytesOf({tag & 0xFF, tag >> 8, count & 0xFF, (count >> 8) & 0xFF, limit & 0xFF, (limit >> 8) & 0xFF,
                    delta & 0xFF, (delta >> 8) & 0xFF});
}
// A disc record with nothing but its key: the 10 zero bytes are the five other texts, each of
// length 0, followed by the three flags.
Bytes discBytes(const std::string& key) {
    return bytesOf({0xEC, 0x03}) + textBytes(key) + Bytes(10, 0) + bytesOf({0, 0, 0});
}

TEST(RecordCollectionReader, HeadersAndDamage) {
    struct Case {
        const char* what;
        Bytes bytes;
        StreamStatus status;
        uint16_t detail;
        int count;  // -1: no collection
        int limit;
        int delta;
    };
    const Bytes one = discBytes("245");
    // A limit is raised to the count or cut to 16380, and a delta of 0 becomes 10; neither is an
    // error. A bad count or key order reports the collection's tag 1005, a bad item its own tag.
    // Records read before the damage stay: of two equal keys the first is kept, while a record cut
    // short is dropped. In the short header the half-present limit reads as 0, and the missing
    // delta reads as 0 and becomes 10.
    const Case cases[] = {
        {"absent", bytesOf({0, 0}), StreamStatus::Ok, 0, -1, 0, 0},
        {"empty file", {}, StreamStatus::ReadError, 0, -1, 0, 0},
        {"header cut short", bytesOf({0xED, 0x03, 0x01, 0x00, 0xC8}), StreamStatus::ReadError, 0, 0, 0, 10},
        {"limit below count", header(1005, 1, 0, 10) + one + bytesOf({0}), StreamStatus::Ok, 0, 1, 1, 10},
        {"limit above cap", header(1005, 1, 20000, 10) + one + bytesOf({0}), StreamStatus::Ok, 0, 1, 16380, 10},
        {"delta 0 grows by 10", header(1005, 1, 1, 0) + one + bytesOf({0}), StreamStatus::Ok, 0, 1, 1, 10},
        {"duplicates byte 1 ignored", header(1005, 1, 1, 10) + one + bytesOf({1}), StreamStatus::Ok, 0, 1, 1, 10},
        {"negative count", header(1005, -1, 10, 10), StreamStatus::GetError, 1005, 0, 10, 10},
        {"count above cap", header(1005, 16381, 16381, 10), StreamStatus::GetError, 1005, 0, 16380, 10},
        {"record cut short", header(1005, 1, 1, 10) + Bytes(one.begin(), one.end() - 2), StreamStatus::ReadError, 0, 0,
         1, 10},
        {"fewer records than count", header(1005, 2, 2, 10) + one, StreamStatus::ReadError, 0, 1, 2, 10},
        {"keys out of order", header(1005, 2, 2, 10) + discBytes("245") + discBytes("1000") + bytesOf({0}),
         StreamStatus::GetError, 1005, 1, 2, 10},
        {"equal keys", header(1005, 2, 2, 10) + one + one + bytesOf({0}), StreamStatus::GetError, 1005, 1, 2, 10},
        {"absent item", header(1005, 1, 1, 10) + bytesOf({0, 0, 0}), StreamStatus::GetError, 0, 0, 1, 10},
        {"track record in disc collection", header(1005, 1, 1, 10) + kTrackRecordBytes + bytesOf({0}),
         StreamStatus::GetError, 1003, 0, 1, 10},
        {"unknown item tag", header(1005, 1, 1, 10) + bytesOf({0xFF, 0xFF, 0}), StreamStatus::GetError, 0xFFFF, 0, 1,
         10},
        {"track collection in disc file", header(1006, 0, 100, 15) + bytesOf({0}), StreamStatus::GetError, 1006, -1, 0,
         0},
    };
    for (const auto& c : cases) {
        ReadStream r(c.bytes);
        auto discs = readDiscCollection(r.stream);
        // Compared by name so that a failure prints words instead of numbers.
        EXPECT_EQ(streamStatusName(r.stream.status()), std::string(streamStatusName(c.status))) << c.what;
        EXPECT_EQ(r.stream.statusDetail(), c.detail) << c.what;
        // Only an absent collection, an unreadable tag or a wrong one gives null. Once the tag
        // fits, the caller gets a collection even if the rest is damaged.
        if (c.count < 0) {
            EXPECT_EQ(discs, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(discs, nullptr) << c.what;
        EXPECT_EQ(discs->count(), c.count) << c.what;
        EXPECT_EQ(discs->capacity().limit(), c.limit) << c.what;
        EXPECT_EQ(discs->capacity().delta(), c.delta) << c.what;
    }
}

TEST(RecordCollectionReader, EveryCutOfAFileIsAnError) {
    DiscCollection discs;
    TrackCollection tracks;
    for (const char* key : {"1000", "245", "59"}) {
        auto d = disc(key, "Artist");
        ASSERT_TRUE(discs.insert(d));
        for (int16_t n : {2, 10}) {
            auto t = track(key, n, "Name");
            ASSERT_TRUE(tracks.insert(t));
        }
    }
    for (bool discFile : {true, false}) {
        const Bytes full = written([&](ObjectStream& s) {
            if (discFile)
                writeDiscCollection(s, &discs);
            else
                writeTrackCollection(s, &tracks);
        });
        // Runs from the empty file to the whole one, and only the whole one may read without
        // error. The cut one byte short leaves all records complete and lacks just the Duplicates
        // byte, so the reader has to read that byte even though its value is ignored.
        for (size_t n = 0; n <= full.size(); ++n) {
            // A buffer of 7 bytes makes many values straddle a refill, so the end of the data is
            // met in the middle of a value as well as between two.
            ReadStream r(Bytes(full.begin(), full.begin() + n), 7);
            // The returned collection is dropped, as only the status matters here.
            if (discFile)
                readDiscCollection(r.stream);
            else
                readTrackCollection(r.stream);
            EXPECT_EQ(r.stream.ok(), n == full.size()) << (discFile ? "disc" : "track") << " file cut at " << n;
        }
    }
}

}  // namespace
}  // namespace karvo
