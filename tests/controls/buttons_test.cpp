/*
 * Draws buttons onto a surface that records bitmaps and lines, then checks what was drawn and what
 * the button remembers. The picture and bevel buttons carry a pressed flag that the draw call
 * updates, so in the first test the order of the draw actions matters. The mode button picks its
 * picture from a state number and keeps its own rectangle.
 */
#include "controls/buttons.h"

#include <gtest/gtest.h>

#include "support/recording_surface.h"

namespace karvo {
namespace {

TEST(DrawImagePair, PressingAndDraggingOffAlternatesTheHalves) {
    BitmapButton b{"PLAY"};
    test::RecordingSurface s;
    const Rect r{230, 180, 300, 210};
    // sourceY is the top row of the half copied from the picture: 0 for the normal half, 30 for
    // the pressed one, which lies one button height (210 - 180) further down.
    struct Step { DrawAction action; bool selected; int sourceY; bool pressed; };
    const Step steps[] = {
        {DrawAction::DrawEntire, false, 0, false},
        {DrawAction::Select, true, 30, true},    // mouse down
        {DrawAction::Select, false, 0, false},   // dragged off
        {DrawAction::Select, true, 30, true},    // back on
        {DrawAction::Select, true, 0, false},    // a repeated select while pressed draws normal
    };
    int i = 0;
    for (auto [action, selected, sy, pressed] : steps) {
        s.clear();
        drawImagePair(s, DrawItem{action, selected, false, r}, b);
        ASSERT_EQ(s.bitmaps.size(), 1u) << "step " << i;
        EXPECT_EQ(s.bitmaps[0].sy, sy) << "step " << i;
        EXPECT_EQ(s.bitmaps[0].h, 30) << "step " << i;
        EXPECT_EQ(b.pressed, pressed) << "step " << i;
        ++i;
    }
    s.clear();
    // A change of focus alone must draw nothing for a picture button.
    drawImagePair(s, DrawItem{DrawAction::Focus, false, true, r}, b);
    EXPECT_TRUE(s.bitmaps.empty());
    EXPECT_TRUE(s.lines.empty());
}

TEST(DrawBevel, FocusFrameIsBlackWithFocusAndGreyWithout) {
    for (bool focused : {true, false}) {
        for (bool selected : {false, true}) {
            BevelButton b{"REPEAT"};
            test::RecordingSurface s;
            drawBevel(s, DrawItem{DrawAction::Select, selected, focused, Rect{508, 24, 542, 48}}, b);
            ASSERT_GE(s.lines.size(), 4u);
            Color want = focused ? colors::kBlack : colors::kLightGrey;
            // The focus frame is drawn last, so its sides are the final four lines however many
            // bevel lines precede them. The size check above keeps size() - 4 from wrapping
            // around.
            for (size_t k = s.lines.size() - 4; k < s.lines.size(); ++k)
                EXPECT_EQ(s.lines[k].color, want) << "focused " << focused << " selected " << selected;
            // The frame runs along the outer ring.
            EXPECT_EQ(s.lines[s.lines.size() - 4].x0, 508 + 33);
            EXPECT_EQ(b.pressed, selected);
            ASSERT_EQ(s.bitmaps.size(), 1u);
            EXPECT_EQ(s.bitmaps[0].sx, selected ? 4 : 3);
        }
    }
}

TEST(DrawBevel, SunkenSecondRingRunsOnePixelInside) {
    BevelButton b{"REPEAT"};
    test::RecordingSurface s;
    drawBevel(s, DrawItem{DrawAction::Select, true, false, Rect{0, 0, 34, 24}}, b);
    // Ring 1's bottom-right polyline: (1, H-1) -> (W, H-1) -> (W, 1) with W = 33, H = 23.
    const auto& l = s.lines[6];
    // Index 6 is the first segment of that polyline: along y 22 from x 1 to x 33.
    EXPECT_EQ(l.x0, 1);
    EXPECT_EQ(l.y0, 22);
    EXPECT_EQ(l.x1, 33);
    EXPECT_EQ(l.color, colors::kBlack);
}

TEST(ModeButton, SetStateShowsThatPicture) {
    ModeButton mode(3, 2, {"PROGRAM", "NORMAL", "SHUFFLE"}, 508, 2, 64, 24);
    test::RecordingSurface s;
    const char* names[] = {"PROGRAM", "NORMAL", "SHUFFLE"};
    // States count from 1, so state 1 shows names[0].
    for (int state : {1, 2, 3}) {
        s.clear();
        mode.setState(state, s);
        ASSERT_EQ(s.bitmaps.size(), 1u);
        EXPECT_EQ(s.bitmaps[0].name, names[state - 1]);
        EXPECT_EQ(s.bitmaps[0].dx, 508);
    }
    // Moving keeps the 64 x 24 size: 10 + 64 = 74 and 20 + 24 = 44.
    mode.Place(10, 20);
    EXPECT_EQ(mode.rect(), (Rect{10, 20, 74, 44}));
}

}  // namespace
}  // namespace karvo
