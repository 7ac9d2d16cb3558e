/*
 * Checks how pointer places become disc positions and volumes, and how WindowBook decides which
 * window geometry goes into the SettingsRecord. The pointer functions are plain calculations
 * without state. The book remembers whether the window is an icon and whether a layout is pending
 * after a restore; while either holds, moves and sizes are not stored, and layoutDone() ends the
 * pending state. The window event methods also store nothing until settle() has been called,
 * whereas sized() and moved() work without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/window_book.h"
#include "database/current_disc.h"

namespace karvo {
namespace {

CurrentDisc discOf(std::initializer_list<int> seconds) {
    CurrentDisc d;
    d.trackCount = static_cast<int16_t>(seconds.size());
    int n = 1;
    for (int s : seconds) {
        d.track(n++).length = s;
        d.playLength += s;
    }
    return d;
}

// Gives positions a readable form for comparison and failure messages. The numbers are not padded,
// so 2 minutes, 2 seconds and 37 frames on track 2 read "2 2:2.37".
std::string text(DiscPosition p) {
    return std::to_string(p.track()) + " " + std::to_string(p.minutes()) + ":" + std::to_string(p.seconds()) + "." +
           std::to_string(p.frames());
}

TEST(ThumbDrop, PlaylistWalksTheOrder) {
    // Order 3, 1, 2 of tracks 100, 60, 40 s: 200 s on a ruler of 400 pixels (x 10..410).
    const CurrentDisc disc = discOf({60, 40, 100});
    const int order[] = {3, 1, 2};
    struct Case {
        int x;
        // One pixel is half a second, and the nodes start at 0, 100 and 160 s. At x 211 that is
        // 201 * 0.5 = 100.5 s, or 0.5 s into track 1; at 75 frames a second this gives 37.5, cut
        // to 37. At x 500 the 245 s leave 85 s in the last node, which is reported although track
        // 2 lasts 40 s.
        const char* want;
    } cases[] = {
        {10, "3 0:0.0"},    // the start of the order
        {110, "3 0:50.0"},  // 50 s into the first node
        {211, "1 0:0.37"},  // 100.5 s: just past the first node
        {331, "2 0:0.37"},  // 160.5 s: into the third node
        {410, "2 0:40.0"},  // the end lies in the last node
        {500, "2 1:25.0"},  // beyond the end: still the last node
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(playlistDropPosition(disc, order, 3, c.x, 0, 420)), c.want) << "x " << c.x;
}

TEST(ThumbDrop, TrackSplitsMinutesSecondsFrames) {
    const CurrentDisc disc = discOf({30, 245});
    struct Case {
        int track, x;
        const char* want;
    } cases[] = {
        {1, 430, "1 0:0.0"},    // ruler start (slider at 420, 140 wide)
        {1, 490, "1 0:15.0"},   // the middle of 30 s
        {1, 491, "1 0:15.18"},  // 15.25 s
        {2, 550, "2 4:5.0"},    // the end of 245 s
        {2, 490, "2 2:2.37"},   // 122.5 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(trackDropPosition(disc, c.track, c.x, 420, 140)), c.want) << "track " << c.track << " x " << c.x;
    EXPECT_EQ(trackDropPosition(disc, 0, 490, 420, 140).track(), 0) << "no current track";
}

TEST(VolumeKnob, PointerAngleToVolume) {
    const int cx = 538, cy = 178;
    struct Case {
        int x, y;
        uint16_t want;
        const char* where;
    } cases[] = {
        {cx, cy - 10, 32768, "straight up"},
        {cx + 1, cy + 10, 65535, "straight down, right of the centre"},
        {cx - 1, cy + 10, 0, "straight down, left of the centre"},
        {cx - 10, cy + 10, 0, "down left: 225 degrees is below the scale"},
        {cx + 10, cy, 55453, "right: 0 degrees"},
        {cx - 10, cy, 10082, "left: 180 degrees"},
    };
    for (const Case& c : cases) EXPECT_EQ(volumeAtPointer(c.x, c.y, cx, cy), c.want) << c.where;
}

TEST(WindowBook, StoresOnlyTheUsersMovesAndSizes) {
    SettingsRecord s;
    WindowBook book;
    // Rectangles are left, top, right, bottom. The height 250 - 30 = 220 is stored under the part
    // count 2.
    book.sized(false, {20, 30, 600, 250}, 2, s);
    EXPECT_EQ(s.windowLeft, 20);
    EXPECT_EQ(s.windowRight, 600);
    EXPECT_EQ(s.windowHeights[2], 220);
    EXPECT_EQ(s.windowHeights[0], 200) << "only the shown part count's height";

    // Minimised: the icon's place and size are not the window's.
    book.sized(true, {0, 700, 40, 740}, 2, s);
    book.moved(true, {0, 700, 40, 740}, 2, s);
    EXPECT_TRUE(book.iconic());
    // Restored: the move and size that come with it are not stored either.
    book.sized(false, {20, 30, 600, 250}, 2, s);
    EXPECT_FALSE(book.iconic());
    EXPECT_TRUE(book.layoutPending());
    book.moved(false, {25, 35, 605, 255}, 2, s);
    EXPECT_EQ(s.windowLeft, 20);
    EXPECT_EQ(s.windowTop, 30);
    book.layoutDone();
    // With the layout done, a move is stored again, and its height 270 - 50 goes under the part
    // count passed, here 0.
    book.moved(false, {40, 50, 620, 270}, 0, s);
    EXPECT_EQ(s.windowLeft, 40);
    EXPECT_EQ(s.windowHeights[0], 220);
}

// The window's geometry events as they come, and what the book stores and
// whether what follows the frame is told.
TEST(WindowBook, WindowEventsTable) {
    enum class Event { Resized, Moved, StateChanged };
    struct Step {
        Event event;
        WindowFacts now;
        // The expected return value of windowResized or windowMoved. It is independent of storing:
        // a maximised resize is followed but not stored.
        bool follow = false;  // Resized and Moved only
    };
    WindowFacts normal;
    normal.frame = {20, 30, 600, 250};
    normal.partCount = 2;
    WindowFacts minimized = normal;
    minimized.minimized = true;
    minimized.frame = {0, 700, 40, 740};
    WindowFacts maximized = normal;
    maximized.maximized = true;
    maximized.frame = {0, 0, 1920, 1080};
    WindowFacts wayland = normal;
    // Only the size of this frame may be used: 500 by 300 added to the stored corner 5, 6 gives
    // right 505 and bottom 306.
    wayland.placeKnown = false;
    wayland.frame = {0, 0, 500, 300};
    WindowFacts moved = normal;
    moved.frame = {40, 50, 620, 270};
    const struct Case {
        const char* what;
        bool settled;
        std::vector<Step> steps;
        WindowRect stored;  // left, top, right and the height of part count 2 as bottom - top
        bool iconic = false;
        bool pending = false;
    } cases[] = {
        {"before the window is framed nothing is stored",
         false,
         {{Event::Resized, normal, true}, {Event::Moved, moved, true}},
         {5, 6, 550, 206}},
        {"the user's resize", true, {{Event::Resized, normal, true}}, {20, 30, 600, 250}},
        {"a maximised size is not the user's", true, {{Event::Resized, maximized, true}}, {5, 6, 550, 206}},
        {"where the place is unknown the stored one stays", true, {{Event::Resized, wayland, true}}, {5, 6, 505, 306}},
        {"minimised: the icon is not stored and nothing follows it",
         true,
         {{Event::Resized, normal, true},
          {Event::StateChanged, minimized},
          {Event::Resized, minimized, false},
          {Event::Moved, minimized, false}},
         {20, 30, 600, 250},
         true},
        {"restored: its move is skipped and the size waits for the next tick",
         true,
         {{Event::Resized, normal, true},
          {Event::StateChanged, minimized},
          {Event::Moved, minimized, false},
          {Event::StateChanged, normal},
          {Event::Moved, moved, false},
          {Event::Resized, normal, true}},
         {20, 30, 600, 250},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecord s;
        s.windowLeft = 5;
        s.windowTop = 6;
        s.windowRight = 550;
        // This is the starting record of every case. A result of 5, 6, 550, 206 therefore means
        // that nothing was stored, with 206 being top 6 plus height 200.
        s.windowHeights.fill(200);
        WindowBook book;
        // Must come before the events; the case that omits it expects them to be followed but not
        // stored.
        if (c.settled) book.settle();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.event) {
                case Event::Resized:
                    EXPECT_EQ(book.windowResized(step.now, s), step.follow);
                    break;
                case Event::Moved:
                    EXPECT_EQ(book.windowMoved(step.now, s), step.follow);
                    break;
                case Event::StateChanged:
                    // Returns nothing to check. Its effect shows in later steps and in iconic()
                    // and layoutPending(): going to an icon sets the first, and coming back clears
                    // it and sets the second.
                    book.windowStateChanged(step.now, s);
                    break;
            }
        }
        const WindowRect got = WindowBook::storedFrame(2, s);
        // As vectors the four edges are compared and printed together on a failure.
        EXPECT_EQ((std::vector<int>{got.left, got.top, got.right, got.bottom}),
                  (std::vector<int>{c.stored.left, c.stored.top, c.stored.right, c.stored.bottom}));
        EXPECT_EQ(book.iconic(), c.iconic);
        EXPECT_EQ(book.layoutPending(), c.pending);
    }
}

TEST(WindowBook, PendingFrameHasTheHeightOfTheShownPartCount) {
    SettingsRecord s;
    s.windowLeft = 10;
    s.windowTop = 20;
    s.windowRight = 570;
    s.windowHeights.fill(200);
    s.windowHeights[2] = 260;
    WindowBook book;
    book.settle();
    EXPECT_FALSE(book.pendingFrame(2, s)) << "nothing restored";
    WindowFacts icon;
    icon.minimized = true;
    book.windowStateChanged(icon, s);
    EXPECT_FALSE(book.pendingFrame(2, s)) << "still an icon";
    // Default facts are not minimised, so this counts as the restore and makes a frame pending.
    book.windowStateChanged(WindowFacts{}, s);
    // The bottom is top 20 plus the stored height: 260 for two parts, 200 for none. A count of 99
    // still yields a frame, with height 200. Asking repeatedly does not use up the pending frame;
    // layoutDone() ends it.
    for (const auto& [parts, bottom] : {std::pair{2, 280}, std::pair{0, 220}, std::pair{99, 220}}) {
        const auto frame = book.pendingFrame(parts, s);
        ASSERT_TRUE(frame) << parts;
        EXPECT_EQ((std::vector<int>{frame->left, frame->top, frame->right, frame->bottom}),
                  (std::vector<int>{10, 20, 570, bottom}))
            << parts << " parts";
    }
    book.layoutDone();
    EXPECT_FALSE(book.pendingFrame(2, s));
}

}  // namespace
}  // namespace karvo
