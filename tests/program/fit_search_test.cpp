/*
 * Checks the search that spreads tracks over sides of limited length, filling one side after
 * another. Its marks hold a side number per track, 0 for a track left out, and its program text
 * lists two-digit track numbers with "SI" closing each side. Small or easy discs are compared with
 * a separate ordered search, full discs with totals worked out in the test. The remaining tests
 * step the search by hand, cancel it through a shared flag and turn marks into text.
 */
#include "program/fit_search.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <sstream>

#include "program/ordered_search.h"

namespace karvo {
namespace {

std::string describe(const std::vector<int32_t>& len, int minutes, int sides) {
    std::ostringstream out;
    out << "minutes " << minutes << " sides " << sides << " lengths";
    for (int32_t l : len) out << ' ' << l;
    return out.str();
}

std::vector<uint8_t> fastMarks(const std::vector<int32_t>& len, int minutes, int sides) {
    auto result = runFitSearch(len, minutes, sides);
    return result ? result->sideMarks : std::vector<uint8_t>{};
}

// Discs of several kinds: whole minutes (many exact fits and ties), a few
// distinct lengths (many equal totals), free seconds, and some zero-length
// and over-long tracks.
std::vector<int32_t> randomDisc(std::mt19937& rng, int n) {
    // Drawn once per disc, so all its tracks are of one kind.
    const int kind = static_cast<int>(rng() % 4);
    std::vector<int32_t> len(n);
    for (auto& l : len) {
        switch (kind) {
            case 0:
                l = 60 * static_cast<int32_t>(1 + rng() % 7);
                break;
            case 1:
                // Multiples of 125 make different sets add up alike: 125 + 250 equals 375, which
                // tests how ties are settled.
                l = std::array<int32_t, 3>{125, 250, 375}[rng() % 3];
                break;
            case 2:
                l = static_cast<int32_t>(90 + rng() % 400);
                break;
            default:
                l = rng() % 8 == 0 ? 0 : static_cast<int32_t>(rng() % 1500);
                break;
        }
    }
    return len;
}

TEST(FitSearch, MatchesOrderedSearchOnRandomDiscs) {
    // The fixed seed gives the same discs on every run, so a failing round can be repeated.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 4000; ++round) {
        const int n = static_cast<int>(round < 3600 ? rng() % 15 : 15 + rng() % 4);
        const auto len = randomDisc(rng, n);
        const int64_t sum = std::accumulate(len.begin(), len.end(), int64_t{0});
        // Ranges from 0 to one minute past the whole minutes of the disc, so that everything may
        // fit on one side. A sum of 500 s gives 0 to 9 minutes, and 9 minutes hold 540 s. The + 2
        // also keeps the divisor above zero for an empty disc.
        const int minutes = static_cast<int>(rng() % (sum / 60 + 2));
        const int sides = static_cast<int>(rng() % 6);
        ASSERT_EQ(fastMarks(len, minutes, sides), orderedSearch(len, minutes, sides)) << describe(len, minutes, sides);
    }
}

// Long discs where the ordered search still ends soon: whole-minute tracks
// and limits, so an exact fit is met early.
TEST(FitSearch, MatchesOrderedSearchOnLongDiscsWithExactFits) {
    std::mt19937 rng(546);
    for (int round = 0; round < 40; ++round) {
        const int n = static_cast<int>(40 + rng() % 60);
        std::vector<int32_t> len(n);
        for (auto& l : len) l = 60 * static_cast<int32_t>(2 + rng() % 6);
        const int minutes = static_cast<int>(30 + rng() % 60);
        const int sides = static_cast<int>(1 + rng() % 9);
        ASSERT_EQ(fastMarks(len, minutes, sides), orderedSearch(len, minutes, sides)) << describe(len, minutes, sides);
    }
}

struct EdgeCase {
    const char* what;
    std::vector<int32_t> len;
    int minutes;
    int sides;
    const char* program;
    bool quick;
};

TEST(FitSearch, EdgeCases) {
    // For {120, 120, 170} and 300 s the best total is 290, reached with either 120; the tie leaves
    // out track 1, giving "0203SI", then "01SI". For {200, 400, 100, 400} side 1 takes 200 + 100,
    // and neither 400 fits on side 2, so the program ends there. Taken literally, 9999 minutes
    // would hold both 20000 s tracks on one side; the split shows that the limit is capped.
    const EdgeCase cases[] = {
        {"all tracks fit", {200, 300, 400}, 45, 2, "010203SI", true},
        {"no tracks", {}, 45, 2, "", true},
        {"exact fit, earliest tracks first", {600, 900, 1200, 300}, 30, 2, "010204SI03SI", false},
        {"equal best totals leave out earlier tracks", {120, 120, 170}, 5, 2, "0203SI01SI", false},
        {"one side leaves the rest out", {120, 120, 170}, 5, 1, "0203SI", false},
        {"zero minutes give an empty program", {120, 120, 170}, 0, 3, "", false},
        {"a track longer than the limit is never placed", {1000, 100, 100}, 5, 3, "0203SI", false},
        {"no sides keep every track on side 1", {300, 300}, 5, 0, "0102SI", false},
        {"an empty side ends the program", {200, 400, 100, 400}, 5, 3, "0103SI", false},
        {"minutes above the range count as the largest", {20000, 20000}, 9999, 2, "02SI01SI", false},
        {"negative lengths count as zero", {-5, 400, 100}, 5, 2, "03SI", false},
    };
    for (const auto& c : cases) {
        auto result = runFitSearch(c.len, c.minutes, c.sides);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->program, c.program) << c.what;
        EXPECT_EQ(result->quick, c.quick) << c.what;
    }
}

