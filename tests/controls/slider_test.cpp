/*
 * Checks the rulers and thumbs of two sliders: PlaylistSlider spans the whole play order and
 * TrackSlider the current track. Both leave 10 pixels free at each end, so a slider 220 wide has a
 * 200-pixel ruler from x 10 to x 210. discOf builds a disc from track lengths, and a
 * RecordingSurface keeps what was drawn. TrackSlider remembers where its thumb stands between
 * calls, so the order of the showPosition calls within a test matters.
 */
#include "controls/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/current_disc.h"
#include "support/recording_surface.h"

namespace karvo {
namespace {

constexpr Color kScroll{150, 0, 200};

// Track number n gets the length at index n - 1. playLength has to be the sum of the lengths,
// since the playlist ruler is scaled by the whole disc.
CurrentDisc discOf(std::vector<int32_t> lengths) {
    CurrentDisc d;
    d.trackCount = static_cast<int16_t>(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        d.tracks[i].length = lengths[i];
        d.playLength += lengths[i];
    }
    return d;
}

TEST(PlaylistSlider, OneTrackHasItsLabelAndAThinEndTick) {
    CurrentDisc disc = discOf({200});
    PlaylistSlider slider(0, 49, 300);
    test::RecordingSurface s;
    std::vector<int> order{1};
    slider.drawRuler(s, disc, true, order, true, kScroll);
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].text, "1");
    EXPECT_EQ(s.texts[0].x, 10 - 3);
    EXPECT_EQ(s.texts[0].style.color, kScroll);
    auto major = s.ticksFrom(50);
    ASSERT_FALSE(major.empty());
    // The first tick recorded is already the one at the ruler's end, 300 - 10 = 290.
    EXPECT_EQ(major[0].x0, 290);
    EXPECT_EQ(major[0].width, 1);
    EXPECT_EQ(major[0].color, colors::kBlack);
}

TEST(PlaylistSlider, CrowdedLabelsAreSkippedAndTheirTicksDrawnBlackAndWide) {
    // Ten tracks of 10 s and one of 900 s on a 300-pixel ruler: the short ones have no room.
    std::vector<int32_t> lengths(10, 10);
    lengths.push_back(900);
    CurrentDisc disc = discOf(lengths);
    std::vector<int> order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    PlaylistSlider slider(0, 49, 300);
    test::RecordingSurface s;
    // The order lasts 1000 s on 280 pixels, so a 10 s track gets 2.8 pixels. Two such tracks span
    // less than the 6 pixels that labels must exceed, which is why several in a row go unlabelled.
    slider.drawRuler(s, disc, true, order, false, kScroll);
    int wideBlack = 0;
    for (const auto& l : s.ticksFrom(50))
        if (l.y1 == 59 && l.width == 2 && l.color == colors::kBlack) ++wideBlack;
    EXPECT_GE(wideBlack, 5);
    EXPECT_LT(s.texts.size(), order.size());
    for (size_t i = 1; i < s.texts.size(); ++i) EXPECT_GT(s.texts[i].x, s.texts[i - 1].x + 6) << s.texts[i].text;
}

TEST(TrackSlider, TickStepTable) {
    struct Case { int32_t length; int width; int32_t step; };
    // The step aims at one tick per 20 pixels: 240 s on 400 pixels gives 12 s. A result of 5 stays
    // 5, while 6 (from 120 s) becomes 10. A width of 30 leaves 10 pixels of ruler, too little for
    // one tick, and the step is then 60.
    const Case cases[] = {
        {240, 420, 20},  // 12 s rounded up to the next ten
        {10, 420, 1},    // shorter than one second per tick
        {100, 420, 5},   {120, 420, 10}, {600, 420, 30}, {3000, 420, 150}, {40, 30, 60},
    };
    for (auto [length, width, step] : cases)
        EXPECT_EQ(TrackSlider::tickStep(length, width), step) << "length " << length << " width " << width;
}

TEST(TrackSlider, FourMinuteTrackIsLabelledEveryTwentySeconds) {
    CurrentDisc disc = discOf({240});
    TrackSlider slider(0, 49, 420);
    test::RecordingSurface s;
    slider.drawRuler(s, disc, true, 1, true, kScroll);
    ASSERT_GE(s.texts.size(), 3u);
    // The start of the track gets no 0:00 label; the first text belongs to the first step.
    EXPECT_EQ(s.texts[0].text, "0:20");
    EXPECT_EQ(s.texts[1].text, "0:40");
    for (const auto& l : s.lines) EXPECT_LE(l.x0, 410) << "a tick past the end";
}

