/*
 * Checks how a scratch given as text becomes a place on the disc, in two stages.
 * parseScratchOption turns the text into a track, a time within it, a kind, a length and a repeat
 * count, or gives a reason; placeScratches then adds the track's start.
 */
#include "cd/scratch_option.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(ScratchOption, ParseTable) {
    using K = Scratch::Kind;
    // Rows with ok false leave the later fields at zero; the loop moves on before reading them.
    struct Case { const char* text; bool ok; int track; int32_t atMs; K kind; int32_t lengthMs; int repeats; };
    const Case cases[] = {
        {"3:62.5:forward:800", true, 3, 62500, K::ForwardJump, 800, 1},
        {"2:40:circular:1500:3", true, 2, 40000, K::CircularSkip, 1500, 3},
        {"5:10:unreadable:2000", true, 5, 10000, K::Unreadable, 2000, 1},
        {"1:0:forward:1", true, 1, 0, K::ForwardJump, 1, 1},
        {"0:10:forward:800", false}, {"100:10:forward:800", false}, {"3:-1:forward:800", false},
        {"3:62.5:sideways:800", false}, {"3:62.5:forward:0", false}, {"3:62.5:forward", false},
        {"3:62.5:forward:800:2", false},  // only a circular skip repeats
        {"3:1e3:forward:800", false}, {"", false}, {"a:b:c:d", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = parseScratchOption(c.text, &error);
        // Has to stop the test on a mismatch, since o is dereferenced below.
        ASSERT_EQ(o.has_value(), c.ok) << "'" << c.text << "'";
        if (!c.ok) {
            EXPECT_NE(error.find(c.text), std::string::npos) << "the reason names the text: " << error;
            continue;
        }
        EXPECT_EQ(o->track, c.track) << c.text;
        EXPECT_EQ(o->atMsInTrack, c.atMs) << c.text;
        EXPECT_EQ(o->kind, c.kind) << c.text;
        EXPECT_EQ(o->lengthMs, c.lengthMs) << c.text;
        EXPECT_EQ(o->repeats, c.repeats) << c.text;
    }
}

TEST(ScratchOption, PlacedOnTheDiscScale) {
    // Number, first sector and length in sectors: track 2 starts at sector 2250, which is 30 s.
    std::vector<TrackInfo> tracks{{1, 0, 75 * 30}, {2, 75 * 30, 75 * 40}};
    auto placed = placeScratches({*parseScratchOption("2:1.5:forward:800"), *parseScratchOption("7:1:forward:800")},
                                 tracks);
    ASSERT_EQ(placed.size(), 1u) << "a track the disc lacks is left out";
    // 1.5 s into track 2 is 31500 ms on the disc.
    EXPECT_EQ(placed[0].atMs, 30000 + 1500);
    EXPECT_EQ(placed[0].lengthMs, 800);
}

}  // namespace
}  // namespace karvo
