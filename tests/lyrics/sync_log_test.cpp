#include "lyrics/sync_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "database/current_disc.h"
#include "platform/text.h"

namespace karvo {
namespace {

TEST(SyncLogTest, EachSyllableIsLoggedOnTheFirstFrameThatReachesTheNowLine) {
    Song song;
    for (int32_t t : {1000, 1020, 1100}) AppendSyllable(song, 1, "la", SyllableKind::EndWord, t);
    AppendSyllable(song, 2, "lo", SyllableKind::EndWord, 900);
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    SingAlong singAlong;
    singAlong.Reset(song, &track);
    LyricGeometry g;
    g.nowX = 400.5;  // the line is drawn at x 400
    singAlong.setGeometry(g, 5);

    SyncLog log;
    // At 10000 pixels a minute a pixel is 6 ms: a syllable reaches x 400 up to 3 ms before its time.
    for (int32_t clock : {990, 1007, 1024, 1110}) log.partDrawn(song, singAlong, 1, clock);
    log.partDrawn(song, singAlong, 2, 1110);  // already past on the part's first frame: not counted
    struct Expect {
        int index;
        int32_t clock, difference;
    };
    const Expect expected[] = {{0, 1007, 7}, {1, 1024, 4}, {2, 1110, 10}};
    ASSERT_EQ(log.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(log.entries()[i].index, expected[i].index) << i;
        EXPECT_EQ(log.entries()[i].clockMs, expected[i].clock) << i;
        EXPECT_EQ(log.entries()[i].differenceMs(), expected[i].difference) << i;
    }
    EXPECT_EQ(log.largestDifferenceMs(), 10);
    std::ostringstream out;
    log.write(out);
    EXPECT_NE(out.str().find("\n1 2 1100 1110 10 la\n"), std::string::npos) << out.str();

    log.restart();
    log.partDrawn(song, singAlong, 1, 2000);
    EXPECT_EQ(log.entries().size(), std::size(expected)) << "a restart counts nothing already past";
}

}  // namespace
}  // namespace karvo
