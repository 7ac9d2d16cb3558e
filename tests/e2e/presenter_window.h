#pragma once
// What the presenters' end-to-end tests show: a window that paints an image
// at kAt, as the main window paints the band, and the cells of a change.
#include "platform/ui/changed_cells.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <random>

namespace karvo {

constexpr QPoint kAt(30, 20);                // where the image goes in the window
constexpr QRgb kBackground = qRgb(1, 2, 3);  // the window's, which nothing else on a screen has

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
        p.fillRect(rect(), QColor(kBackground));
        p.drawImage(kAt, image);
    }
};

// A few rectangles of new colours painted on `image`, as moving syllables
// change the band: what they cover.
inline QRegion paintSomeRectangles(QImage& image, std::mt19937& random) {
    QRegion changed;
    QPainter p(&image);
    for (int i = 0; i < 3; ++i) {
        const QRect r(random() % 190, random() % 70, 1 + random() % 40, 1 + random() % 30);
        p.fillRect(r, QColor::fromRgb(random() & 0xffffff));
        changed |= r;
    }
    return changed;
}

inline ChangedCells cellsOf(const QImage& image, const QRegion& changed) {
    ChangedCells cells;
    cells.reset(image.size());
    cells.mark(changed, 1);
    return cells;
}

}  // namespace karvo
