/*
 * Pins the stored form of the settings record in both directions, from fields to bytes and back.
 * One hand-written block of first-start bytes is the base: a table case lays a few bytes over a
 * copy of it and decodes the result. The first table holds values that survive a round trip, so it
 * checks the encoder too; the second holds odd or borderline bytes and checks decoding alone. The
 * last test starts from field values that the format can't hold or barely holds. Moving a field
 * means changing the block and the offsets in both tables.
 */
#include "database/settings_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace karvo {
namespace {

// The settings of a first start, written out by hand from the record layout.
// clang-format off
const SettingsBytes kDefaultBytes = {
    0x0A, 0x00, 0x17, 0x00, 0x30, 0x02, 0xD4, 0x00,                    // rectangle 10, 23, 560, 212
    0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00,  // heights 200 ...
    0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8, 0x00,        // ... eleven of them
    0x80, 0x00, 0x00, 0x00, 0x00, 0x40,                                // slider split 0.75
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00,                                // lyric mark 0.5
    0x96, 0x00, 0xC8, 0x00, 0x00, 0x96, 0xC8, 0x00, 0x96, 0x00, 0xC8, 0x00,  // three colours
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // font face
    0x03,                                                              // line spacing
    0x00, 0x01,                                                        // reshuffle, autoplay
    0x00, 0x00, 0x00,                                                  // skip off, actions
    0x0F, 0x00, 0x05, 0x00,                                            // skip counts
};
// clang-format on

std::string dump(std::span<const uint8_t> b) {
    // Records are compared as text so that a failed check prints both rows of bytes; the trailing
    // space does no harm, as both sides have it.
    std::string s;
    // Two hex digits, a space and the terminating zero fill the four chars exactly.
    char x[4];
    for (uint8_t v : b) {
        std::snprintf(x, sizeof x, "%02X ", v);
        s += x;
    }
    return s;
}

TEST(SettingsRecord, DefaultsAreTheFirstStartBytes) {
    static_assert(sizeof kDefaultBytes == kSettingsRecordSize);
    // Encoding an untouched record checks the field initialisers and the encoder at once.
    EXPECT_EQ(dump(encodeSettingsRecord(SettingsRecord{})), dump(kDefaultBytes));
    // Decoding must accept each default as valid: if one were refused and replaced by another
    // value, the bytes written back would differ.
    EXPECT_EQ(dump(encodeSettingsRecord(decodeSettingsRecord(kDefaultBytes))), dump(kDefaultBytes));
}

// Each field at its offset: setting it changes exactly those bytes, and those
// bytes read back as the field.
struct FieldCase {
    const char* field;
    size_t offset;
    // Holds just the leading bytes to lay over the block: "Arial" needs six with its zero, and the
    // other fifteen of the face's 21 stay zero.
    std::vector<uint8_t> bytes;
    std::function<void(SettingsRecord&)> set;
    // A predicate instead of a value, since the fields differ in type.
    std::function<bool(const SettingsRecord&)> holds;
};

// clang-format off
std::vector<FieldCase> fieldCases() {
    // Integers are stored low byte first and negatives in two's complement, so -2 is FE FF and 256
    // is 00 01. An array element adds two bytes per index: windowHeights[10] lies at 8 + 2 * 10 =
    // 28. In a six-byte real the first byte is the exponent, 0x81 for 1.0, so 0x80 is 0.5 and 0x7F
    // is 0.25. Each value must differ from the default and be one the decoder accepts; otherwise
    // the case would prove nothing or read back as something else.
    return {
        {"windowLeft", 0, {0xFE, 0xFF}, [](auto& r) { r.windowLeft = -2; }, [](auto& r) { return r.windowLeft == -2; }},
        {"windowTop", 2, {0x12, 0x00}, [](auto& r) { r.windowTop = 0x12; },
         [](auto& r) { return r.windowTop == 0x12; }},
        {"windowRight", 4, {0xFF, 0x7F}, [](auto& r) { r.windowRight = 32767; },
         [](auto& r) { return r.windowRight == 32767; }},
        {"windowBottom", 6, {0x00, 0x01}, [](auto& r) { r.windowBottom = 256; },
         [](auto& r) { return r.windowBottom == 256; }},
        {"windowHeights[0]", 8, {0x2C, 0x01}, [](auto& r) { r.windowHeights[0] = 300; },
         [](auto& r) { return r.windowHeights[0] == 300; }},
        {"windowHeights[10]", 28, {0x07, 0x00}, [](auto& r) { r.windowHeights[10] = 7; },
         [](auto& r) { return r.windowHeights[10] == 7; }},
        {"sliderSplit", 30, {0x80, 0, 0, 0, 0, 0}, [](auto& r) { r.sliderSplit = 0.5; },
         [](auto& r) { return r.sliderSplit == 0.5; }},
        {"lyricMark", 36, {0x7F, 0, 0, 0, 0, 0}, [](auto& r) { r.lyricMark = 0.25; },
         [](auto& r) { return r.lyricMark == 0.25; }},
        {"oddDuetColor", 42, {1, 2, 3, 0}, [](auto& r) { r.oddDuetColor = {1, 2, 3}; },
         [](auto& r) { return r.oddDuetColor == Color{1, 2, 3}; }},
        {"evenDuetColor", 46, {4, 5, 6, 0}, [](auto& r) { r.evenDuetColor = {4, 5, 6}; },
         [](auto& r) { return r.evenDuetColor == Color{4, 5, 6}; }},
        {"scrollBarColor", 50, {7, 8, 9, 0}, [](auto& r) { r.scrollBarColor = {7, 8, 9}; },
         [](auto& r) { return r.scrollBarColor == Color{7, 8, 9}; }},
        {"lyricFontFace", 54, {'A', 'r', 'i', 'a', 'l', 0}, [](auto& r) { std::strcpy(r.lyricFontFace, "Arial"); },
         [](auto& r) { return std::string(r.lyricFontFace) == "Arial"; }},
        {"lineSpacing", 75, {0x01}, [](auto& r) { r.lineSpacing = 1; }, [](auto& r) { return r.lineSpacing == 1; }},
        {"reshuffleAtEnd", 76, {0x01}, [](auto& r) { r.reshuffleAtEnd = true; },
         [](auto& r) { return r.reshuffleAtEnd; }},
        {"autoplayUnrecognized", 77, {0x00}, [](auto& r) { r.autoplayUnrecognized = false; },
         [](auto& r) { return !r.autoplayUnrecognized; }},
        {"skipDetectionOff", 78, {0x01}, [](auto& r) { r.skip.skipDetectionOff = true; },
         [](auto& r) { return r.skip.skipDetectionOff; }},
        {"forwardSkipAction", 79, {0x01}, [](auto& r) { r.skip.forwardSkipAction = SkipAction::Prompt; },
         [](auto& r) { return r.skip.forwardSkipAction == SkipAction::Prompt; }},
        {"circularSkipAction", 80, {0x02}, [](auto& r) { r.skip.circularSkipAction = SkipAction::None; },
         [](auto& r) { return r.skip.circularSkipAction == SkipAction::None; }},
        {"forwardSkipCount", 81, {0x1E, 0x00}, [](auto& r) { r.skip.forwardSkipCount = 30; },
         [](auto& r) { return r.skip.forwardSkipCount == 30; }},
        {"circularSkipCount", 83, {0x01, 0x00}, [](auto& r) { r.skip.circularSkipCount = 1; },
         [](auto& r) { return r.skip.circularSkipCount == 1; }},
    };
}

// clang-format on

TEST(SettingsRecord, EachFieldAtItsOffset) {
    for (const auto& c : fieldCases()) {
        // A fresh record and a fresh copy of the block for each case, so that one change doesn't
        // leak into the next.
        SettingsRecord r;
        c.set(r);
        SettingsBytes want = kDefaultBytes;
        // Nothing checks the bounds here: offset plus length must stay within the record, as in
        // the last case, 83 + 2 = 85.
        std::copy(c.bytes.begin(), c.bytes.end(), want.begin() + c.offset);
        // Compares the whole record, so a field that spills into its neighbour fails too.
        EXPECT_EQ(dump(encodeSettingsRecord(r)), dump(want)) << c.field;
        // The decoder gets the expected bytes, not the encoder's output, so two errors that cancel
        // each other out can't pass.
        EXPECT_TRUE(c.holds(decodeSettingsRecord(want))) << c.field << " read from " << dump(want);
        // Catches a decoder that upsets a field other than the one the case looks at.
        EXPECT_EQ(dump(encodeSettingsRecord(decodeSettingsRecord(want))), dump(want)) << c.field << " written back";
    }
}

// A stored value out of range gives way to its default, while the limits are kept: a lyric mark of
// 1 and a slider split of 0 stay, a mark of 2 doesn't. Nothing is encoded here, since a replaced
// value wouldn't be written back as it was read.
TEST(SettingsRecord, OddStoredValues) {
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
        std::function<bool(const SettingsRecord&)> holds;
    };
    // The rectangle cases turn on two edges together: a right edge of 10 equals the left one, and
    // a top of 0x1000 = 4096 lies below the bottom at 212. Height -5 sits at offset 12 = 8 + 2 *
    // 2, hence index 2. A face that fills all 21 bytes has no zero, so it is cut to leave room for
    // one. Skip action 3 is the first value past Auto, Prompt and None, stored as 0, 1 and 2.
    const Case cases[] = {
        {"Boolean 0x7F reads as true", 76, {0x7F}, [](auto& r) { return r.reshuffleAtEnd; }},
        {"line spacing 0 reads as 3", 75, {0x00}, [](auto& r) { return r.lineSpacing == 3; }},
        {"line spacing 5 reads as 3", 75, {0x05}, [](auto& r) { return r.lineSpacing == 3; }},
        {"line spacing 4 is kept", 75, {0x04}, [](auto& r) { return r.lineSpacing == 4; }},
        {"a face of 21 letters is cut at 20", 54, std::vector<uint8_t>(21, 'x'),
         [](auto& r) { return std::string(r.lyricFontFace) == std::string(20, 'x'); }},
        {"bytes after the face's zero are ignored",
         54,
         {'a', 0, 'z', 'z'},
         [](auto& r) { return std::string(r.lyricFontFace) == "a"; }},
        // Values the program never writes read as the field's default.
        {"skip action 77 reads as Auto", 79, {77}, [](auto& r) { return r.skip.forwardSkipAction == SkipAction::Auto; }},
        {"skip action 3 reads as Auto", 80, {3}, [](auto& r) { return r.skip.circularSkipAction == SkipAction::Auto; }},
        {"forward count 0 reads as 15", 81, {0, 0}, [](auto& r) { return r.skip.forwardSkipCount == 15; }},
        {"forward count 31 reads as 15", 81, {31, 0}, [](auto& r) { return r.skip.forwardSkipCount == 15; }},
        {"circular count -1 reads as 5", 83, {0xFF, 0xFF}, [](auto& r) { return r.skip.circularSkipCount == 5; }},
        // -1.7e38, the most negative 6-byte real.
        {"slider split -1.7e38 reads as 0.75", 30, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](auto& r) { return r.sliderSplit == 0.75; }},
        {"lyric mark 2 reads as 0.5", 36, {0x82, 0, 0, 0, 0, 0}, [](auto& r) { return r.lyricMark == 0.5; }},
        {"lyric mark 1 is kept", 36, {0x81, 0, 0, 0, 0, 0}, [](auto& r) { return r.lyricMark == 1.0; }},
        {"slider split 0 is kept", 30, {0, 0, 0, 0, 0, 0}, [](auto& r) { return r.sliderSplit == 0.0; }},
        {"a rectangle without width reads as the default", 4, {0x0A, 0x00},
         [](auto& r) { return r.windowLeft == 10 && r.windowRight == 560 && r.windowBottom == 212; }},
        {"a rectangle upside down reads as the default", 2, {0x00, 0x10},
         [](auto& r) { return r.windowTop == 23 && r.windowBottom == 212; }},
        {"height -5 reads as 200", 12, {0xFB, 0xFF}, [](auto& r) { return r.windowHeights[2] == 200; }},
        {"a colour's fourth byte is ignored",
         45,
         {0x02},
         [](auto& r) {
             // The default's 0x96, 0x00, 0xC8 at offsets 42 to 44; the stray 0x02 at 45 must
             // neither reach a component nor make the colour count as invalid.
             return r.oddDuetColor == Color{150, 0, 200};
         }},
    };
    for (const auto& c : cases) {
        SettingsBytes bytes = kDefaultBytes;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        EXPECT_TRUE(c.holds(decodeSettingsRecord(bytes))) << c.what << ", read from " << dump(bytes);
    }
}

