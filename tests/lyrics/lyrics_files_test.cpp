// The exchange formats: LRC, enhanced LRC and UltraStar TXT in, and out again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lyrics/lrc_format.h"
#include "lyrics/timed_lyrics.h"
#include "lyrics/ultrastar_format.h"

namespace karvo {
namespace {

// One syllable as a case writes it: the text with its separator ("^" goes
// on, " " ends a word, "/" ends a line), and its time from the track start.
struct Syl {
    // An ended word carries no mark in the tables: "Hel^" goes on, "lo" ends its word and "world/"
    // ends its line.
    std::string text;
    int32_t ms;
};

// Prints each part with its number from 1, its syllables and their times, as in "P1: Walk^@1003
// ing@1497 home/@2011". It adds the same marks as asCase, so a dump reads like a row of the case
// table.
std::string describe(const TimedLyrics& lyrics) {
    std::ostringstream out;
    for (size_t p = 0; p < lyrics.parts.size(); ++p) {
        out << "P" << p + 1 << ":";
        for (const TimedSyllable& s : lyrics.parts[p])
            out << " " << s.text << (s.kind == SyllableKind::Syllable ? "^" : s.kind == SyllableKind::EndWord ? "" : "/")
                << "@" << s.ms;
    }
    return out.str();
}

// Adds no marks, because a Syl already has its own in the text. Cases compares two of these
// strings rather than the vectors, so a mismatch prints both parses whole.
std::string describe(const std::vector<std::vector<Syl>>& parts) {
    std::ostringstream out;
    for (size_t p = 0; p < parts.size(); ++p) {
        out << "P" << p + 1 << ":";
        for (const Syl& s : parts[p]) out << " " << s.text << "@" << s.ms;
    }
    return out.str();
}

// One input and its outcome. Only an empty outer list means refusal: a file whose first parts are
// silent still lists them, as {{}, {}, {{"x/", 0}}} does for a song in part 3 alone.
struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<std::vector<Syl>> expected;  // empty: the file must be refused
    // Read only for refused files. Lines count from 1, and 0 stands for a complaint about the file
    // as a whole, such as having nothing timed or no notes.
    int errorLine = 0;
};

// LRC lines without word times share their span out by characters, not bytes. "Hello dark" runs
// from 1500 to the next line at 4000; "dark" follows 5 of 9 letters, so it starts at 1500 + 2500 *
// 5 / 9 = 2889. A last line gets 4000 ms. In UltraStar a beat lasts 60000 / (BPM * 4) ms, 50 ms at
// BPM 300, so beat 2 after a GAP of 1000 falls at 1100. With RELATIVE, "- 4 6" moves the origin on
// by 6 beats, and "- 4" alone by 4 more: beat 1 is then beat 11, at 550.
const std::vector<FileCase>& fileCases() {
    // Built on the first call and kept, so the returned reference stays valid. Some literals are
    // split after an escape, as in "\x01" "cd", because \x takes in every hex digit that follows
    // and would swallow the letters c and d.
    static const std::vector<FileCase> cases = {
        // LRC
        {"line times only, spread by letters",
         "[00:01.50]Hello dark\n[00:04.00]Sleep\n",
         {{{"Hello", 1500}, {"dark/", 2889}, {"Sleep/", 4000}}}},
        {"three fraction digits, metadata, blank and untimed lines",
         "[ar:Someone]\n[ti:Song]\n[length:03:20]\n\nan untimed line\n[00:02.125]One\n[00:03.5]Two\n",
         {{{"One/", 2125}, {"Two/", 3500}}}},
        {"two time tags on a line repeat it in time order",
         "[00:01.00][00:09.00]La la\n[00:05.00]Mid\n[00:11.00]\n",
         {{{"La", 1000}, {"la/", 3000}, {"Mid/", 5000}, {"La", 9000}, {"la/", 10000}}}},
        {"a blank timed line ends the line before it",
         "[00:10.00]ab cd\n[00:12.00]\n[00:30.00]x\n",
         {{{"ab", 10000}, {"cd/", 11000}, {"x/", 30000}}}},
        {"a positive offset comes sooner",
         "[offset:+500]\n[00:01.00]A\n[00:02.00]B\n",
         {{{"A/", 500}, {"B/", 1500}}}},
        {"a negative offset comes later; never before the track",
         "[offset:-250]\n[00:00.10]A\n",
         {{{"A/", 350}}}},
        {"the last line lasts four seconds",
         "[00:01.00]aa bb\n",
         {{{"aa", 1000}, {"bb/", 3000}}}},
        {"a byte order mark and Windows line ends",
         "\xEF\xBB\xBF[00:01.00]Gr\xC3\xBC\xC3\x9F dich\r\n",
         {{{"Gr\xC3\xBC\xC3\x9F", 1000}, {"dich/", 3000}}}},
        {"Windows-1252 text",
         "[00:01.00]Caf\xE9 \x93ol\xE9\x94\n",
         {{{"Caf\xC3\xA9", 1000}, {"\xE2\x80\x9Col\xC3\xA9\xE2\x80\x9D/", 2778}}}},
        {"a duet with Pn: lines",
         "[00:01.00]P1: Me first\n[00:03.00]P2: Then me\n",
         {{{"Me", 1000}, {"first/", 1571}}, {{"Then", 3000}, {"me/", 5667}}}},
        {"a control character parts words as a blank does", "[00:01.00]ab\x01" "cd\rx\n",
         {{{"ab", 1000}, {"cd", 2600}, {"x/", 4200}}}},
        {"a time tag broken", "[00:01.00]ok\n[00:1x.00]x\n", {}, 2},
        {"seconds past 59", "[01:75.00]x\n", {}, 1},
        {"a time tag not closed", "[ar:x]\n[00:01.00\n", {}, 2},
        {"an offset that is no number", "[offset:soon]\n[00:01.00]x\n", {}, 1},
        {"nothing timed", "[ar:Someone]\njust words\n", {}, 0},

        // enhanced LRC
        {"word times",
         "[00:01.00]<00:01.00>Hel<00:01.40>lo <00:02.00>world\n[00:05.00]<00:05.00>Bye\n",
         {{{"Hel^", 1000}, {"lo", 1400}, {"world/", 2000}, {"Bye/", 5000}}}},
        {"an untimed word between timed ones is spread",
         "[00:01.00]<00:01.00>aa bb <00:03.00>cc\n",
         {{{"aa", 1000}, {"bb", 2000}, {"cc/", 3000}}}},
        {"a repeated line moves its word times along",
         "[00:01.00][00:11.00]<00:01.00>a <00:01.50>b\n",
         {{{"a", 1000}, {"b/", 1500}, {"a", 11000}, {"b/", 11500}}}},
        {"a word time broken", "[00:01.00]<00:01.00>a <00:0y.50>b\n", {}, 1},
        {"a less-than sign that is no time stays text", "[00:01.00]I <3 you\n",
         {{{"I", 1000}, {"<3", 1667}, {"you/", 3000}}}},

        // UltraStar
        {"notes, words and a line break",
         "#TITLE:T\n#ARTIST:A\n#BPM:300\n#GAP:1000\n: 0 2 5 Hel\n: 2 2 5 lo\n: 4 2 5  world\n- 8\n* 10 2 5 Bye\nE\n"
         "ignored after the end\n",
         {{{"Hel^", 1000}, {"lo", 1100}, {"world/", 1200}, {"Bye/", 1500}}}},
        {"a comma in the BPM and the GAP, all note types, a hold",
         "#BPM:150,5\n#GAP:12,5\nF 0 4 0 a\nR 4 4 0 ~\nG 8 4 0  b\n: 12 4 0  c\nE\n",
         {{{"a", 13}, {"b", 810}, {"c/", 1209}}}},
        {"a blank at the end of a note's text ends the word",
         "#BPM:300\n: 0 2 5 one \n: 4 2 5 two\nE\n",
         {{{"one", 0}, {"two/", 200}}}},
        {"RELATIVE beats count from each line break",
         "#BPM:300\n#RELATIVE:yes\n: 0 2 0 a\n- 4 6\n: 0 2 0 b\n- 4\n: 1 2 0 c\nE\n",
         {{{"a/", 0}, {"b/", 300}, {"c/", 550}}}},
        {"a duet as P1 and P2; the end of a part ends its line",
         "#BPM:300\nP1\n: 0 2 0 Me\n: 2 2 0  too\nP2\n: 8 2 0 You\nE\n",
         {{{"Me", 0}, {"too/", 100}}, {{"You/", 400}}}},
        {"a third part", "#BPM:300\nP3\n: 0 1 0 x\nE\n", {{}, {}, {{"x/", 0}}}},
        {"control characters in a note's text are blanks", "#BPM:300\n: 0 2 0 a\x01\n: 2 2 0 b\x02" "c\nE\n",
         {{{"a", 0}, {"b c/", 100}}}},
        {"Windows-1252 and a byte order mark",
         "\xEF\xBB\xBF#BPM:300\n#ENCODING:UTF8\n: 0 2 0 \xC3\xA9t\xC3\xA9\nE\n",
         {{{"\xC3\xA9t\xC3\xA9/", 0}}}},
        {"Windows-1252 without a mark", "#BPM:300\n#ENCODING:CP1252\n: 0 2 0 caf\xE9\nE\n", {{{"caf\xC3\xA9/", 0}}}},
        {"a note before the BPM", "#GAP:10\n#BPM:300\n: 0 2 0 a\n", {{{"a/", 10}}}},
        {"a broken BPM", "#TITLE:x\n#BPM:fast\n: 0 2 0 a\n", {}, 2},
        {"a zero BPM", "#BPM:0\n: 0 2 0 a\n", {}, 1},
        {"a note with a letter for its length", "#BPM:300\n: 0 2 0 a\n: 4 x 0 b\n", {}, 3},
        {"a note cut short", "#BPM:300\n: 0 2\n", {}, 2},
        {"a part beyond ten", "#BPM:300\nP11\n: 0 2 0 a\n", {}, 2},
        {"a line that is nothing", "#BPM:300\n: 0 2 0 a\nwhat\n", {}, 3},
        {"a broken line break", "#BPM:300\n: 0 2 0 a\n- soon\n", {}, 3},
        {"no notes", "#BPM:300\n#GAP:0\nE\n", {}, 0},
    };
    return cases;
}

// The case's form of a parse: texts with their separators, as in the table.
std::vector<std::vector<Syl>> asCase(const TimedLyrics& lyrics) {
    std::vector<std::vector<Syl>> out;
    for (const auto& part : lyrics.parts) {
        // Added before the syllables are looked at, so a silent part keeps its empty place and the
        // parts after it keep their numbers.
        out.emplace_back();
        for (const TimedSyllable& s : part)
            out.back().push_back({s.text + (s.kind == SyllableKind::Syllable  ? "^"
                                            : s.kind == SyllableKind::EndLine ? "/"
                                                                              : ""),
                                  s.ms});
    }
    return out;
}

// Each row goes through parseLyricsFile with nothing but its bytes, so the format has to be found
// from the content. A refused row must give a line and a message, an accepted one the exact parts,
// marks and times. The fatal ASSERT checks end the whole test at the first wrong outcome, so later
// rows are then not tried.
TEST(LyricsFiles, Cases) {
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(std::string(c.what) + "\n" + c.bytes);
        const LyricsParse parse = parseLyricsFile(c.bytes);
        if (c.expected.empty()) {
            // The streamed text is evaluated only when the assertion fails, that is when there is
            // a parse to describe; for a file refused as expected, lyrics is not dereferenced.
            ASSERT_FALSE(parse) << "parsed as " << describe(*parse.lyrics);
            EXPECT_EQ(parse.error.line, c.errorLine) << parse.error.message;
            EXPECT_FALSE(parse.error.message.empty());
            continue;
        }
        ASSERT_TRUE(parse) << parse.error.describe();
        const auto got = asCase(*parse.lyrics);
        EXPECT_EQ(describe(got), describe(c.expected));
    }
}

