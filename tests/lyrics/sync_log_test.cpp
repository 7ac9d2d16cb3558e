/*
 * Checks the log that tells how closely the drawn lyrics follow the clock. A SingAlong is prepared
 * from a song, a track and a geometry, then partDrawn is called once a frame with rising clocks,
 * and the entries, extremes and written text are compared. Each part's first frame sets its
 * starting point, so the frames must begin before the syllables that are to be logged.
 */
#include "lyrics/sync_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "database/current_disc.h"
#include "platform/text.h"

namespace karvo {
namespace {

TEST(SyncLogTest, EachSyllableIsLoggedOnTheFirstFrameThatReachesTheNowLineAndItsTime) {
    struct Expect {
        int index;
        // `difference` is the logged clock minus the syllable's time, negative when it arrives
        // early. `due` is the first frame at or after that time, so it can be later than `clock`.
        int32_t clock, difference, due;
    };
    struct Case {
        int32_t speed;
        std::vector<int32_t> frames;
        std::vector<Expect> expected;
        // The difference is the largest by size with its sign kept, so -25 wins over 10. The lag
        // is `due` minus the syllable's time: 7, 4 and 10 in both cases.
        int32_t largestDifference, largestLag;
    };
    // With the line drawn at x 400 of 400.5, a syllable reaches it half a pixel before its time:
    // 3 ms at 10000 pixels a minute, 30 ms at 1000.
    const Case cases[] = {
        {10000, {990, 1007, 1024, 1110}, {{0, 1007, 7, 1007}, {1, 1024, 4, 1024}, {2, 1110, 10, 1110}}, 10, 10},
        {1000,
         {960, 975, 990, 1007, 1024, 1110},
         {{0, 975, -25, 1007}, {1, 1007, -13, 1024}, {2, 1110, 10, 1110}},
         -25,
         10},
    };
    for (const Case& c : cases) {
        Song song;
        for (int32_t t : {1000, 1020, 1100}) appendSyllable(song, 1, "la", SyllableKind::EndWord, t);
        appendSyllable(song, 2, "lo", SyllableKind::EndWord, 900);
        TrackEntry track;
        copyBounded(track.file, "11111111.KCD");
        SingAlong singAlong;
        singAlong.reset(song, &track);
        LyricGeometry g;
        g.nowX = 400.5;
        singAlong.setGeometry(g, 5);
        singAlong.line(1).speed = c.speed;

        SyncLog log;
        for (int32_t clock : c.frames) log.partDrawn(song, singAlong, 1, clock);
        log.partDrawn(song, singAlong, 2, 1110);  // already past on the part's first frame: not counted
        ASSERT_EQ(log.entries().size(), c.expected.size()) << c.speed;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const SyncLog::Entry& e = log.entries()[i];
            const Expect& x = c.expected[i];
            EXPECT_EQ(e.index, x.index) << c.speed << " #" << i;
            EXPECT_EQ(e.clockMs, x.clock) << c.speed << " #" << i;
            EXPECT_EQ(e.differenceMs(), x.difference) << c.speed << " #" << i;
            EXPECT_EQ(e.dueClockMs, x.due) << c.speed << " #" << i;
        }
        EXPECT_EQ(log.largestDifferenceMs(), c.largestDifference) << c.speed;
        EXPECT_EQ(log.largestLagMs(), c.largestLag) << c.speed;

        log.restart();
        log.partDrawn(song, singAlong, 1, 2000);
        // The earlier entries stay; the next frame counts as a first one again, with its past
        // syllables passed over.
        EXPECT_EQ(log.entries().size(), c.expected.size()) << "a restart counts nothing already past";
    }
}

TEST(SyncLogTest, WritesOneLinePerSyllable) {
    Song song;
    appendSyllable(song, 1, "la", SyllableKind::EndWord, 1000);
    appendSyllable(song, 1, "li", SyllableKind::EndWord, 2000);
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    SingAlong singAlong;
    singAlong.reset(song, &track);
    LyricGeometry g;
    g.nowX = 400;
    singAlong.setGeometry(g, 5);
    SyncLog log;
    // The frame at 900 only sets the start. At 1999 "li" is a sixth of a pixel away and is logged
    // 1 ms early; no frame at or after 2000 follows, so its lag is written as "-".
    for (int32_t clock : {900, 1004, 1999}) log.partDrawn(song, singAlong, 1, clock);
    std::ostringstream out;
    log.write(out);
    EXPECT_EQ(out.str(),
              "# part index time_ms clock_ms difference_ms speed lag_ms text\n"
              "1 0 1000 1004 4 10000 4 la\n"
              "1 1 2000 1999 -1 10000 - li\n");
}

}  // namespace
}  // namespace karvo
