// The band's way straight to the X server, on a real one (Xvfb through
// run_session.sh): whatever frames go straight and whatever the window
// paints itself, the window shows the image.
#include "platform/ui/x11_area_presenter.h"

#include "platform/ui/draw_list.h"
#include "presenter_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QExposeEvent>
#include <QTest>
#include <QWidget>
#include <random>

namespace karvo {
namespace {

// The window's pixels as the server shows them, read over Qt's connection.
QImage grabbedArea(ImageWindow& w) {
    return w.screen()
        ->grabWindow(w.winId(), kAt.x(), kAt.y(), w.image.width(), w.image.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
QImage shownArea(ImageWindow& w, X11AreaPresenter& presenter) {
    presenter.finish();
    return grabbedArea(w);
}
// Shows the window and makes its presenter.
std::unique_ptr<X11AreaPresenter> shownWithPresenter(ImageWindow& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    return X11AreaPresenter::create(w);
}

TEST(X11AreaPresenter, TheWindowShowsEveryFrameWhetherItWentStraightOrWasPaintedByQt) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr) << "Xvfb offers shared memory";

    std::mt19937 random(7);
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const QRegion changed = paintSomeRectangles(w.image, random);
        // Some frames painted by Qt, as the window does while a focused child overlaps the band.
        if (frame % 4 == 3)
            w.repaint(changed.translated(kAt));
        else
            ASSERT_TRUE(presenter->present(w.image, cellsOf(w.image, changed), kAt));
        // Every few frames without waiting for the server in between.
        if (frame % 10 == 9) {
            ASSERT_EQ(shownArea(w, *presenter), w.image);
        }
    }

    // A put left for the next goes out when the event loop comes round.
    w.image.fill(Qt::green);
    ASSERT_TRUE(presenter->present(w.image, cellsOf(w.image, w.image.rect()), kAt, false));
    QTest::qWait(300);  // events, and time for the server to handle what it was sent
    ASSERT_EQ(grabbedArea(w), w.image);

    // Only the cells told go to the window, and all of each: rows of cells
    // alike go as one band, rows that differ as their own.
    QImage shown = w.image;
    w.image.fill(Qt::red);
    const QRegion told =
        QRegion(20, 9, 1, 1) + QRegion(40, 17, 1, 16) + QRegion(20, 25, 1, 1) + QRegion(100, 40, 30, 20);
    ASSERT_TRUE(presenter->present(w.image, cellsOf(w.image, told), kAt));
    for (const QRect& r : told) {
        const QRect cells(QPoint(r.left() / 16 * 16, r.top() / 8 * 8),
                          QPoint(r.right() / 16 * 16 + 15, r.bottom() / 8 * 8 + 7));
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x) shown.setPixel(x, y, qRgb(255, 0, 0));
    }
    ASSERT_EQ(shownArea(w, *presenter), shown);
    w.image = shown;

    // Where the window shows only part of the image (its top left), the rest stays as it was.
    QImage next(w.image.size(), QImage::Format_RGB32);
    next.fill(Qt::magenta);
    const QSize part(w.image.width() - 7, w.image.height() - 3);  // not whole cells
    ASSERT_TRUE(presenter->present(next, cellsOf(next, next.rect()), kAt, true, part));
    QPainter(&shown).fillRect(QRect(QPoint(), part), Qt::magenta);
    ASSERT_EQ(shownArea(w, *presenter), shown);
    w.image = shown;

    // A repaint by Qt (an expose) paints the same picture; frames go on straight after it.
    w.update();
    QApplication::processEvents();
    ASSERT_EQ(shownArea(w, *presenter), w.image);
    w.image.fill(Qt::blue);
    ASSERT_TRUE(presenter->present(w.image, cellsOf(w.image, w.image.rect()), kAt));
    EXPECT_EQ(shownArea(w, *presenter), w.image);

    // An expose: Qt shows its backing store, which holds an older picture, and the area is painted anew.
    QExposeEvent expose(QRegion(w.rect()));
    QCoreApplication::sendEvent(w.windowHandle(), &expose);
    QApplication::processEvents();
    EXPECT_EQ(shownArea(w, *presenter), w.image);

    EXPECT_FALSE(presenter->present(w.image.convertToFormat(QImage::Format_ARGB32), cellsOf(w.image, QRect(0, 0, 5, 5)), kAt))
        << "only the window's own pixel layout goes straight";
}

QImage noise(QSize size, std::mt19937& random) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, 0xff000000 | (random() & 0xffffff));
    return image;
}

TEST(X11AreaPresenter, ADrawingIsCarriedOutOnTheWindowFromTheImagesTheServerKeeps) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr);
    std::mt19937 random(5);
    // Text images, and one taller than a request holds: it goes up in parts.
    const QImage small = noise(QSize(40, 30), random), other = noise(QSize(25, 20), random);
    const QImage tall = noise(QSize(1100, 4000), random);
    const QRect bounds = w.image.rect();
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        DrawList drawing;
        drawing.imageGeneration = frame / 20;  // the kept images go halfway
        auto anywhere = [&](int w, int h) { return QRect(int(random() % 220) - 20, int(random() % 100) - 20, w, h); };
        const uint32_t colour = 0xff000000 | (random() & 0xffffff);
        drawing.fill(anywhere(30, 10), colour, bounds);
        drawing.fill(anywhere(5, 40), colour, bounds);
        drawing.copy(anywhere(30, 25), small, QPoint(random() % 10, random() % 5), bounds);
        drawing.fill(anywhere(12, 12), 0xff000000 | (random() & 0xffffff), bounds);
        drawing.copy(anywhere(25, 20), other, QPoint(), bounds);
        drawing.copy(anywhere(60, 40), tall, QPoint(1000 + random() % 40, 3900 + random() % 60), bounds);
        drawing.put(anywhere(9, 7), noise(QSize(9, 7), random), bounds);
        drawing.apply(w.image);
        // Some frames painted by Qt in between: the drawing goes on from its picture.
        if (frame % 8 == 7)
            w.repaint();
        else
            ASSERT_TRUE(presenter->draw(drawing, kAt));
        if (frame % 5 == 4) {
            ASSERT_EQ(shownArea(w, *presenter), w.image);
        }
    }
}

TEST(X11AreaPresenter, AnImageInSharedMemoryIsShownAsDrawnAndMayOutliveThePresenter) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr);
    QImage shared = presenter->image(w.image.size());
    ASSERT_FALSE(shared.isNull());
    ASSERT_EQ(shared.format(), QImage::Format_RGB32);
    shared.fill(Qt::white);
    ASSERT_TRUE(presenter->present(shared, cellsOf(shared, shared.rect()), kAt));
    std::mt19937 random(11);
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // The server reads the last picture from these very pixels.
        presenter->waitUntilRead();
        const QRect r(random() % 190, random() % 70, 1 + random() % 40, 1 + random() % 30);
        QPainter(&shared).fillRect(r, QColor::fromRgb(random() & 0xffffff));
        ASSERT_TRUE(presenter->present(shared, cellsOf(shared, r), kAt));
        if (frame % 10 == 9) {
            ASSERT_EQ(shownArea(w, *presenter), shared);
        }
    }
    presenter.reset();
    shared.fill(Qt::black);  // still the program's memory
    EXPECT_EQ(shared.pixel(0, 0), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
