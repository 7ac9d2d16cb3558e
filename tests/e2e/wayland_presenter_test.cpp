// The band's way straight to a Wayland compositor, on a real one (weston
// through wayland_session.sh): whatever frames go straight and whatever the
// window paints itself, the screen shows the image.
#include "platform/ui/wayland_area_presenter.h"

#include "presenter_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <random>

namespace karvo {
namespace {

// The image's part of the screen, as the compositor shows it: the window's
// content begins at the first pixel of its background.
QImage shownArea(ImageWindow& w, WaylandAreaPresenter& presenter) {
    QTest::qWait(50);  // Qt's paints of the window, which wait for the compositor's frame
    presenter.finish();
    for (const QString& old : QDir().entryList({QStringLiteral("wayland-screenshot-*.png")})) QFile::remove(old);
    if (QProcess::execute(QStringLiteral("weston-screenshooter"), {}) != 0) return QImage();
    const QStringList shots = QDir().entryList({QStringLiteral("wayland-screenshot-*.png")});
    if (shots.isEmpty()) return QImage();
    const QImage screen = QImage(shots.first()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == kBackground) return screen.copy(QRect(QPoint(x, y) + kAt, w.image.size()));
    return QImage();
}

// Shows the window and makes its presenter.
std::unique_ptr<WaylandAreaPresenter> shownWithPresenter(ImageWindow& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);  // the first picture shown
    return WaylandAreaPresenter::create(w);
}

// Fills the image with `colour` and shows all of it straight.
void showWhole(ImageWindow& w, WaylandAreaPresenter& presenter, Qt::GlobalColor colour) {
    w.image.fill(colour);
    ASSERT_TRUE(presenter.present(w.image, cellsOf(w.image, w.image.rect()), kAt));
    ASSERT_EQ(shownArea(w, presenter), w.image);
}

TEST(WaylandAreaPresenter, TheScreenShowsEveryFrameWhetherItWentStraightOrWasPaintedByQt) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr) << "weston offers shared memory and subsurfaces";

    std::mt19937 random(7);
    int painted = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const QRegion changed = paintSomeRectangles(w.image, random);
        // Some frames painted by Qt, as the window does while a focused child
        // overlaps the band, and as the caller does when the compositor holds
        // every buffer still: frames come faster than it shows them here.
        if (frame % 7 == 6 || !presenter->present(w.image, cellsOf(w.image, changed), kAt)) {
            w.repaint(changed.translated(kAt));
            ++painted;
        }
        if (frame % 7 == 6 || frame % 10 == 9) {
            ASSERT_EQ(shownArea(w, *presenter), w.image);
        }
        if (frame >= 20) QTest::qWait(17);  // a frame's time: the compositor lets buffers go
    }
    EXPECT_LT(painted, 20) << "paced frames go straight";

    // Where the window shows only part of the image (its top left), the rest is Qt's picture.
    w.repaint();
    QImage shown = w.image;
    QImage next(w.image.size(), QImage::Format_RGB32);
    next.fill(Qt::magenta);
    const QSize part(w.image.width() - 7, w.image.height() - 3);
    ASSERT_TRUE(presenter->present(next, cellsOf(next, next.rect()), kAt, true, part));
    QPainter(&shown).fillRect(QRect(QPoint(), part), Qt::magenta);
    ASSERT_EQ(shownArea(w, *presenter), shown);

    EXPECT_FALSE(
        presenter->present(w.image.convertToFormat(QImage::Format_ARGB32), cellsOf(w.image, QRect(0, 0, 5, 5)), kAt))
        << "only the window's own pixel layout goes straight";
}

// A child that paints only a frame, as a drawn part's stand-in shows its focus.
class FrameChild final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(0, 0, width(), 2), Qt::red); }
};

TEST(WaylandAreaPresenter, AChildShownOverThePartShowsAbovePicturesThatWentStraight) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr);
    ASSERT_NO_FATAL_FAILURE(showWhole(w, *presenter, Qt::blue));

    // The window's own painting below the child takes the strips away.
    FrameChild child(&w);
    child.setGeometry(QRect(kAt + QPoint(40, 30), QSize(50, 20)));
    child.show();
    QImage shown = w.image;
    QPainter(&shown).fillRect(QRect(40, 30, 50, 2), Qt::red);
    EXPECT_EQ(shownArea(w, *presenter), shown);
}

TEST(WaylandAreaPresenter, FramesAreShownAgainAfterTheWindowWasHidden) {
    ImageWindow w;
    auto presenter = shownWithPresenter(w);
    ASSERT_NE(presenter, nullptr);
    ASSERT_NO_FATAL_FAILURE(showWhole(w, *presenter, Qt::blue));

    // Qt makes the window's surface anew.
    w.hide();
    w.image.fill(Qt::yellow);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);
    QPainter(&w.image).fillRect(QRect(50, 10, 40, 30), Qt::darkGreen);
    ASSERT_TRUE(presenter->present(w.image, cellsOf(w.image, QRect(50, 10, 40, 30)), kAt));
    EXPECT_EQ(shownArea(w, *presenter), w.image);
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