// Minutes may have one digit or three, so "100:00.00" is 100 * 60000 = 6000000. The fraction may
// be left out or follow a second colon, and its digits count by place: ".50" and ".500" are both
// 500 ms. Refused are 60 seconds, a point with no digits after it, four fraction digits, missing
// minutes, a letter and a sign.
TEST(LyricsFiles, LrcTimes) {
    struct TimeCase {
        const char* text;
        // Without a value the text must be refused; comparing optionals tells that apart from a
        // time of 0.
        std::optional<int32_t> ms;
    };
    const TimeCase cases[] = {
        {"00:01.50", 1500}, {"00:01.500", 1500}, {"01:02", 62000}, {"1:02.05", 62050}, {"00:01:50", 1500},
        {"100:00.00", 6000000}, {"00:60.00", std::nullopt}, {"00:01.", std::nullopt}, {"00:01.1234", std::nullopt},
        {":01.00", std::nullopt}, {"00:1a", std::nullopt}, {"-1:00.00", std::nullopt},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLrcTime(c.text), c.ms);
    }
}

TimedLyrics duet() {
    using K = SyllableKind;
    // The times are deliberately off the hundredths, so each writer has to round: 1497 becomes
    // 01.50, and 60995 carries over into the next minute as 01:01.00. Part 2 starts between the
    // two lines of part 1, which makes the order of the written lines visible.
    TimedLyrics l;
    l.parts = {{{"Walk", K::Syllable, 1003}, {"ing", K::EndWord, 1497}, {"home", K::EndLine, 2011}, {"la", K::EndLine, 60995}},
               {{"Hold", K::EndWord, 3000}, {"on", K::EndLine, 3333}}};
    return l;
}

