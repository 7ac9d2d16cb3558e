/*
 * Runs a tab strip model on a hand-moved clock, with no window behind it. Mouse reports start a
 * slide, and each animate() call works out the height for the clock's present time and returns
 * what a window would have to do: move, or show or hide its buttons. The tests therefore move the
 * clock first, report the mouse next and call animate() last.
 */
#include "lyrics/tab_strip_model.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace karvo {
namespace {

constexpr Rect kMain{100, 50, 670, 285};

// Opening runs from 20 to 100 pixels in 100 ms: 50 ms in, the height is 20 + 80 * 50 / 100 = 60.
// Closing drops to 80 at once and reaches 20 after 75 ms. The buttons show on the pass after the
// one that reaches full height, but hide with the first closing pass.
TEST(TabStrip, OpensAndClosesByTheClock) {
    ManualClock clock(5'000'000);
    TabStripModel strip(clock);
    enum Do { Pass, OverStrip, OverStripInactive, OverMain };
    struct Step {
        int64_t afterMs;
        Do what;
        int height;
        bool show, hide, moved;
    };
    const Step steps[] = {
        {0, Pass, 20, false, false, false},
        {10, OverStripInactive, 20, false, false, false},  // another program is active
        {0, OverStrip, 20, false, false, true},
        {50, Pass, 60, false, false, true},
        {30, OverStrip, 84, false, false, true},  // a second move does not restart the slide
        {20, Pass, 100, false, false, true},
        {1, Pass, 100, true, false, false},
        {1, Pass, 100, false, false, false},
        {0, OverMain, 80, false, true, true},
        {37, Pass, 51, false, false, true},
        {38, Pass, 20, false, false, true},
        {1, Pass, 20, false, false, false},
    };
    int index = 0;
    for (const auto& s : steps) {
        clock.advanceMs(s.afterMs);
        if (s.what == OverStrip) strip.mouseOverStrip(true);
        if (s.what == OverStripInactive) strip.mouseOverStrip(false);
        if (s.what == OverMain) strip.mouseOverMainWindow(true);
        const TabStripStep step = strip.animate(kMain);
        EXPECT_EQ(strip.tabStripHeight(), s.height) << "step " << index;
        EXPECT_EQ(step.showButtons, s.show) << "step " << index;
        EXPECT_EQ(step.hideButtons, s.hide) << "step " << index;
        EXPECT_EQ(step.place.has_value(), s.moved) << "step " << index;
        if (step.place) {
            // The main window's right edge 670 less 250 gives 420, and the strip hangs from its
            // bottom edge at 285.
            EXPECT_EQ(*step.place, (Rect{420, 285, 620, 285 + s.height})) << "step " << index;
        }
        ++index;
    }
    EXPECT_FALSE(strip.animating());
}

TEST(TabStrip, APassAfterALongPauseLandsOnTheEndHeight) {
    // Ten hours overflow a 32-bit product of milliseconds and pixels.
    for (int64_t pauseMs : {60'000LL, 36'000'000LL}) {
        ManualClock clock;
        TabStripModel strip(clock);
        strip.mouseOverStrip(true);
        // 36,000,000 ms times 80 pixels is 2,880,000,000, above the signed 32-bit limit of
        // 2,147,483,647.
        clock.advanceMs(pauseMs);
        strip.animate(kMain);
        EXPECT_EQ(strip.tabStripHeight(), 100) << "pause " << pauseMs;
        strip.mouseOverMainWindow(true);
        clock.advanceMs(pauseMs);
        strip.animate(kMain);
        EXPECT_EQ(strip.tabStripHeight(), 20) << "pause " << pauseMs;
    }
}

TEST(TabStrip, MovesOverTheMainWindowCloseOnlyAnOpenStripOfTheActiveWindow) {
    ManualClock clock;
    TabStripModel strip(clock);
    strip.mouseOverMainWindow(true);
    EXPECT_FALSE(strip.tabStripOpen());
    strip.mouseOverStrip(true);
    clock.advanceMs(500);
    strip.mouseOverMainWindow(false);
    EXPECT_TRUE(strip.tabStripOpen());
    strip.mouseOverMainWindow(true);
    EXPECT_FALSE(strip.tabStripOpen());
    // 500 is when the close was taken; the opening was at 0.
    EXPECT_EQ(strip.tabStripToggleTimeMs(), 500);
}

}  // namespace
}  // namespace karvo
