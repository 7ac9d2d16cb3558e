/*
 * Checks the scrolling lyric display: where a syllable stands at a given clock, how large the
 * lines are, and how the scroll speed adapts when words run into each other. Each idleRound()
 * draws one part into a frame and moves on to the next, so a full picture takes as many rounds as
 * there are parts. Line state such as speed, first visible syllable and last collision lives in
 * the SingAlong between rounds, which is why many tests call round() repeatedly on one Display.
 * Geometry must be set before the first round.
 */
#include "lyrics/sing_along.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/current_disc.h"
#include "lyrics/song_fakes.h"
#include "lyrics/song_files.h"
#include "platform/text.h"

namespace karvo {
namespace {

// Every byte is 10 pixels wide, except "-", which has its own width.
struct FixedMeasure : TextMeasure {
    int hyphen = 6;
    int calls = 0;
    int textWidth(std::string_view text) override {
        ++calls;
        int w = 0;
        // With "abcd" always 40 wide, the expected positions can be worked out by hand, and
        // changing `hyphen` alters the padding without moving the words.
        for (char c : text) w += c == '-' ? hyphen : 10;
        return w;
    }
};

// A band where one millisecond is one pixel and the now line stands at x 0.
LyricGeometry pixelPerMs(int clientWidth = 800, int fontWidth = 7) {
    // The scale of one pixel per millisecond also needs a speed of 60000, which Display sets. A
    // test that changes the speed leaves that scale.
    LyricGeometry g;
    g.clientWidth = clientWidth;
    g.fontHeight = 50;
    g.fontWidth = fontWidth;
    g.bandHeight = 50;
    g.lineStep = 25;
    return g;
}

struct Display {
    SingAlong view;
    FixedMeasure measure;
    LyricFrame frame;
    Song song;
    explicit Display(LyricGeometry g = pixelPerMs()) {
        view.setGeometry(g, measure.hyphen);
        // Speed is in pixels per minute, so 60000 makes a syllable's x equal to its time less the
        // clock, both in ms.
        for (int p = 1; p <= kSongParts; ++p) view.line(p).speed = 60000;
    }
    void round(int partCount, int32_t clockMs = 0, int64_t systemMs = 0, bool minimised = false) {
        view.idleRound(song, partCount, clockMs, systemMs, minimised, measure, frame);
    }
};

TEST(SingAlong, SyllablePosition) {
    struct Case {
        int32_t time, clock, speed;
        double nowX;
        int32_t x;
    };
    // x is nowX + (time - clock) * speed / 60000, truncated toward zero only after nowX is added.
    // In the last row the true difference is -4294966000; adding 2^32 gives 1296, so a clock that
    // wraps does not throw the line off.
    const Case cases[] = {
        {13000, 10000, 10000, 400, 900},            // due in 3 s: 500 right of the now line
        {8800, 10000, 10000, 400, 200},             // due 1.2 s ago: 200 left
        {9999, 10000, 10000, 400, 399},             // 399.83 truncated
        {9999, 10000, 10000, 0, 0},                 // -0.17 truncated toward zero
        {-2147483000, 2147483000, 60000, 0, 1296},  // the difference wraps as a 32-bit value
    };
    for (auto c : cases)
        EXPECT_EQ(syllableX(c.time, c.clock, c.speed, c.nowX), c.x)
            << "time " << c.time << " clock " << c.clock << " speed " << c.speed << " now " << c.nowX;
}

TEST(SingAlong, Geometry) {
    struct Case {
        const char* what;
        int width, height;
        std::optional<int> parts;
        int divisor;
        bool minimised;
        int fontHeight, fontWidth, band;
        double lineStep;
    };
    // Lines overlap: each starts fontHeight / divisor below the one before. All of them must fit
    // the band, so the font height is 400 * divisor / (divisor + parts - 1), truncated: ten parts
    // at divisor 4 give 1600 / 13 = 123, with a step of 30.75. Widths fit 14 % of the height,
    // truncated: 123 gives 17.
    const Case cases[] = {
        {"three parts, divisor 2", 800, 519, 3, 2, false, 200, 28, 400, 100},
        {"one part", 800, 519, 1, 2, false, 400, 56, 400, 200},
        {"no lyric line", 800, 519, 0, 1, false, 400, 56, 0, 400},
        {"two parts, divisor 3", 800, 519, 2, 3, false, 300, 42, 400, 100},
        {"ten parts, divisor 4", 800, 519, 10, 4, false, 123, 17, 400, 30.75},
        {"minimised", 160, 30, 1, 1, true, 30, 4, 30, 30},
        {"no track keeps the font", 800, 519, std::nullopt, 2, false, 77, 11, 0, 38.5},
    };
    LyricGeometry previous;
    // Only the row without a track may show these values. 14 % of 77 would truncate to 10, so a
    // width of 11 proves the old font was kept, not worked out again.
    previous.fontHeight = 77;
    previous.fontWidth = 11;
    for (const auto& c : cases) {
        LyricGeometry g = computeLyricGeometry(c.width, c.height, c.parts, c.divisor, 0.5, c.minimised, previous);
        EXPECT_EQ(g.fontHeight, c.fontHeight) << c.what;
        EXPECT_EQ(g.fontWidth, c.fontWidth) << c.what;
        EXPECT_EQ(g.bandHeight, c.band) << c.what;
        EXPECT_DOUBLE_EQ(g.lineStep, c.lineStep) << c.what;
        EXPECT_DOUBLE_EQ(g.nowX, c.width * 0.5) << c.what;
    }
}

TEST(SingAlong, LinesOfThreePartsAndTheNowLine) {
    Display d(computeLyricGeometry(801, 519, 3, 2, 0.5, false, {}));
    for (int p = 1; p <= 3; ++p) appendSyllable(d.song, p, "la", SyllableKind::EndWord, 1000);
    // The three lines have a font height of 400 * 2 / 4 = 200 and a step of half that, so their
    // tops are 100 apart.
    const int tops[] = {0, 100, 200};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(d.view.drawingPart(), p);
        d.round(3);
        ASSERT_EQ(d.frame.texts.size(), 1u) << "part " << p;
        EXPECT_EQ(d.frame.texts[0].y, tops[p - 1]) << "part " << p;
        EXPECT_EQ(d.frame.texts[0].x, 400 + 1000) << "part " << p;
        EXPECT_EQ(d.frame.oddColour, p % 2 == 1) << "part " << p;
        // The picture is built over three rounds: the first part clears the band, and only the
        // last draws the now line and copies the result, so no half-drawn band is copied.
        EXPECT_EQ(d.frame.clear, p == 1) << "part " << p;
        EXPECT_EQ(d.frame.nowLine, p == 3) << "part " << p;
        EXPECT_EQ(d.frame.copy, p == 3 ? LyricCopy::ToClient : LyricCopy::None) << "part " << p;
    }
    EXPECT_EQ(d.frame.nowLineX, 400) << "400.5 truncated";
    EXPECT_EQ(d.view.drawingPart(), 1);
}

TEST(SingAlong, HyphenPadding) {
    struct Case {
        const char* what;
        SyllableKind kind;
        int32_t nextAt;  // x of the next syllable; the syllable stands at 100 and is 40 wide
        int hyphen;
        bool last;
        std::string drawn;
    };
    // The space is the next syllable's x less the end of this one at 140, divided by the hyphen
    // width and rounded: (200 - 140) / 6 = 10 hyphens. Words and lines that end get none, nor does
    // a syllable with nothing after it. A hyphen width of 0 must not be divided by.
    const Case cases[] = {
        {"100 pixels to the next", SyllableKind::Syllable, 200, 6, false, "abcd----------"},
        {"rounded to nearest", SyllableKind::Syllable, 200, 7, false, "abcd---------"},  // 8.57
        {"half rounds up", SyllableKind::Syllable, 143, 6, false, "abcd-"},              // 0.5
        {"less than half a hyphen", SyllableKind::Syllable, 142, 6, false, "abcd"},
        {"overlapping", SyllableKind::Syllable, 120, 6, false, "abcd"},
        {"end of word", SyllableKind::EndWord, 200, 6, false, "abcd"},
        {"end of line", SyllableKind::EndLine, 200, 6, false, "abcd"},
        {"last of the part", SyllableKind::Syllable, 200, 6, true, "abcd"},
        {"bounded at 200 bytes", SyllableKind::Syllable, 100000, 1, false, "abcd" + std::string(196, '-')},
        {"a font without a hyphen width", SyllableKind::Syllable, 200, 0, false, "abcd"},
    };
    for (const auto& c : cases) {
        Display d;
        d.measure.hyphen = c.hyphen;
        // Set again because the Display constructor passed on the default hyphen width. The wide
        // band keeps the syllable at 100000 within the round, so the 200-byte bound is what stops
        // the padding.
        d.view.setGeometry(pixelPerMs(200000), c.hyphen);
        appendSyllable(d.song, 1, "abcd", c.kind, 100);
        if (!c.last) appendSyllable(d.song, 1, "ef", SyllableKind::EndWord, c.nextAt);
        d.round(1);
        ASSERT_FALSE(d.frame.texts.empty()) << c.what;
        EXPECT_EQ(d.frame.texts[0].text, c.drawn) << c.what;
        EXPECT_EQ(d.frame.texts[0].hyphens, c.drawn.size() - 4) << c.what << ": the padding is counted";
        // lastText holds the syllable as sung, without the padding drawn after it.
        EXPECT_EQ(d.view.line(1).lastText, c.last ? "abcd" : "ef") << c.what << ": hyphens are not kept";
    }
}

TEST(SingAlong, CollisionTest) {
    // The first word stands at 100 and is 40 wide; the average character is 7 wide.
    struct Case {
        const char* what;
        SyllableKind firstKind;
        int32_t secondAt;
        bool collide;
    };
    // The first word ends at 140. Within a word the next syllable collides at a gap of 0 or less;
    // after a word or line end it needs more than one average character, so a gap of 7 collides
    // and 8 does not.
    const Case cases[] = {
        {"mid-word, touching", SyllableKind::Syllable, 140, true},
        {"mid-word, one pixel apart", SyllableKind::Syllable, 141, false},
        {"word end within one character", SyllableKind::EndWord, 147, true},
        {"word end one character apart", SyllableKind::EndWord, 148, false},
        {"line end within one character", SyllableKind::EndLine, 147, true},
        {"same moment", SyllableKind::EndWord, 100, true},
    };
    for (const auto& c : cases) {
        Display d;
        appendSyllable(d.song, 1, "abcd", c.firstKind, 100);
        appendSyllable(d.song, 1, "ef", SyllableKind::EndWord, c.secondAt);
        d.round(1);
        EXPECT_EQ(d.view.line(1).overflowRun, c.collide ? 1 : 0) << c.what;
        // A first collision adds 1 %: 60000 becomes 60600.
        EXPECT_EQ(d.view.line(1).speed, c.collide ? 60600 : 60000) << c.what;
    }
}

TEST(SingAlong, SpeedAdaptsPerRoundWithinItsBounds) {
    // Two syllables sung together collide at any speed.
    Display d(pixelPerMs(200000));
    // Equal times give equal x whatever the speed, so every round collides and the run keeps
    // growing.
    appendSyllable(d.song, 1, "a", SyllableKind::EndWord, 1000);
    appendSyllable(d.song, 1, "b", SyllableKind::EndWord, 1000);
    d.view.line(1).speed = kStartSpeed;
    int64_t now = 100000;
    // The values match adding 1 % once for each round in the run, truncating each time: the fourth
    // round takes 10615 through 10721, 10828 and 10936 to 11045. The longer words keep colliding,
    // the faster the line speeds up.
    const int32_t growing[] = {10100, 10303, 10615, 11045};  // +1 %, +2.01 %, +3.03 %, +4.06 %
    for (int32_t want : growing) {
        d.round(1, 0, now += 16);
        EXPECT_EQ(d.view.line(1).speed, want);
    }
    // Apart again: the speed holds for two seconds after the last collision, then shrinks 1 % a round.
    d.song.part(1)->items[1].time = 900000;
    d.round(1, 0, now += 16);
    EXPECT_EQ(d.view.line(1).speed, 11045);
    EXPECT_EQ(d.view.line(1).overflowRun, 0);
    // By these numbers the two seconds run from the first clear round at 100080, not from the last
    // collision at 100064: 102080 still holds the speed and 102081 lets it shrink. 11045 * 0.99 is
    // 10934.55, truncated to 10934.
    d.round(1, 0, now + 2000);
    EXPECT_EQ(d.view.line(1).speed, 11045) << "exactly two seconds";
    d.round(1, 0, now + 2001);
    EXPECT_EQ(d.view.line(1).speed, 10934);
    d.view.line(1).speed = 1005;
    d.round(1, 0, now + 3000);
    EXPECT_EQ(d.view.line(1).speed, kMinSpeed) << "trunc(994.95) raised to the floor";

    // A lasting collision climbs to the bound and stays there.
    d.song.part(1)->items[1].time = 1000;
    // The run makes each step larger than the one before, so 200 rounds are ample to climb from
    // the floor to the bound.
    for (int i = 0; i < 200; ++i) d.round(1, 0, now += 16);
    EXPECT_EQ(d.view.line(1).speed, kMaxSpeed);
}

TEST(SingAlong, SpeedHoldsWhenNothingIsAhead) {
    Display d;
    appendSyllable(d.song, 1, "a", SyllableKind::EndWord, 5000);
    d.view.line(1).speed = 30000;
    // At this speed the syllable stands at (5000 - 9000) / 2 = -2000. With nothing still to come
    // there is no spacing to judge, so the line neither grows nor shrinks.
    d.round(1, 9000, 100000);  // the syllable has passed the now line
    EXPECT_EQ(d.view.line(1).speed, 30000);
}

TEST(SingAlong, ScrollWindowOfOneRound) {
    // Font width 7: gone for good below -140, the round ends after the first beyond 800 + 70.
    Display d(pixelPerMs(800, 7));
    const int32_t times[] = {859, 860, 1300, 1871, 1900, 41000};
    // With the clock at 1000 these stand at -141, -140, 300, 871, 900 and 40000. The first is past
    // the left limit and moves firstShown to 1. The one at -140 is still drawn, and 871 is drawn
    // as the first beyond 870 and ends the round, so 900 is not reached.
    for (int32_t t : times) appendSyllable(d.song, 1, "x", SyllableKind::EndWord, t);
    d.round(1, 1000);
    EXPECT_EQ(d.view.line(1).firstShown, 1);
    ASSERT_EQ(d.frame.texts.size(), 3u);
    EXPECT_EQ(d.frame.texts[0].x, -140);
    EXPECT_EQ(d.frame.texts[2].x, 871);
    EXPECT_EQ(d.view.line(1).lastX, 871);

    // Far beyond the right edge: not drawn, but remembered.
    Display far(pixelPerMs(200000, 7));
    appendSyllable(far.song, 1, "x", SyllableKind::EndWord, 100);
    appendSyllable(far.song, 1, "y", SyllableKind::EndWord, 40000);
    far.round(1);
    // The band is wide enough for the round to reach "y" at 40000. It is left out of the drawn
    // texts, yet lastX and lastText still take it.
    ASSERT_EQ(far.frame.texts.size(), 1u);
    EXPECT_EQ(far.view.line(1).lastX, 40000);
    EXPECT_EQ(far.view.line(1).lastText, "y");
}

TEST(SingAlong, MissingPartsAndMinimised) {
    Display d;
    appendSyllable(d.song, 1, "one", SyllableKind::EndWord, 100);
    appendSyllable(d.song, 3, "three", SyllableKind::EndWord, 100);
    struct Step {
        int part;
        size_t texts;
        LyricCopy copy;
    };
    // Part 2 has no syllables but still uses up its round, so the copy stays with part 3 and the
    // cycle starts again at 1.
    const Step steps[] = {
        {1, 1, LyricCopy::None}, {2, 0, LyricCopy::None}, {3, 1, LyricCopy::ToClient}, {1, 1, LyricCopy::None}};
    for (const auto& s : steps) {
        d.round(3);
        EXPECT_EQ(d.frame.part, s.part);
        EXPECT_EQ(d.frame.texts.size(), s.texts) << "part " << s.part;
        EXPECT_EQ(d.frame.copy, s.copy) << "part " << s.part;
    }
    // Minimised (drawing part 2 is next): only part 1, copied to the whole window.
    d.round(3, 0, 0, true);
    // The round that falls on part 2 draws nothing and only puts the turn back to part 1.
    EXPECT_EQ(d.frame.part, 0) << "part 2 is skipped";
    EXPECT_EQ(d.view.drawingPart(), 1);
    // Minimised, part 1 is the whole picture, so its own round copies it although three parts are
    // given.
    d.round(3, 0, 0, true);
    EXPECT_EQ(d.frame.part, 1);
    EXPECT_EQ(d.frame.copy, LyricCopy::ToWindow);
    EXPECT_FALSE(d.frame.nowLine);
}

TEST(SingAlong, LongTextsAreBounded) {
    Display d;
    // Here the text alone is longer than the bound and is itself cut, without any hyphens.
    appendSyllable(d.song, 1, std::string(250, 'w'), SyllableKind::EndWord, 100);
    d.round(1);
    ASSERT_EQ(d.frame.texts.size(), 1u);
    EXPECT_EQ(d.frame.texts[0].text.size(), kMaxDrawnText);
}

TEST(SingAlong, ResetAndReload) {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("KARVO_TEST_TMP");
    // An unset variable gives a null pointer, which must not reach the path constructor, hence the
    // fallback.
    fs::path songs = fs::path(tmp ? tmp : "/tmp") / "sing-along-reload" / "SONGS";
    // Clears what an interrupted run may have left, so the two saves below start from an empty
    // folder.
    fs::remove_all(songs.parent_path());
    fs::create_directories(songs);
    test::ScriptedPrompts prompts;
    test::RecordingHost host;
    ManualClock clock;
    test::FakeDrive drive{clock};
    test::ScriptedRandom random;
    random.numbers = {1, 2, 3, 4};
    SongFiles files(songs, host, prompts, drive, clock, random);
    CurrentDisc disc;
    disc.trackCount = 2;

    Song timed, untimed;
    appendSyllable(timed, 1, "a", SyllableKind::EndWord, 700);
    // Part 2 has a time but part 1 does not, and the song as a whole must still count as untimed.
    appendSyllable(untimed, 1, "a", SyllableKind::EndWord, 0);
    appendSyllable(untimed, 2, "b", SyllableKind::EndWord, 900);
    ASSERT_TRUE(files.saveSong(timed, disc, 1));
    ASSERT_TRUE(files.saveSong(untimed, disc, 2));

    SingAlong view;
    Song song;
    // Stale values from an earlier track: the reload has to reset the scroll position and leave
    // the speed.
    view.line(1).firstShown = 5;
    view.line(1).speed = 4321;
    view.reloadSong(song, files, disc, 1);
    EXPECT_TRUE(view.songTimed());
    // reloadSong writes the part count into the disc's track record, and lyricLines reads it from
    // there.
    EXPECT_EQ(disc.track(1).partCount, 1);
    EXPECT_EQ(view.lyricLines(&disc.track(1)), 1);
    EXPECT_EQ(view.line(1).firstShown, 0);
    EXPECT_EQ(view.line(1).speed, 4321) << "speeds carry over to the next track";

    view.reloadSong(song, files, disc, 2);
    EXPECT_FALSE(view.songTimed());
    EXPECT_EQ(disc.track(2).partCount, 0) << "an untimed song shows no lyric band";
    EXPECT_TRUE(song.part(2));
    // Forces a part count back in to show that lyricLines also depends on the song being timed,
    // not on the count alone.
    disc.track(2).partCount = 2;
    EXPECT_EQ(view.lyricLines(&disc.track(2)), 0);

    // Track 0 means no track: the song is emptied, so parts of the previous one cannot stay on
    // screen.
    view.reloadSong(song, files, disc, 0);
    EXPECT_FALSE(view.songTimed());
    EXPECT_EQ(highestPart(song), 0);

    // The song itself has times, but without a track it does not count as timed.
    view.reset(timed, nullptr);
    EXPECT_FALSE(view.songTimed());
    EXPECT_TRUE(prompts.asked.empty());
    fs::remove_all(songs.parent_path());
}

}  // namespace
}  // namespace karvo