TEST(LyricsFiles, WrittenFormsLookAsOtherPlayersExpect) {
    // Lines of both parts are merged by start time, each with its part's prefix. The plain form
    // joins "Walk" and "ing" and so loses the split, while the enhanced form below keeps it by a
    // time tag with no blank before it.
    EXPECT_EQ(writeLrc(duet(), false),
              "[00:01.00]P1: Walking home\n[00:03.00]P2: Hold on\n[01:01.00]P1: la\n");
    EXPECT_EQ(writeLrc(duet(), true),
              "[00:01.00]P1: <00:01.00>Walk<00:01.50>ing <00:02.01>home\n[00:03.00]P2: <00:03.00>Hold "
              "<00:03.33>on\n[01:01.00]P1: <01:01.00>la\n");
    // BPM 3000 makes a beat 5 ms, and both parts count from the GAP of 1003. "ing" falls at (1497
    // - 1003) / 5 = 98.8, written as 99, and "Hold" at 1997 / 5 = 399.4, written as 399. A note
    // lasts until the next one of its part, so "ing" is 202 - 99 = 103 long; the last note of a
    // part gets 100 beats.
    EXPECT_EQ(writeUltraStar(duet(), {"Ann", "Walk"}),
              "#TITLE:Walk\n#ARTIST:Ann\n#BPM:3000\n#GAP:1003\nP1\nF 0 99 0 Walk\nF 99 103 0 ing\nF 202 11796 0  home\n"
              "- 11998\nF 11998 100 0 la\nP2\nF 399 67 0 Hold\nF 466 100 0  on\nE\n");
}

