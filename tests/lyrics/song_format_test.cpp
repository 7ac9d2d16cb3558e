/*
 * Pins the stored form of songs byte for byte. Songs built with appendSyllable are encoded and
 * compared with expected bytes, and byte strings put together with the Bytes builder are fed to
 * three decoders: the current layout, the earlier one that keeps texts inside the syllables, and
 * the flat legacy records. A decode result holds a song only on success, and the tests print its
 * problem text when a song was expected. The last test goes one level down and reads a single old
 * syllable through a stream and a type registry.
 */
#include "lyrics/song_format.h"

#include <gtest/gtest.h>

#include "database/buffered_file_stream.h"
#include "lyrics/song_bytes.h"

namespace karvo {
namespace {

using test::Bytes;

// "Hal" "lo" in part 1, "Hal" again in part 3, parts 2 and 4..10 absent.
Song sampleSong() {
    // The order of the calls fixes the word table: "Hal" gets index 0 and "lo" index 1, and the
    // second "Hal" reuses 0. sampleBytes() relies on these numbers.
    Song song;
    appendSyllable(song, 1, "Hal", SyllableKind::Syllable, 1500);
    appendSyllable(song, 1, "lo", SyllableKind::EndLine, 2250);
    appendSyllable(song, 3, "Hal", SyllableKind::EndWord, 70000);
    return song;
}

// The word table comes first, then ten part slots in order: part 1, one absent, part 3, seven
// absent. A syllable is given as word index, kind and time, so the last one (0, 1, 70000) points
// back at "Hal".
std::vector<uint8_t> sampleBytes() {
    return Bytes{}
        .list(2)
        .text("Hal")
        .text("lo")
        .list(2)
        .syllable(0, 0, 1500)
        .syllable(1, 2, 2250)
        .absent()
        .list(1)
        .syllable(0, 1, 70000)
        .absent(7)
        .b;
}

TEST(SongFormat, CurrentLayoutBytes) {
    EXPECT_EQ(encodeSong(sampleSong()), sampleBytes());
    // The word table and ten parts make eleven objects, and an absent one takes two zero bytes,
    // which gives 22.
    EXPECT_EQ(encodeSong(Song{}), std::vector<uint8_t>(22, 0)) << "eleven absent objects";

    Song one;
    appendSyllable(one, 1, "abc", SyllableKind::EndWord, 0x01020304);
    // Spelled out without the Bytes builder, so a mistake shared by builder and encoder would
    // still show. Numbers are little-endian: the time 0x01020304 is stored as 04 03 02 01.
    std::vector<uint8_t> literal = {
        0x32, 0x00, 0x01, 0x00, 0x64, 0x00, 0x0A, 0x00,        // table: tag 50, count 1, limit 100, delta 10
        0xEA, 0x03, 0x03, 0x00, 0x61, 0x62, 0x63,              // tag 1002, "abc"
        0x32, 0x00, 0x01, 0x00, 0x64, 0x00, 0x0A, 0x00,        // part 1
        0xE9, 0x03, 0x00, 0x00, 0x01, 0x04, 0x03, 0x02, 0x01,  // tag 1001, index 0, kind 1, time
    };
    // Nine absent parts at two bytes each make the 18 zeros.
    literal.resize(literal.size() + 18, 0x00);  // parts 2..10 absent
    EXPECT_EQ(encodeSong(one), literal);
}

TEST(SongFormat, CurrentLayoutRoundTripKeepsLimitsAndUnusedTexts) {
    // list() takes count, limit and delta. The values 7/3 and 300/25 differ from the 100/10 that a
    // new list gets, so a decoder that fell back to the defaults would fail the byte comparison at
    // the end.
    std::vector<uint8_t> bytes = Bytes{}
                                     .list(3, 7, 3)
                                     .text("a")
                                     .text("unused")
                                     .text("\xE9t\xE9")  // a Windows-1252 text stays as it is
                                     .absent(2)
                                     .list(1, 300, 25)
                                     .syllable(2, 1, -4)
                                     .absent(7)
                                     .b;
    SongDecode d = decodeSong(bytes);
    ASSERT_TRUE(d.song) << d.problem;
    EXPECT_EQ(d.partCount, 3);
    EXPECT_EQ(d.song->part(3)->limit, 300);
    EXPECT_EQ(d.song->part(3)->delta, 25);
    // The current layout gives a negative time back unchanged, whereas appendSyllable and the
    // earlier layout turn it into 0.
    EXPECT_EQ(d.song->part(3)->items[0].time, -4);
    EXPECT_EQ(textOf(*d.song, d.song->part(3)->items[0]), "\xE9t\xE9");
    EXPECT_EQ(encodeSong(*d.song), bytes);
}

TEST(SongFormat, StoredLimitBelowCountOrAboveBoundIsMended) {
    // Decodes a word table with the given count and stored limit, followed by ten absent parts,
    // and returns the limit in memory. A failed decode gives -1, which matches neither expected
    // value.
    auto limitAfterRead = [](int count, int limit) {
        Bytes b;
        b.list(count, limit);
        for (int i = 0; i < count; ++i) b.text("t" + std::to_string(i));
        b.absent(10);
        SongDecode d = decodeSong(b.b);
        return d.song ? d.song->wordTable->limit : -1;
    };
    // A limit below the count is raised to the count, and one above the bound is lowered to
    // kMaxListItems.
    EXPECT_EQ(limitAfterRead(3, 1), 3);
    EXPECT_EQ(limitAfterRead(2, 20000), kMaxListItems);
}

TEST(SongFormat, EarlierLayoutMovesTextsIntoTheTable) {
    // There is no word table here: the first list is already part 1, so the input holds ten
    // objects and not eleven.
    std::vector<uint8_t> bytes = Bytes{}
                                     .list(3)
                                     .legacySyllable("Sun", 0, 1000)
                                     .legacySyllable("", 1, 1100)
                                     .legacySyllable("ny", 1, -20)
                                     .list(1)
                                     .legacySyllable("Sun", 2, 3000)
                                     .list(1)
                                     .legacySyllable("", 1, 3000)  // present but holds no text
                                     .absent(7)
                                     .b;
    EXPECT_FALSE(decodeSong(bytes).song) << "not the current layout";
    SongDecode d = decodeEarlierSong(bytes);
    ASSERT_TRUE(d.song) << d.problem;
    // The count covers part 3 because its list is in the bytes, although the part itself is
    // dropped for having no text.
    EXPECT_EQ(d.partCount, 3);
    EXPECT_FALSE(d.song->part(3)) << "no syllable with text";
    // "Sun" occurs twice but is stored once, and the empty texts add no entry, which leaves "Sun"
    // and "ny".
    ASSERT_EQ(d.song->wordTable->items.size(), 2u);
    const auto& p1 = d.song->part(1)->items;
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_EQ(textOf(*d.song, p1[1]), "ny");
    EXPECT_EQ(p1[1].time, 0);
    EXPECT_EQ(d.song->part(2)->items[0].wordIndex, 0);
    EXPECT_EQ(d.song->part(2)->items[0].kind, SyllableKind::EndLine);
}

TEST(SongFormat, LegacyRecordsCalibratedAndSplitIntoParts) {
    // Each time is multiplied by 10 and the offset of 500 added: 25 becomes 750 and 100 becomes
    // 1500. For -90 the sum is -400, which is raised to 0.
    std::vector<uint8_t> bytes = Bytes{}
                                     .record("Quar", 0, 25)
                                     .record("", 1, 40)  // skipped
                                     .record("ter", 1, 100)
                                     .record("", 0, -1)      // separator
                                     .record("two", 2, -90)  // before the offset: 0
                                     .record("", 0, -1)      // a trailing separator opens part 3
                                     .b;
    SongDecode d = decodeLegacySong(bytes, 500);
    ASSERT_TRUE(d.song) << d.problem;
    EXPECT_EQ(d.partCount, 3);
    EXPECT_FALSE(d.song->part(3));
    const auto& p1 = d.song->part(1)->items;
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_EQ(p1[0].time, 750);
    EXPECT_EQ(p1[1].time, 1500);
    EXPECT_EQ(d.song->part(2)->items[0].time, 0);
    EXPECT_EQ(textOf(*d.song, d.song->part(2)->items[0]), "two");
}

TEST(SongFormat, LegacyTenSeparatorsKeepPartCountAtTen) {
    Bytes b;
    // The tenth separator has no part 11 to open, and the count stays at 10. Only a further record
    // with text makes the decode fail.
    for (int p = 1; p <= 10; ++p) b.record("x", 1, p).record("", 0, -1);
    SongDecode d = decodeLegacySong(b.b, 0);
    ASSERT_TRUE(d.song) << d.problem;
    EXPECT_EQ(d.partCount, 10);
    b.record("eleventh", 1, 99);
    EXPECT_FALSE(decodeLegacySong(b.b, 0).song);
}

TEST(SongFormat, DamagedFiles) {
    std::vector<uint8_t> good = sampleBytes();
    // The sample ends in seven absent parts of two bytes each, so dropping three bytes loses part
    // 10 and half of part 9.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The first three inputs end too early. The others are filled up with absent objects to eleven
    // in all, so that a missing part is not what gets them refused.
    const Case cases[] = {
        {"empty", {}},
        {"cut in the last objects", cut},
        {"header cut short", Bytes{}.u16(50).u16(1).b},
        {"unknown tag", Bytes{}.u16(77).absent(10).b},
        {"a record type in place of a list", Bytes{}.u16(1004).absent(10).b},
        {"syllable in the word table", Bytes{}.list(1).syllable(0, 0, 1).absent(10).b},
        {"text in a part", Bytes{}.list(1).text("a").list(1).text("b").absent(9).b},
        {"negative count", Bytes{}.list(-1).absent(10).b},
        {"count above the bound", Bytes{}.list(16381).absent(10).b},
        {"index past the table", Bytes{}.list(1).text("a").list(1).syllable(1, 0, 5).absent(9).b},
        {"index without a table", Bytes{}.absent().list(1).syllable(0, 0, 5).absent(9).b},
        {"negative index", Bytes{}.list(1).text("a").list(1).syllable(-1, 0, 5).absent(9).b},
    };
    for (const auto& c : cases) {
        // The two decoders must both refuse every input, so that trying one layout after the other
        // cannot turn damage into a song.
        SongDecode current = decodeSong(c.bytes);
        SongDecode earlier = decodeEarlierSong(c.bytes);
        EXPECT_FALSE(current.song) << c.what;
        EXPECT_FALSE(earlier.song) << c.what;
        EXPECT_FALSE(current.problem.empty()) << c.what;
    }
    EXPECT_FALSE(decodeLegacySong(std::vector<uint8_t>(31, 1), 0).song) << "partial record";
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

TEST(SongFormat, SongTypesInTheRegistry) {
    StreamRegistry registry;
    registerSongTypes(registry);
    registerSongTypes(registry);  // a second call changes nothing
    ASSERT_NE(registry.find(kObjectCollectionTag), nullptr);
    ASSERT_NE(registry.find(kSyllableTag), nullptr);
    ASSERT_NE(registry.find(kSyllableTextTag), nullptr);
    const StreamRegistry::Entry* legacy = registry.find(kLegacySyllableTag);
    ASSERT_NE(legacy, nullptr);
    EXPECT_FALSE(legacy->writable) << "the old syllable is only read";

    std::vector<uint8_t> bytes = test::Bytes{}.legacySyllable("Sun", 2, 1234).b;
    BufferedFileStream in(std::make_unique<MemoryFile>(bytes), kSongBufferSize);
    in.setRegistry(&registry);
    auto old = in.readObjectAs<LegacySyllableObject>();
    ASSERT_TRUE(old);
    EXPECT_EQ(old->text, "Sun");
    EXPECT_EQ(old->kind, SyllableKind::EndLine);
    EXPECT_EQ(old->time, 1234);

    // An entry that is not writable makes writeObject set PutError. Nothing may reach the output,
    // not even the tag, and this is checked after close().
    std::vector<uint8_t> out;
    BufferedFileStream put(std::make_unique<MemoryFile>(out), kSongBufferSize);
    put.setRegistry(&registry);
    put.writeObject(old.get());
    EXPECT_EQ(put.status(), StreamStatus::PutError);
    put.close();
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace karvo