// Looks only at the end of the trip, so it leaves open whether the encoder or the decoder puts the
// default in.
TEST(SettingsRecord, UnwritableValuesGetTheirDefaults) {
    SettingsRecord r;
    // A NaN compares false with every number, so a check of the form "below 0 or above 1" would
    // let it through.
    r.sliderSplit = std::numeric_limits<double>::quiet_NaN();
    // Far past 1.7e38, the reach of a six-byte real.
    r.lyricMark = 1e300;
    std::memset(r.lyricFontFace, 0, sizeof r.lyricFontFace);
    // The longest face that fits, so it must come back whole, with both bytes of the accented
    // letter.
    std::strcpy(r.lyricFontFace, "Caf\xC3\xA9 Sans Serif 123");  // 20 bytes with the é
    r.reshuffleAtEnd = true;
    SettingsBytes bytes = encodeSettingsRecord(r);
    SettingsRecord back = decodeSettingsRecord(bytes);
    EXPECT_EQ(back.sliderSplit, 0.75);
    EXPECT_EQ(back.lyricMark, 0.5);
    EXPECT_STREQ(back.lyricFontFace, "Caf\xC3\xA9 Sans Serif 123");
    // 54 + 20 = 74 is the last of the face's 21 bytes, just before the line spacing at 75.
    EXPECT_EQ(bytes[74], 0) << "the face keeps its terminator";
}

}  // namespace
}  // namespace karvo
