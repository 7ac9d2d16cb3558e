/*
 * Checks the way between the text a user types and the timed syllables of a song, and the choice
 * of the line being sung. textToPart splits a text into one part of the song and partToText joins
 * it again, so the cases go through both and compare the syllables in between. sungLine and
 * sungLines then pick lines by a clock from syllables that were given their times one by one.
 */
#include "lyrics/lyric_text.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "lyrics/song.h"

namespace karvo {
namespace {

struct Syl {
    std::string text;
    SyllableKind kind;
    bool operator==(const Syl&) const = default;
};

std::vector<Syl> syllables(const Song& song, int part) {
    std::vector<Syl> out;
    // An absent part reads as an empty list, so the case with the empty text needs no special
    // treatment.
    if (!song.part(part)) return out;
    for (const auto& s : song.part(part)->items) out.push_back({std::string(textOf(song, s)), s.kind});
    return out;
}

// Lets the test library print a syllable readably when a comparison fails; nothing else here calls
// it.
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Syl& s) {
    return os << "[" << s.text << " " << static_cast<int>(s.kind) << "]";
}

constexpr auto S = SyllableKind::Syllable;
constexpr auto W = SyllableKind::EndWord;
constexpr auto L = SyllableKind::EndLine;

TEST(LyricText, TextToSyllablesAndBack) {
    struct Case { const char* text; std::vector<Syl> want; const char* back; };
    // A caret ends a syllable inside a word, a blank ends a word and a line break ends a line; the
    // end of the text counts as the end of a word. The way back is not exact: doubled blanks, a
    // caret next to a blank and a final line break are lost, so "two  blanks" returns with one
    // blank.
    const Case cases[] = {
        {"hel^lo world\r\nbye", {{"hel", S}, {"lo", W}, {"world", L}, {"bye", W}}, "hel^lo world\nbye"},
        {"hel^lo world\nbye", {{"hel", S}, {"lo", W}, {"world", L}, {"bye", W}}, "hel^lo world\nbye"},
        {"end\r\n", {{"end", L}}, "end"},
        {"two  blanks", {{"two", W}, {"blanks", W}}, "two blanks"},
        {"a ^b", {{"a", W}, {"b", W}}, "a b"},
        {"a \r\nb", {{"a", W}, {"b", W}}, "a b"},
        {"  ^lead", {{"lead", W}}, "lead"},
        {"x\ry", {{"x", L}}, "x"},  // a lone carriage return takes the next character with it
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        Song song;
        textToPart(song, 2, c.text);
        EXPECT_EQ(syllables(song, 2), c.want) << "text '" << c.text << "'";
        EXPECT_EQ(partToText(song, 2), c.back) << "text '" << c.text << "'";
    }
}

TEST(LyricText, EmptyTextLeavesThePartAbsentAndRetypingDropsTimes) {
    Song song;
    appendSyllable(song, 1, "old", SyllableKind::EndWord, 5000);
    textToPart(song, 1, "");
    EXPECT_FALSE(song.part(1).has_value());
    textToPart(song, 1, "new");
    ASSERT_TRUE(song.part(1));
    // The old syllable had 5000 ms; a part made from text starts with times of 0 and has to be
    // timed anew.
    EXPECT_EQ(song.part(1)->items[0].time, 0);
}

TEST(LyricText, LimitsCutWithoutSplittingCharacters) {
    Song song;
    std::string longSyllable;
    for (int i = 0; i < 60; ++i) longSyllable += "\xC3\xA9";  // 120 bytes of é
    textToPart(song, 1, longSyllable + " next");
    auto got = syllables(song, 1);
    ASSERT_EQ(got.size(), 2u);
    // The 99th byte is the first half of the 50th character, so 49 characters of two bytes remain.
    // The rest of the long word is dropped and the next word still becomes a syllable of its own.
    EXPECT_EQ(got[0].text.size(), 98u) << "cut at 99 bytes, back to a whole character";
    EXPECT_EQ(got[1].text, "next");

    std::string huge;
    while (huge.size() < 12000) huge += "la ";
    // About 12000 bytes go in, more than a part takes; the surplus is cut off instead of the whole
    // text being refused.
    textToPart(song, 3, huge);
    EXPECT_LE(partToText(song, 3).size(), kMaxLyricText);
    EXPECT_EQ(song.part(3)->items.size(), 3333u) << "9999 bytes of 'la ' make 3333 syllables";
}

// The band reads as the line whose syllable came last, one line per part.
TEST(LyricText, SungLineIsTheLineOfTheLastSyllableDue) {
    Song song;
    // Part 1: "hel-lo world" from 1 s, "good-bye" from 5 s.
    for (auto [text, kind, time] : {std::tuple{"hel", S, 1000}, {"lo", W, 1500}, {"world", L, 2000},
                                    {"good", S, 5000}, {"bye", W, 5500}})
        ASSERT_TRUE(appendSyllable(song, 1, text, kind, time));
    ASSERT_TRUE(appendSyllable(song, 2, "oh", L, 3000));
    // A line holds until the first syllable of the next one is due: 4999 ms still gives the first
    // line and 5000 the second. A part whose first syllable lies ahead already shows its first
    // line, as "oh" does before 3000 ms.
    const struct {
        int32_t clockMs;
        const char* part1;
        const char* all;
    } cases[] = {
        {0, "hello world", "hello world / oh"},  // before the song: its first lines
        {1200, "hello world", "hello world / oh"},
        {4999, "hello world", "hello world / oh"},
        {5000, "goodbye", "goodbye / oh"},
        {90000, "goodbye", "goodbye / oh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.clockMs) + " ms");
        EXPECT_EQ(sungLine(song, 1, c.clockMs), c.part1);
        EXPECT_EQ(sungLines(song, c.clockMs), c.all);
    }
    Song untimed;
    textToPart(untimed, 1, "no times yet");
    // With its times all at 0 the text has no line that can be called sung, so the result is empty
    // rather than the first line.
    EXPECT_EQ(sungLine(untimed, 1, 5000), "");
    EXPECT_EQ(sungLine(song, 3, 5000), "") << "an absent part";
    EXPECT_EQ(sungLine(song, 0, 5000), "") << "no part 0";
}

}  // namespace
}  // namespace karvo
