// The band's way straight to the X server, on a real one (Xvfb through
// run_session.sh): whatever frames go straight and whatever fall back to
// the window's own painting, the window shows the image.
#include "platform/ui/x11_area_presenter.h"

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

constexpr QPoint kAt(30, 20);  // where the image goes in the window

// A window that paints the image at kAt, as the main window paints the band.
class ImageWindow final : public QWidget {
public:
    QImage image{200, 80, QImage::Format_RGB32};
    ImageWindow() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image.fill(Qt::white);
        resize(300, 140);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        p.drawImage(kAt, image);
    }
};

QImage shownArea(ImageWindow& w) {
    return w.screen()
        ->grabWindow(w.winId(), kAt.x(), kAt.y(), w.image.width(), w.image.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(X11AreaPresenter, TheWindowShowsEveryFrameWhetherItWentStraightOrWasPainted) {
    ImageWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    auto presenter = X11AreaPresenter::create(w);
    ASSERT_NE(presenter, nullptr) << "Xvfb offers shared memory";

    std::mt19937 random(7);
    int straight = 0, painted = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // A few rectangles of a new colour, as moving syllables change the band.
        QRegion changed;
        QPainter p(&w.image);
        for (int i = 0; i < 3; ++i) {
            const QRect r(random() % 190, random() % 70, 1 + random() % 40, 1 + random() % 30);
            p.fillRect(r, QColor::fromRgb(random() & 0xffffff));
            changed |= r;
        }
        p.end();
        if (presenter->present(w.image, changed & w.image.rect(), kAt)) {
            ++straight;
        } else {
            ++painted;
            w.repaint(changed.translated(kAt));
        }
        // Every few frames without waiting for the server in between.
        if (frame % 10 == 9) {
            ASSERT_EQ(shownArea(w), w.image);
        }
    }
    EXPECT_GT(straight, 0);
    RecordProperty("painted", painted);

    // A repaint by Qt (an expose) paints the same picture; frames go on straight after it.
    w.update();
    QApplication::processEvents();
    ASSERT_EQ(shownArea(w), w.image);
    w.image.fill(Qt::blue);
    ASSERT_TRUE(presenter->present(w.image, w.image.rect(), kAt));
    EXPECT_EQ(shownArea(w), w.image);

    // An expose: Qt shows its backing store, which holds an older picture, and the area is painted anew.
    QExposeEvent expose(QRegion(w.rect()));
    QCoreApplication::sendEvent(w.windowHandle(), &expose);
    QApplication::processEvents();
    EXPECT_EQ(shownArea(w), w.image);

    EXPECT_FALSE(presenter->present(w.image.convertToFormat(QImage::Format_ARGB32), QRect(0, 0, 5, 5), kAt))
        << "only the window's own pixel layout goes straight";
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