TEST(TrackSlider, NoCurrentNodeDrawsOnlyTheBaseline) {
    CurrentDisc disc = discOf({240});
    TrackSlider slider(0, 49, 420);
    test::RecordingSurface s;
    slider.drawRuler(s, disc, true, std::nullopt, false, kScroll);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].y0, s.lines[0].y1);
    // Without a current track the thumb is not drawn either, whatever position is passed.
    slider.showPosition(s, std::nullopt, disc, makePosition(1, 0, 10, 0), 0);
    EXPECT_TRUE(s.bitmaps.empty());
}

TEST(TrackSlider, ThumbStopsAtTheEndAndFollowsTheMouseWhileDragged) {
    CurrentDisc disc = discOf({100});
    TrackSlider slider(0, 49, 220);
    test::RecordingSurface s;
    slider.showPosition(s, 1, disc, makePosition(1, 0, 50, 0), 0);
    // 50 s of 100 s is half of the 200-pixel ruler: 10 + 100 = 110. The bitmap starts 4 pixels
    // further left, at 106.
    EXPECT_EQ(slider.thumbX(), 110);
    ASSERT_EQ(s.bitmaps.size(), 1u);
    EXPECT_EQ(s.bitmaps[0].dx, 106);

    s.clear();
    slider.showPosition(s, 1, disc, makePosition(1, 0, 50, 0), 0);
    EXPECT_TRUE(s.bitmaps.empty()) << "an unmoved thumb draws nothing";

    // Five minutes is 300 s on a 100 s track, which would put the thumb at x 610 without the
    // limit.
    slider.showPosition(s, 1, disc, makePosition(1, 5, 0, 0), 0);
    EXPECT_EQ(slider.thumbX(), 210) << "past the track's end the thumb stays at the ruler's end";

    s.clear();
    slider.setDragging(true);
    // While dragging, the last argument is the mouse x and replaces the played position: 57 - 4 =
    // 53. thumbX() keeps its earlier 210, so the drag does not overwrite the remembered place.
    slider.showPosition(s, 1, disc, makePosition(1, 0, 1, 0), 57);
    ASSERT_EQ(s.bitmaps.size(), 1u);
    EXPECT_EQ(s.bitmaps[0].dx, 53);
    EXPECT_EQ(slider.thumbX(), 210);
}

// The window skips a frame's strip when wouldShow says no: it must say yes
// exactly when showPosition draws.
TEST(TrackSlider, WouldShowTellsWhetherShowPositionDraws) {
    struct Step {
        const char* what;
        DiscPosition position;
        bool erase = false, drag = false, track = true;
    };
    // 200 pixels of ruler for 100 s: a second is two pixels, a frame less than one.
    const Step steps[] = {
        {"the first position", makePosition(1, 0, 50, 0)},
        {"the same position", makePosition(1, 0, 50, 0)},
        {"a frame later, the same pixel", makePosition(1, 0, 50, 10)},
        {"a second later", makePosition(1, 0, 51, 0)},
        {"past the end", makePosition(1, 5, 0, 0)},
        {"still past the end", makePosition(1, 6, 0, 0)},
        {"the strip erased", makePosition(1, 6, 0, 0), true},
        {"dragged", makePosition(1, 6, 0, 0), false, true},
        {"no track", makePosition(1, 0, 10, 0), false, false, false},
    };
    CurrentDisc disc = discOf({100});
    TrackSlider slider(0, 49, 220);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Erasing the strip removes the thumb from the screen, so an unmoved thumb has to be drawn
        // again.
        if (step.erase) slider.markStripErased();
        slider.setDragging(step.drag);
        const std::optional<int> track = step.track ? std::optional(1) : std::nullopt;
        // The prediction must be asked for first, because showPosition updates the state it is
        // based on.
        const bool predicted = slider.wouldShow(track, disc, step.position);
        // A new surface for each step keeps bitmaps of earlier steps out of the count.
        test::RecordingSurface s;
        slider.showPosition(s, track, disc, step.position, 30);
        EXPECT_EQ(predicted, !s.bitmaps.empty()) << "predicted " << predicted << ", drew " << s.bitmaps.size();
    }
}

TEST(PlaylistSlider, ThumbStartsAtTheCurrentNodesStretch) {
    CurrentDisc disc = discOf({100, 100});
    PlaylistSlider slider(0, 49, 220);
    test::RecordingSurface s;
    std::vector<int> order{2, 1};
    // The node index counts from 0, so 1 means the second node, which holds track 1. It begins
    // after the 100 s of track 2, and 50 s into it is 150 s of 200 s: 10 + 150 = 160.
    slider.showPosition(s, order, 1, disc, makePosition(1, 0, 50, 0), 0);
    EXPECT_EQ(slider.thumbX(), 160);
    ASSERT_EQ(s.texts.size(), 2u);
    // 3:20 is the length of the whole order, 200 s, not of the current track.
    EXPECT_EQ(s.texts[1].text, "3:20");
    EXPECT_EQ(s.texts[1].style.align, TextAlign::Right);
}

}  // namespace
}  // namespace karvo
