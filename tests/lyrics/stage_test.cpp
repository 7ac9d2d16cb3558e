/*
 * Checks how lyrics are laid out, timed and painted in the Scroll and Lines styles, along with the
 * title card, the choice of screen and the part colours. The frame tests build a small Song with
 * appendSyllable, derive a StageLayout from the screen size and part count, and hand both to a
 * Stage through setLayout before asking for frames at chosen clocks. A frame is plain data, so
 * positions, wipes and dots are compared without drawing, and one test then paints a frame on a
 * recording surface. Text widths come from that kind of surface too, which makes pixel positions
 * exact: six bytes are 36 pixels unless a test sets charWidth.
 */
#include "lyrics/stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "database/current_disc.h"
#include "platform/text.h"
#include "support/recording_surface.h"

namespace karvo {
namespace {

// The recording surface measures the stage's texts: a fixed width a byte.
struct SurfaceMeasure final : TextMeasure {
    // Holds a reference, so the surface must outlive the measure, and each call reads the surface
    // as it is at that moment.
    explicit SurfaceMeasure(test::RecordingSurface& s) : surface(s) {}
    int textWidth(std::string_view text) override { return surface.textWidth(text); }
    test::RecordingSurface& surface;
};

// The track handed to setLayout beside the song. Its part count matches the one given to
// computeStageLayout, except in the title card case without a song, where the layout gets 0.
TrackEntry timedTrack(int parts) {
    TrackEntry t;
    copyBounded(t.file, "11111111.KCD");
    t.partCount = static_cast<int16_t>(parts);
    return t;
}

TEST(StageLayout, LetterHeightRowsAndSpeedFromTheScreen) {
    struct Case {
        StageStyle style;
        int width, height, parts;
        // Letters are four fifths of the row, rounded: 97 * 0.8 = 77.6 gives 78, and 48 * 0.8 =
        // 38.4 gives 38. `top` centres the block of rows: two Scroll rows of 180 leave 720 of 1080
        // pixels, so the first starts at 360.
        int row, letter, top;
        // Pixels a minute, twelve times the width in these cases: 1920 * 12 = 23040, or 384 pixels
        // a second, so the full width passes in five seconds.
        int32_t speed;  // Scroll only
    };
    // Row heights are cut to whole pixels before centring. With ten parts at 1080, nine tenths is
    // 972: Scroll gets 972 / 10 = 97 a row and (1080 - 970) / 2 = 55 on top, while Lines has
    // twenty rows of 48 and (1080 - 960) / 2 = 60. A part count of 0 gets the same numbers as one
    // part, so nothing may divide by it unguarded.
    const Case cases[] = {
        // Two parts: a sixth of the height each.
        {StageStyle::Scroll, 1920, 1080, 2, 180, 144, 360, 23040},
        {StageStyle::Scroll, 1920, 1080, 1, 180, 144, 450, 23040},
        // Ten parts share nine tenths of the height.
        {StageStyle::Scroll, 1920, 1080, 10, 97, 78, 55, 23040},
        // The speed grows with the width: the same seconds in view.
        {StageStyle::Scroll, 3840, 2160, 2, 360, 288, 720, 46080},
        {StageStyle::Scroll, 1280, 720, 2, 120, 96, 240, 15360},
        // Lines: two lines a part.
        {StageStyle::Lines, 1920, 1080, 2, 180, 144, 180, 0},
        {StageStyle::Lines, 1920, 1080, 10, 48, 38, 60, 0},
        // No song: the title card's rows.
        {StageStyle::Scroll, 1920, 1080, 0, 180, 144, 450, 23040},
    };
    for (const Case& c : cases) {
        const StageLayout l = computeStageLayout(c.style, c.width, c.height, c.parts);
        SCOPED_TRACE(testing::Message() << stageStyleName(c.style) << " " << c.width << "x" << c.height << ", "
                                        << c.parts << " parts: row " << l.rowHeight << ", letters " << l.letterHeight
                                        << ", top " << l.top << ", speed " << l.speed);
        EXPECT_EQ(l.rowHeight, c.row);
        EXPECT_EQ(l.letterHeight, c.letter);
        EXPECT_EQ(l.top, c.top);
        EXPECT_LE(l.rowHeight, c.height / 6) << "at most a sixth of the height per part";
        // The 0 in the Lines rows of the table is a filler, so the speed and the seconds ahead are
        // compared for Scroll alone.
        if (c.style == StageStyle::Scroll) {
            EXPECT_EQ(l.speed, c.speed);
            EXPECT_GE(stageSecondsAhead(l, l.speed), 4.0);
        }
    }
}

// A waltz duet as the demo disc sings it: a syllable a beat at 132 beats a
// minute, the parts taking turns verse by verse.
Song waltzDuet(int32_t startMs) {
    // The nullptr ends the verse loop below, so a verse of up to 13 syllables fits a row. Places
    // not listed are filled with nullptr here and with false in midWord.
    const char* verses[2][14] = {
        {"Turn", "a", "round", "and", "round", "we", "go,", "light", "ly", "on", "our", "toes,", nullptr},
        {"Fol", "low", "me", "and", "hold", "my", "hand,", "dance", "a", "cross", "the", "land,", nullptr},
    };
    // True where the next syllable belongs to the same word: "a" of "around", "light" of
    // "lightly", "Fol" of "Follow", "a" of "across". The positions are those in `verses`, so a
    // syllable inserted there shifts the flags here.
    const bool midWord[2][14] = {{false, true, false, false, false, false, false, true},
                                 {true, false, false, false, false, false, false, false, true}};
    Song song;
    double beatMs = 60000.0 / 132;
    // Counts on across the verses, so one part starts a beat after the other stops: notes 0 to 11
    // are part 1's, 12 to 23 part 2's, and the last is 71.
    int note = 0;
    for (int turn = 0; turn < 6; ++turn) {
        const int part = turn % 2;
        for (int i = 0; verses[part][i]; ++i, ++note) {
            // Looking one place ahead stays inside the row because of the closing nullptr. The
            // last syllable becomes EndLine before midWord is asked, so each verse is a line of
            // its own.
            const bool last = !verses[part][i + 1];
            const SyllableKind kind = last               ? SyllableKind::EndLine
                                      : midWord[part][i] ? SyllableKind::Syllable
                                                         : SyllableKind::EndWord;
            // Rounds the product instead of adding a rounded beat, so no error builds up: a beat
            // is 454.55 ms, and note 59 falls on 26818, where 59 beats of 455 would give 26845.
            appendSyllable(song, part + 1, verses[part][i], kind,
                           startMs + static_cast<int32_t>(std::lround(note * beatMs)));
        }
    }
    return song;
}

TEST(StageScroll, TheWaltzDuetShowsFourSecondsAheadWithoutOverlapAtFullHd) {
    test::RecordingSurface surface;
    const StageLayout layout = computeStageLayout(StageStyle::Scroll, 1920, 1080, 2);
    // The narrow stage font: its letters a fifth of their height wide.
    surface.charWidth = static_cast<int>(std::lround(layout.letterHeight * kStageLetterWidth));
    SurfaceMeasure measure(surface);
    const Song song = waltzDuet(10000);
    const TrackEntry track = timedTrack(2);
    Stage stage;
    // Follows the setting of charWidth, because the measure passed here takes its widths from the
    // surface; with the default width the overlap check would be about another font.
    stage.setLayout(layout, song, &track, measure);
    StageFrame frame;
    int overlaps = 0, frames = 0;
    double leastAhead = 1e9;
    // Two seconds past part 1's last syllable: note 59 is at 10000 + 26818, so the loop ends at
    // 38818.
    const int32_t end = song.part(1)->items.back().time + 2000;
    // The song clock and the system clock are separate inputs with different starts, but advance
    // together by 16 ms, about 60 frames a second. Starting at 5000 leaves five seconds before the
    // first syllable, so the lead-in is covered as well.
    for (int32_t clock = 5000, system = 0; clock < end; clock += 16, system += 16, ++frames) {
        stage.frame(song, 2, clock, system, {}, measure, frame);
        for (int p = 1; p <= 2; ++p)
            leastAhead = std::min(leastAhead, stageSecondsAhead(layout, stage.scroll().line(p).speed));
        // Written as i + 1 < size() because the size is unsigned: size() - 1 on an empty frame
        // would wrap to a huge bound.
        for (size_t i = 0; i + 1 < frame.texts.size(); ++i) {
            const StageText& a = frame.texts[i];
            const StageText& b = frame.texts[i + 1];
            // The last text of one part and the first of the next are neighbours in the list but
            // not on the screen, so they are not compared.
            if (a.part != b.part || a.hyphens > 0 || a.x < 0) continue;  // on the screen
            // Touching is allowed, as syllables of one word do: a text at 500 that is 90 wide may
            // have its neighbour at 590, but not at 589.
            if (a.x + measure.textWidth(a.text) > b.x) {
                ++overlaps;
                ADD_FAILURE() << clock << ": " << a.text << " at " << a.x << ", " << b.text << " at " << b.x;
            }
        }
    }
    EXPECT_GE(leastAhead, 4.0) << "seconds of lyrics right of the now line";
    EXPECT_EQ(overlaps, 0) << "syllables drawn over each other, in " << frames << " frames";
}

// The wipe runs evenly from a syllable's time to the next one's and is held at 0 before and at 1
// after. "Ring" lasts from 1000 to 1500, so 1250 gives 250 / 500 = 0.5. "ing" ends its line, so
// 2000 gives 500 / 1000; measured up to "far" at 9000 it would creep through the whole rest. Index
// 4 equals the number of syllables and must yield 0, not a read past the end.
TEST(StageLines, HowFarTheWipeHasGone) {
    Song song;
    appendSyllable(song, 1, "Ring", SyllableKind::Syllable, 1000);
    appendSyllable(song, 1, "ing", SyllableKind::EndLine, 1500);
    appendSyllable(song, 1, "far", SyllableKind::EndWord, 9000);
    appendSyllable(song, 1, "away", SyllableKind::EndLine, 9400);
    const auto& part = *song.part(1);
    struct Case {
        size_t index;
        int32_t clock;
        double wipe;
    };
    const Case cases[] = {
        {0, 999, 0},   {0, 1000, 0},   {0, 1250, 0.5}, {0, 1500, 1},
        {0, 5000, 1},  {1, 1499, 0},   {1, 2000, 0.5},  // a line's last syllable wipes for a second, not to the next
                                                        // line
        {1, 2500, 1},  {2, 9200, 0.5}, {3, 9900, 0.5},  // the part's last: a second too
        {3, 10400, 1}, {4, 20000, 0},                   // no such syllable
    };
    for (const Case& c : cases) {
        const double got = wipeFraction(part, c.index, c.clock);
        SCOPED_TRACE(testing::Message() << "syllable " << c.index << " at " << c.clock << ": expected " << c.wipe
                                        << ", got " << got);
        EXPECT_NEAR(got, c.wipe, 1e-9);
    }
}

TEST(StageLines, WhichLineIsShownAndTheCountdownBeforeIt) {
    test::RecordingSurface surface;
    SurfaceMeasure measure(surface);
    Song song;
    // Line 1 starts the part; line 2 follows a rest of 7.5 s; line 3 one of 2 s.
    appendSyllable(song, 1, "Ring", SyllableKind::Syllable, 5000);
    appendSyllable(song, 1, "ing", SyllableKind::EndLine, 5500);
    appendSyllable(song, 1, "far", SyllableKind::EndWord, 13000);
    appendSyllable(song, 1, "away", SyllableKind::EndLine, 13400);
    appendSyllable(song, 1, "low", SyllableKind::EndLine, 15400);
    const auto& part = *song.part(1);
    // Room for 1000 pixels keeps the sung lines whole, so these three lines are the three EndLine
    // groups and the line numbers below can be read straight from the song.
    const std::vector<StageLine> lines = stageLinesOf(song, part, 1000, measure);
    ASSERT_EQ(lines.size(), 3u);
    struct Case {
        int32_t clock;
        size_t line;
        int dots;
    };
    const Case cases[] = {
        {1000, 0, 0},  {1999, 0, 0},  {2000, 0, 3},  {2001, 0, 3},  {3500, 0, 2},  {4999, 0, 1},  {5000, 0, 0},
        {6499, 0, 0},  // the last syllable still wipes
        {6500, 1, 0},  // sung: the next line is current, long before it starts
        {9999, 1, 0},  {10000, 1, 3}, {12000, 1, 1}, {13000, 1, 0}, {14399, 1, 0}, {14400, 2, 0},  // after a short
                                                                                                   // rest: no countdown
        {16400, 3, 0},                                                                             // all sung
    };
    for (const Case& c : cases) {
        const size_t line = currentStageLine(part, lines, c.clock);
        // Takes the part without its lines, so breaking a wide line cannot start a countdown in
        // the middle of it.
        const int dots = countdownDotsAt(part, c.clock);
        SCOPED_TRACE(testing::Message() << "at " << c.clock << ": line " << line << " (expected " << c.line
                                        << "), dots " << dots << " (expected " << c.dots << ")");
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(dots, c.dots);
    }
}

TEST(StageLines, ALineTooWideBreaksAtWordEnds) {
    test::RecordingSurface surface;  // 6 pixels a byte
    SurfaceMeasure measure(surface);
    Song song;
    appendSyllable(song, 1, "Turn", SyllableKind::EndWord, 1000);
    appendSyllable(song, 1, "a", SyllableKind::Syllable, 1400);
    appendSyllable(song, 1, "round", SyllableKind::EndWord, 1800);
    appendSyllable(song, 1, "and", SyllableKind::EndWord, 2200);
    appendSyllable(song, 1, "round", SyllableKind::EndLine, 2600);
    appendSyllable(song, 1, "we", SyllableKind::EndLine, 3000);
    struct Case {
        int maxWidth;
        // Syllable ranges with the end left out: {0, 3} covers syllables 0, 1 and 2.
        std::vector<std::pair<size_t, size_t>> lines;
        std::vector<int> widths;
    };
    // A space of 6 pixels counts between words but not within a word or at a line's end. "Turn
    // around" is 24 + 6 + 6 + 30 = 66 and fits in 70; with " and" it would be 90, so the line
    // breaks there. "we" stands alone even with room for 1000, because the syllable before it is
    // an EndLine.
    const Case cases[] = {
        {1000, {{0, 5}, {5, 6}}, {126, 12}},
        {70, {{0, 3}, {3, 5}, {5, 6}}, {66, 54, 12}},                          // "Turn around" | "and round"
        {20, {{0, 1}, {1, 3}, {3, 4}, {4, 5}, {5, 6}}, {24, 36, 18, 30, 12}},  // a word wider than the room stays whole
    };
    for (const Case& c : cases) {
        const auto lines = stageLinesOf(song, *song.part(1), c.maxWidth, measure);
        std::vector<std::pair<size_t, size_t>> got;
        std::vector<int> widths;
        for (const StageLine& l : lines) {
            got.emplace_back(l.first, l.end);
            widths.push_back(l.width);
        }
        SCOPED_TRACE(testing::Message() << "room " << c.maxWidth << ": " << got.size() << " lines");
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(StageLines, TheFrameWipesTheSyllableBeingSungAndShowsTheNextLine) {
    test::RecordingSurface surface;
    SurfaceMeasure measure(surface);
    Song song;
    appendSyllable(song, 1, "Ring", SyllableKind::Syllable, 5000);
    appendSyllable(song, 1, "ing", SyllableKind::EndLine, 5500);
    appendSyllable(song, 1, "far", SyllableKind::EndLine, 13000);
    appendSyllable(song, 2, "low", SyllableKind::EndLine, 6000);
    const TrackEntry track = timedTrack(2);
    const StageLayout layout = computeStageLayout(StageStyle::Lines, 1920, 1080, 2);
    Stage stage;
    stage.setLayout(layout, song, &track, measure);
    StageFrame frame;
    // At 5250 "Ring" is halfway from 5000 to 5500. Part 2 starts at 6000, 750 ms ahead, which
    // rounds up to one dot.
    stage.frame(song, 2, 5250, 0, {}, measure, frame);
    ASSERT_FALSE(frame.title);
    ASSERT_EQ(frame.texts.size(), 4u);  // part 1: "Ring" "ing", then "far"; part 2: "low"
    // Refers into frame.texts, so it is good only until the frame is filled again near the end of
    // the test; the checks that use it have to stay before that.
    const StageText& ring = frame.texts[0];
    EXPECT_EQ(ring.text, "Ring");
    EXPECT_NEAR(ring.wipe, 0.5, 1e-9);
    // Ring and ing together are 7 bytes, 42 pixels, so the line starts at 939. Centring each
    // syllable by itself would pull the word apart.
    EXPECT_EQ(ring.x, (1920 - 42) / 2) << "the line is centred";
    EXPECT_EQ(frame.texts[1].x, ring.x + 24) << "syllables of a word touch";
    EXPECT_EQ(frame.texts[2].text, "far");
    EXPECT_EQ(frame.texts[2].y, ring.y + layout.rowHeight) << "the next line below the current";
    EXPECT_EQ(frame.texts[3].y, layout.top + 2 * layout.rowHeight) << "part 2 below part 1's two lines";
    ASSERT_EQ(frame.dots.size(), 1u) << "part 2 counts down to its first line";
    EXPECT_EQ(frame.dots[0].count, 1);

    paintStage(surface, layout, frame, stagePaletteFor(colors::kWhite, colors::kBlack));
    const StagePalette palette = stagePaletteFor(colors::kWhite, colors::kBlack);
    // Painting follows the frame's order, with the sung copy right after its plain text: "Ring",
    // "Ring" clipped, "ing", "far", "low". That puts part 2's text at index 4.
    ASSERT_EQ(surface.texts.size(), 5u) << "the sung share is drawn a second time";
    EXPECT_EQ(surface.texts[0].style.color, palette.odd);
    EXPECT_EQ(surface.texts[1].style.color, palette.sungOdd);
    ASSERT_TRUE(surface.texts[1].style.clip);
    EXPECT_EQ(surface.texts[1].style.clip->left, ring.x);
    EXPECT_EQ(surface.texts[1].style.clip->right, ring.x + 12) << "half of the 24-pixel syllable";
    EXPECT_EQ(surface.texts[4].style.color, palette.even);
    EXPECT_EQ(surface.fills.size(), 2u) << "the background and one dot";

    // A rest: nothing moves, so the frame is the same and nothing is drawn again.
    StageFrame later;
    // Both clocks lie where nothing changes: part 1's first line is done at 6500 and its next
    // countdown begins at 10000, while part 2 is done at 7000. Equal frames let a caller skip the
    // repaint.
    stage.frame(song, 2, 8000, 0, {}, measure, frame);
    stage.frame(song, 2, 8500, 0, {}, measure, later);
    EXPECT_EQ(frame, later);
}

TEST(Stage, TheTitleCardBeforeAndAfterTheSongAndWithoutOne) {
    test::RecordingSurface surface;
    SurfaceMeasure measure(surface);
    Song song;
    appendSyllable(song, 1, "Ring", SyllableKind::EndLine, 20000);
    const TrackEntry track = timedTrack(1);
    const StageTitle title{"Slow Bells", "Karvo CD", ""};
    struct Case {
        const char* what;
        bool timed;
        int32_t clock;
        bool titleCard;
    };
    // The card gives way from 20000 - 5000 = 15000 on and returns after 20000 + 3000 = 23000. Both
    // limits themselves belong to the song, which is why 14999 and 23001 are tested beside them.
    const Case cases[] = {
        {"long before the first syllable", true, 14999, true}, {"five seconds before", true, 15000, false},
        {"just after the last", true, 23000, false},           {"three seconds after the last", true, 23001, true},
        {"a track without a song", false, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        const StageLayout layout = computeStageLayout(StageStyle::Lines, 1920, 1080, c.timed ? 1 : 0);
        // The conditional yields a temporary copy, so the song given here is gone by the time
        // frame() gets its own.
        stage.setLayout(layout, c.timed ? song : Song{}, &track, measure);
        StageFrame frame;
        stage.frame(c.timed ? song : Song{}, c.timed ? 1 : 0, c.clock, 0, title, measure, frame);
        EXPECT_EQ(frame.title, c.titleCard);
        if (!c.titleCard) continue;
        // Guards the two indexed reads below. "Slow Bells" is 10 bytes, 60 pixels, hence x = 930.
        ASSERT_EQ(frame.texts.size(), 2u) << "an empty name is left out";
        EXPECT_EQ(frame.texts[0].text, "Slow Bells");
        EXPECT_EQ(frame.texts[0].x, (1920 - 60) / 2);
        EXPECT_EQ(frame.texts[1].y, frame.texts[0].y + layout.rowHeight);
    }
}

TEST(Stage, TheScreenItGoesOn) {
    struct Case {
        std::vector<std::string> names;
        int primary;
        const char* remembered;
        int expected;
    };
    // The result is an index into the names, or -1 when there are none, even though `primary` is 0
    // then. An empty remembered name and one that is not connected differ: with two screens the
    // first picks the one that is not primary, the second falls back to the primary.
    const Case cases[] = {
        {{"eDP-1", "HDMI-1"}, 0, "", 1},       // nothing chosen: the second screen
        {{"HDMI-1", "eDP-1"}, 1, "", 0},       // whichever is not the primary
        {{"eDP-1"}, 0, "", 0},                 // one screen
        {{"eDP-1", "HDMI-1"}, 0, "eDP-1", 0},  // the chosen one, even the primary
        {{"eDP-1", "DP-2"}, 0, "HDMI-1", 0},   // the chosen one is gone: the primary
        {{}, 0, "HDMI-1", -1},
    };
    for (const Case& c : cases) {
        const int got = chooseStageScreen(c.names, c.primary, c.remembered);
        SCOPED_TRACE(testing::Message() << c.names.size() << " screens, primary " << c.primary << ", remembered \""
                                        << c.remembered << "\": expected " << c.expected << ", got " << got);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Stage, PartColoursKeepTheSettingsOnlyWhereTheyReadOnTheDark) {
    struct Case {
        Color odd, even;
        bool kept;
    };
    const Case cases[] = {
        {{150, 0, 200}, {0, 0, 255}, false},     // the default purple and blue are too dark
        {{255, 255, 0}, {0, 255, 255}, true},    // yellow and cyan read
        {{255, 255, 0}, {255, 255, 40}, false},  // two yellows are one part
    };
    for (const Case& c : cases) {
        const StagePalette p = stagePaletteFor(c.odd, c.even);
        SCOPED_TRACE(testing::Message() << "kept expected " << c.kept);
        // `kept` is about the pair: one replaced colour is enough to make it false, so the test
        // does not say which of the two gave way.
        EXPECT_EQ(p.odd == c.odd && p.even == c.even, c.kept);
        // Holds for replaced colours as well as kept ones, and for the sung shades derived for
        // each part, so changing how those are derived must keep them at 4.5 or more too.
        for (Color colour : {p.odd, p.even, p.sungOdd, p.sungEven}) EXPECT_GE(contrastRatio(colour, p.background), 4.5);
    }
}

}  // namespace
}  // namespace karvo