// On full-size discs, check each side against the reachable totals of its
// free tracks, found independently.
TEST(FitSearch, FullDiscSidesTakeTheLargestTotalThatFits) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        std::vector<int32_t> len(99);
        for (auto& l : len) l = static_cast<int32_t>(120 + rng() % 301);
        const int minutes = static_cast<int>(20 + rng() % 100);
        FitSearch search(len, minutes, 9);
        // The marks and totals below are read only after step() returns false, when all sides are
        // settled.
        while (search.step()) {
        }
        const auto& marks = search.sideMarks();
        std::vector<bool> placedBefore(99, false);
        for (int s = 1; s <= 9; ++s) {
            // reach[x] tells whether some set of the tracks still free adds up to exactly x
            // seconds.
            std::vector<bool> reach(minutes * 60 + 1, false);
            reach[0] = true;
            for (int t = 0; t < 99; ++t) {
                if (placedBefore[t]) continue;
                // Runs downwards so that a track counts once. Upwards, a track of 120 s would mark
                // 120 and then 240 from its own entry.
                for (int x = minutes * 60; x >= len[t]; --x) reach[x] = reach[x] || reach[x - len[t]];
            }
            // The scan down must stop, since reach[0] is set.
            int best = minutes * 60;
            while (!reach[best]) --best;
            // Only totals are compared, because several sets of tracks may share the best one. The
            // search's own marks then decide which tracks are taken from the next side.
            ASSERT_EQ(search.sideTotalSec(s), best) << "side " << s << " " << describe(len, minutes, 9);
            for (int t = 0; t < 99; ++t) placedBefore[t] = placedBefore[t] || marks[t] == s;
        }
    }
}

class CountingProgress : public FitProgress {
public:
    void fitProgress(const FitSearch& search) override {
        ++reports;
        EXPECT_LE(search.rowsDone(), search.rowsTotal());
        if (reports == cancelAfter) cancel->store(true);
    }
    int reports = 0;
    // Reports count from 1, so -1 never matches and cancel may stay null. Any positive value needs
    // cancel to be set.
    int cancelAfter = -1;
    std::atomic<bool>* cancel = nullptr;
};

std::vector<int32_t> fullDisc() {
    std::vector<int32_t> len(99);
    // 37 and 301 share no factor, so the 99 lengths all differ, within 120 to 420 s.
    for (int t = 0; t < 99; ++t) len[t] = 120 + (t * 37) % 301;
    return len;
}

TEST(FitSearch, RunsInBoundedSteps) {
    FitSearch search(fullDisc(), 45, 2);
    int steps = 0;
    int side = 0;
    int rows = 0;
    while (search.step()) {
        ++steps;
        // The row count starts again with each side, so the baseline must too, or the difference
        // would mix two sides.
        if (search.side() != side) side = search.side(), rows = 0;
        EXPECT_LE(search.rowsDone() - rows, FitSearch::kRowsPerStep) << "step " << steps;
        rows = search.rowsDone();
    }
    EXPECT_GT(steps, 99 / FitSearch::kRowsPerStep);
    EXPECT_EQ(search.side(), 2);
}

TEST(FitSearch, CancelEndsTheRunWithoutAResult) {
    std::atomic<bool> cancel = false;
    CountingProgress progress;
    progress.cancel = &cancel;
    progress.cancelAfter = 2;
    EXPECT_FALSE(runFitSearch(fullDisc(), 45, 2, &cancel, &progress));
    EXPECT_EQ(progress.reports, 2);

    // The flag is still set from the run before; the search doesn't clear it and ends before its
    // first report.
    CountingProgress none;
    EXPECT_FALSE(runFitSearch(fullDisc(), 45, 2, &cancel, &none));
    EXPECT_EQ(none.reports, 0);

    cancel = false;
    EXPECT_TRUE(runFitSearch(fullDisc(), 45, 2, &cancel, &none));
    EXPECT_GT(none.reports, 0);
}

struct WriteCase {
    std::vector<uint8_t> marks;
    const char* program;
};

TEST(WriteProgram, Table) {
    std::vector<uint8_t> twelve(12, 0);
    twelve[9] = 1;
    twelve[11] = 2;
    // Writing stops at the first side without tracks: {2, 2} has nothing on side 1 and gives "",
    // and {1, 0, 3} loses track 3 because side 2 is empty. Marks count from 0 and tracks from 1,
    // so twelve[9] is track 10.
    const WriteCase cases[] = {
        {{1, 2, 1, 2}, "0103SI0204SI"}, {{}, ""}, {{0, 0}, ""}, {{2, 2}, ""}, {{1, 0, 3}, "01SI"}, {twelve, "10SI12SI"},
    };
    for (const auto& c : cases) {
        std::string marks;
        // to_string makes digits of the mark; appended directly, a uint8_t would become a control
        // character.
        for (uint8_t m : c.marks) marks += std::to_string(m) + ' ';
        EXPECT_EQ(writeProgram(c.marks), c.program) << "marks " << marks;
    }
}

}  // namespace
}  // namespace karvo
