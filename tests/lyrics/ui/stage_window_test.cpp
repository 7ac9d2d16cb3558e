/*
 * Checks that a stage window which redraws only the changed parts of a frame still shows the same
 * picture as one that paints it whole. One window is kept through a series of small changes, and
 * after each the area last drawn and the picture are read back. A new window then gets the same
 * frame as its first, and the two images must be equal. The steps all alter one frame, so each
 * builds on those before it.
 */
#include "lyrics/ui/stage_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "lyrics/ui/lyric_band.h"

namespace karvo {
namespace {

// What the window shows, from its backing store.
QImage shown(StageWindow& w) {
    // Pending paints must be delivered first, or the grab would return the picture from before the
    // last showFrame. The common format lets two grabs be compared directly.
    QApplication::processEvents();
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct StageFixture {
    StageLayout layout = computeStageLayout(StageStyle::Lines, 640, 360, 2);
    StagePalette palette;
    StageWindow window;
    StageFixture() {
        // Four different colours, so that a text drawn with the wrong one shows up when the images
        // are compared.
        palette.odd = {240, 200, 40};
        palette.even = {80, 200, 240};
        palette.sungOdd = {255, 255, 255};
        palette.sungEven = {255, 120, 120};
        prepare(window);
    }
    // Serves the kept window and every comparison window alike, so that font, size and position
    // cannot account for a difference. It waits for exposure because a window gets no paint before
    // that.
    void prepare(StageWindow& w) {
        w.texts().reset(lyricFont("", layout.letterHeight, 0), 1, true);
        w.setGeometry(0, 0, layout.width, layout.height);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST(StageWindowTest, EachFrameDrawsOnlyWhatChangedAndShowsWhatAWholePaintShows) {
    StageFixture f;
    const int row = f.layout.rowHeight, top = f.layout.top;
    StageFrame frame;
    frame.texts = {{40, top, "Turn", 0, 1, 0, 120}, {200, top, "a--", 2, 1, 0, 60}, {60, top + row, "round", 0, 2, 0, 150}};
    f.window.showFrame(f.layout, frame, f.palette);
    shown(f.window);
    EXPECT_EQ(f.window.lastArea(), QRegion(f.window.rect())) << "the first frame is drawn whole";

    struct Step {
        const char* what;
        std::function<void(StageFrame&)> change;
        // Narrow limits the width of the drawn area and Nothing forbids a paint. RowsWide sets no
        // limit, since scrolling moves every text; only the pictures are compared.
        enum { Narrow, RowsWide, Nothing } drawn;  // what is drawn again
    } steps[] = {
        {"the wipe starts", [](StageFrame& s) { s.texts[0].wipe = 0.4; }, Step::Narrow},
        {"the wipe is through", [](StageFrame& s) { s.texts[0].wipe = 1; }, Step::Narrow},
        {"countdown dots", [&](StageFrame& s) { s.dots = {{2, 3, 10, top + row + 4, 8, 14}}; }, Step::Narrow},
        {"a dot less", [](StageFrame& s) { s.dots[0].count = 2; }, Step::Narrow},
        {"the now line", [](StageFrame& s) { s.nowLineX = 320; }, Step::Narrow},
        {"it moves, texts scroll", [](StageFrame& s) {
             s.nowLineX = 330;
             for (StageText& t : s.texts) t.x -= 3;
         }, Step::RowsWide},
        {"a text leaves", [](StageFrame& s) { s.texts.pop_back(); }, Step::Narrow},
        {"nothing changes", [](StageFrame&) {}, Step::Nothing},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int paints = f.window.paintStats().paints;
        step.change(frame);
        f.window.showFrame(f.layout, frame, f.palette);
        const QImage now = shown(f.window);
        const QRect rows(0, top, f.layout.width, 4 * row);
        if (step.drawn == Step::Narrow) {
            // The bounding rectangle is measured, so two small areas at opposite ends would fail
            // too. For a layout 640 wide the limit is 576.
            EXPECT_LT(f.window.lastArea().boundingRect().width(), rows.width() * 0.9);
        }
        if (step.drawn == Step::Nothing) {
            EXPECT_EQ(f.window.paintStats().paints, paints);
        }
        StageWindow whole;
        f.prepare(whole);
        whole.showFrame(f.layout, frame, f.palette);
        ASSERT_EQ(now, shown(whole)) << "the picture differs from a whole paint";
    }
}

}  // namespace
}  // namespace karvo