// Export then import: the same parts, syllables and kinds, times within 10 ms.
void expectSameWithin10Ms(const TimedLyrics& a, const TimedLyrics& b) {
    // The two size checks are fatal because the loops index both sides with the same p and i. They
    // leave only this helper, so the caller goes on with its next text.
    ASSERT_EQ(a.parts.size(), b.parts.size()) << describe(a) << "\n" << describe(b);
    for (size_t p = 0; p < a.parts.size(); ++p) {
        ASSERT_EQ(a.parts[p].size(), b.parts[p].size()) << "part " << p + 1;
        for (size_t i = 0; i < a.parts[p].size(); ++i) {
            SCOPED_TRACE("part " + std::to_string(p + 1) + " syllable " + std::to_string(i));
            EXPECT_EQ(a.parts[p][i].text, b.parts[p][i].text);
            EXPECT_EQ(a.parts[p][i].kind, b.parts[p][i].kind);
            // Hundredths of a second move a time by at most 5 ms and 5 ms beats by at most 2.5, so
            // 10 leaves room for rounding but not for a wrong beat length or offset.
            EXPECT_NEAR(a.parts[p][i].ms, b.parts[p][i].ms, 10);
        }
    }
}

// Only the forms that store syllable times are tried, since plain LRC cannot give back the split
// of "Walk" and "ing". The texts are read without a hint of their format.
TEST(LyricsFiles, EnhancedLrcAndUltraStarGiveBackWhatTheyWrote) {
    TimedLyrics second;  // a song of part 2 alone keeps its number
    second.parts = {{}, duet().parts[1]};
    for (const TimedLyrics& lyrics : {duet(), second}) {
        for (const std::string& text : {writeLrc(lyrics, true), writeUltraStar(lyrics, {"A", "T"})}) {
            SCOPED_TRACE(text);
            const LyricsParse back = parseLyricsFile(text);
            ASSERT_TRUE(back) << back.error.describe();
            expectSameWithin10Ms(lyrics, *back.lyrics);
        }
    }
}

