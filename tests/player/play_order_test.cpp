/*
 * Builds play orders from a small synthetic disc and checks the sequence of nodes, the current
 * node and what buildPlayOrder writes back into the disc: playList and playLength. The disc holds
 * the input too (play flags, program or shuffle mode, saved lists), and the PlayOrder passed in
 * counts as well, since a rebuild takes its current node and its old sequence into account. Random
 * numbers come from a source with a chosen or default seed, so a failing shuffle can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/current_disc.h"
#include "player/play_order.h"
#include "platform/random.h"

namespace karvo {
namespace {

// Track i is 100 + i seconds long, so no two tracks have the same length and a wrong track in the
// order shows in the sum of playLength.
CurrentDisc discOf(int trackCount) {
    CurrentDisc disc;
    std::vector<int16_t> lengths;
    for (int i = 1; i <= trackCount; ++i) lengths.push_back(static_cast<int16_t>(100 + i));
    readNewDisc(disc, lengths);
    return disc;
}

// Turns an order into text that a table can hold: nodes for 2 with a mark, 7, and 7 with a mark
// give "2p 7 7p".
std::string describe(const PlayOrder& order) {
    std::string text;
    for (int i = 0; i < order.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += std::to_string(order.node(i).track);
        if (order.node(i).pauseMark) text += 'p';
    }
    return text;
}

// One build on a disc of six tracks: the fields up to restore are its input, the rest is the
// expected result.
struct BuildCase {
    const char* name;
    std::vector<int> deselected;
    bool program;
    const char* playList;
    const char* prgList;
    int startTrack;
    bool restore;
    const char* order;  // tracks in order, 'p' marks a PauseMark
    const char* playListAfter;
    int currentTrack;  // 0: none
};

// Saved lists are read two characters at a time. In a program "SI" marks the next number, even
// across an item that is skipped: "SIxx05-1" drops "xx" and "-1" and gives "5p". The list written
// back holds the numbers without marks, so "SI0207SI07" gives "020707". A restored list stays as
// it was saved, even when some of its tracks are left out of the order.
const BuildCase kBuild[] = {
    {"normal skips deselected", {2, 5}, false, "", "", 0, false, "1 3 4 6", "01030406", 0},
    {"normal starts at the start track", {}, false, "", "", 4, false, "1 2 3 4 5 6", "010203040506", 4},
    {"start track deselected: none current", {4}, false, "", "", 4, false, "1 2 3 5 6", "0102030506", 0},
    {"restored list keeps its order", {}, false, "0503", "", 0, true, "5 3", "0503", 0},
    {"restored list drops deselected", {3}, false, "0503", "", 5, true, "5", "0503", 5},
    {"restored list drops tracks the disc lacks", {}, false, "07000502", "", 0, true, "5 2", "07000502", 0},
    {"empty saved list builds afresh", {}, false, "", "", 0, true, "1 2 3 4 5 6", "010203040506", 0},
    {"no restore ignores the saved list", {}, false, "0503", "", 0, false, "1 2 3 4 5 6", "010203040506", 0},
    {"program marks", {}, true, "", "SI0207SI07", 7, false, "2p 7 7p", "020707", 7},
    {"program of a marked track", {}, true, "", "SI03", 0, false, "3p", "03", 0},
    {"program ignores Play flags", {2}, true, "", "0202", 0, false, "2 2", "0202", 0},
    {"program skips items that are not numbers", {}, true, "", "SIxx05-1", 0, false, "5p", "05", 0},
    {"program restored leaves PlayList", {}, true, "0101", "0306", 0, true, "3 6", "0101", 0},
    {"program may name a missing track", {}, true, "", "12", 0, false, "12", "12", 0},
    {"empty program is an empty order", {}, true, "", "", 0, false, "", "", 0},
    {"every track deselected", {1, 2, 3, 4, 5, 6}, false, "", "", 0, false, "", "", 0},
};

TEST(BuildPlayOrder, Table) {
    for (const BuildCase& c : kBuild) {
        CurrentDisc disc = discOf(6);
        for (int t : c.deselected) disc.track(t).play = false;
        disc.program = c.program;
        std::strcpy(disc.playList, c.playList);
        std::strcpy(disc.prgList, c.prgList);
        PlayOrder order;
        FixedRandom random;
        buildPlayOrder(order, disc, makePosition(c.startTrack, 0, 0, 0), true, c.restore, random);
        EXPECT_EQ(describe(order), c.order) << c.name;
        EXPECT_STREQ(disc.playList, c.playListAfter) << c.name;
        EXPECT_EQ(order.currentTrack(), c.currentTrack) << c.name;
        // The expected length sums the nodes, so a track programmed twice counts twice: "1 3 4 6"
        // gives 101 + 103 + 104 + 106 = 414. The range check is needed because a program may name
        // track 12 on this disc of six, which adds nothing.
        int32_t length = 0;
        for (int t : order.tracks())
            if (t >= 1 && t <= 6) length += disc.track(t).length;
        EXPECT_EQ(disc.playLength, length) << c.name;
    }
}

TEST(BuildPlayOrder, CurrentNodeWinsOverStartPosition) {
    CurrentDisc disc = discOf(5);
    PlayOrder order;
    FixedRandom random;
    buildPlayOrder(order, disc, {}, false, false, random);
    // Makes track 3 current before the rebuild; the start position in track 5 must then be
    // ignored.
    order.setCurrent(order.find(3));
    buildPlayOrder(order, disc, makePosition(5, 1, 0, 0), false, false, random);
    EXPECT_EQ(order.currentTrack(), 3);
}

TEST(BuildPlayOrder, ReshuffleKeepsThePlayingTrackFirst) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        CurrentDisc disc = discOf(12);
        disc.shuffle = true;
        // A deselected track must stay out of the shuffle, so eleven of the twelve are expected.
        disc.track(4).play = false;
        PlayOrder order;
        FixedRandom random(seed);
        // The order is still empty here, so the playing track comes from the start position, track
        // 9.
        buildPlayOrder(order, disc, makePosition(9, 0, 0, 0), true, false, random);
        std::vector<int> tracks(order.tracks().begin(), order.tracks().end());
        ASSERT_FALSE(tracks.empty());
        EXPECT_EQ(tracks.front(), 9) << "seed " << seed;
        EXPECT_EQ(order.current(), 0) << "seed " << seed;
        // Sorting removes the shuffle, so the comparison shows that each selected track occurs
        // exactly once, whatever the seed.
        std::sort(tracks.begin(), tracks.end());
        EXPECT_EQ(tracks, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12})) << "seed " << seed;
    }
}

TEST(BuildPlayOrder, ShuffleWithoutReshuffleKeepsTheOrder) {
    CurrentDisc disc = discOf(8);
    disc.shuffle = true;
    // Starts without track 8, so that selecting it later adds a track the shuffled order has not
    // seen.
    disc.track(8).play = false;
    PlayOrder order;
    FixedRandom random(5);
    buildPlayOrder(order, disc, {}, true, false, random);
    std::vector<int> before(order.tracks().begin(), order.tracks().end());

    // Deselect one track, select the eighth again: the rest keep their
    // places and the new one comes last.
    const int dropped = before[2];
    disc.track(dropped).play = false;
    disc.track(8).play = true;
    // The fourth argument is now false: the order is brought up to date without a new shuffle.
    buildPlayOrder(order, disc, {}, false, false, random);
    std::vector<int> expected;
    for (int t : before)
        if (t != dropped) expected.push_back(t);
    expected.push_back(8);
    EXPECT_EQ(std::vector<int>(order.tracks().begin(), order.tracks().end()), expected);
}

TEST(BuildPlayOrder, RandomSourceStaysInRange) {
    TimeSeededRandom random(12345);
    for (int n : {1, 2, 7, 99}) {
        for (int i = 0; i < 200; ++i) {
            const int r = random.nextBelow(n);
            ASSERT_TRUE(r >= 0 && r < n) << "n " << n << " gave " << r;
        }
    }
    // No number lies below zero, and the call still returns 0.
    EXPECT_EQ(random.nextBelow(0), 0);
}

}  // namespace
}  // namespace karvo
