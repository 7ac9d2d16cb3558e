/*
 * Pins down the conversions of a packed DiscPosition: to hundredths of a second, to and from
 * decimal text, and through seeks by whole seconds. Rows of input and wanted result sit in
 * constexpr tables, and a Table test walks its table and streams the input into the failure
 * message.
 */
#include "device/disc_time.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

struct HundredthsCase { DiscPosition position; int32_t hundredths; };
// A frame is 1/75 s and the track number adds nothing: 74 frames are 98.67 hundredths, wanted as
// 98.
constexpr HundredthsCase kHundredths[] = {
    {makePosition(5, 2, 30, 0), 15000}, {makePosition(1, 0, 0, 74), 98},
    {makePosition(1, 0, 0, 3), 3},      {makePosition(1, 0, 0, 1), 1},
    {makePosition(1, 0, 0, 4), 5},      {makePosition(9, 0, 59, 0), 5900},
    {makePosition(2, 255, 59, 74), 255 * 6000 + 5998},
};

TEST(PositionToHundredths, Table) {
    for (auto [p, want] : kHundredths)
        EXPECT_EQ(positionToHundredths(p), want)
            << "track " << p.track() << " " << p.minutes() << ":" << p.seconds() << "." << p.frames();
}

struct FormatCase { int32_t seconds; const char* text; };
// Negative times divide towards zero and both parts keep their sign: -65 gives -1 and -5.
constexpr FormatCase kFormat[] = {
    {0, "0:00"},      {59, "0:59"},       {60, "1:00"},       {245, "4:05"},   {600, "10:00"},
    {3599, "59:59"},  {3600, "1'00:00"},  {3725, "1'02:05"},  {-5, "0:-5"},    {-65, "-1:-5"},
    {36000, "10'00:00"},
};

TEST(FormatTime, Table) {
    for (auto [s, want] : kFormat) EXPECT_EQ(formatTime(s), want) << "seconds " << s;
}

TEST(DiscPosition, PacksLeastSignificantFirst) {
    DiscPosition p = makePosition(7, 3, 45, 12);
    EXPECT_EQ(p.packed, 7u | 3u << 8 | 45u << 16 | 12u << 24);
    EXPECT_EQ(p.track(), 7);
    EXPECT_EQ(p.minutes(), 3);
    EXPECT_EQ(p.seconds(), 45);
    EXPECT_EQ(p.frames(), 12);
    EXPECT_EQ(positionToText(makePosition(7, 0, 0, 0)), "7");
}

struct TextCase { const char* text; uint32_t packed; };
// Trailing characters or overflow give 0, leading blanks do not. 202377985 is 0x0C100B01: track 1,
// 11:16, frame 12.
constexpr TextCase kText[] = {
    {"7", 7},       {"  7", 7},   {"\t12", 12}, {"None", 0}, {"", 0},  {"0", 0},
    {"12ab", 0},    {"7 ", 0},    {"-", 0},     {"+5", 5},   {"99999999999", 0},
    {"202377985", 202377985},     {"-1", 0xFFFFFFFFu},
};

TEST(PositionFromText, Table) {
    for (auto [text, want] : kText) EXPECT_EQ(positionFromText(text).packed, want) << "text '" << text << "'";
}

TEST(PositionText, RoundTripsEveryField) {
    DiscPosition p = makePosition(99, 255, 59, 74);
    EXPECT_EQ(positionFromText(positionToText(p)), p);
}

struct SeekCase { DiscPosition from; int delta; DiscPosition want; };
// A seek drops the frames, carries into the minutes (0:59 + 2 is 1:01) and stops at 0:00 of the
// same track.
constexpr SeekCase kSeek[] = {
    {makePosition(3, 0, 1, 40), -2, makePosition(3, 0, 0, 0)},
    {makePosition(3, 0, 59, 10), 2, makePosition(3, 1, 1, 0)},
    {makePosition(3, 1, 1, 0), -2, makePosition(3, 0, 59, 0)},
    {makePosition(3, 0, 0, 0), -2, makePosition(3, 0, 0, 0)},
};

TEST(SeekPosition, Table) {
    for (auto [from, delta, want] : kSeek)
        EXPECT_EQ(seekPosition(from, delta).packed, want.packed) << "from " << from.packed << " delta " << delta;
}

}  // namespace
}  // namespace karvo