TEST(LyricsFiles, PlainTextJoinsSyllablesAndSeparatesParts) {
    Song song;
    appendSyllable(song, 1, "Walk", SyllableKind::Syllable, 1);
    appendSyllable(song, 1, "ing", SyllableKind::EndWord, 2);
    appendSyllable(song, 1, "home", SyllableKind::EndLine, 3);
    appendSyllable(song, 1, "la", SyllableKind::EndLine, 4);
    // Part 2 is left out to show that a gap in the numbering adds nothing: parts 1 and 3 are still
    // separated by a single blank line, and the text has no line end after its last word.
    appendSyllable(song, 3, "Hold", SyllableKind::EndWord, 5);
    appendSyllable(song, 3, "on", SyllableKind::EndLine, 6);
    EXPECT_EQ(plainLyricsText(song), "Walking home\nla\n\nHold on");
    EXPECT_EQ(plainLyricsText(Song{}), "");
}

TEST(LyricsFiles, SongTimesCountFromTheDisc) {
    const auto song = songFromTimed(duet(), 60000);
    ASSERT_TRUE(song);
    // The second argument is the track's start on the disc, so 1003 ms into the track becomes
    // 60000 + 1003 = 61003. timedFromSong with the same start must take it off again exactly, with
    // no rounding.
    EXPECT_EQ(song->part(1)->items.front().time, 61003);
    EXPECT_EQ(timedFromSong(*song, 60000), duet());
    // A syllable at the very start of the disc would read as untimed.
    TimedLyrics early;
    early.parts = {{{"a", SyllableKind::EndLine, 0}}};
    // 0 + 0 would give 0, so the time is raised to 1, the smallest that still counts as timed.
    EXPECT_EQ(songFromTimed(early, 0)->part(1)->items.front().time, 1);
}

}  // namespace
}  // namespace karvo
