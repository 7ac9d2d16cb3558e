/*
 * Paints one picture, a disc with a note over it, at seven pixel sizes and collects the pixmaps in
 * a single QIcon. Positions and radii are fractions of the side length, so the shapes scale
 * together, while line widths stop shrinking at one pixel to stay visible in the smallest icons.
 * Later shapes paint over earlier ones, so the drawing order matters.
 */
#include "player/ui/program_icon.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace karvo {
namespace {

QPixmap iconAt(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal s = size;
    const QPointF c(s / 2, s / 2);
    // The margin leaves room for the outline, half of which lies outside the radius: at 16 pixels
    // 7.36 + 0.5 stays below 8.
    const qreal r = s * 0.46;

    // The disc: a silver face with the coloured sheen of its pits.
    QConicalGradient sheen(c, 30);
    sheen.setColorAt(0.00, QColor(230, 230, 235));
    sheen.setColorAt(0.15, QColor(180, 210, 245));
    sheen.setColorAt(0.30, QColor(235, 200, 240));
    sheen.setColorAt(0.50, QColor(215, 215, 220));
    sheen.setColorAt(0.65, QColor(200, 240, 210));
    sheen.setColorAt(0.80, QColor(245, 230, 190));
    // Same colour as at 0.00, so the sweep closes without a seam.
    sheen.setColorAt(1.00, QColor(230, 230, 235));
    p.setPen(QPen(QColor(110, 110, 120), std::max<qreal>(1, s / 48)));
    p.setBrush(sheen);
    p.drawEllipse(c, r, r);
    // The clamping ring and the hole.
    p.setPen(QPen(QColor(150, 150, 160), std::max<qreal>(1, s / 64)));
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(c, r * 0.30, r * 0.30);
    p.setBrush(Qt::transparent);
    // Clear erases whatever the shape covers, leaving a transparent hole. The mode must be set
    // back afterwards, or the note would erase too.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(c, r * 0.12, r * 0.12);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A note in the display's cyan, for the sing-along side.
    const QColor ink(0, 150, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal head = s * 0.11;
    const QPointF h1(s * 0.60, s * 0.74), h2(s * 0.84, s * 0.66);
    p.drawEllipse(h1, head, head * 0.78);
    p.drawEllipse(h2, head, head * 0.78);
    const qreal stem = std::max<qreal>(1, s * 0.045);
    p.drawRect(QRectF(h1.x() + head - stem, s * 0.30, stem, h1.y() - s * 0.30));
    p.drawRect(QRectF(h2.x() + head - stem, s * 0.22, stem, h2.y() - s * 0.22));
    QPainterPath beam;
    beam.moveTo(h1.x() + head - stem, s * 0.30);
    beam.lineTo(h2.x() + head, s * 0.22);
    beam.lineTo(h2.x() + head, s * 0.30);
    beam.lineTo(h1.x() + head - stem, s * 0.38);
    beam.closeSubpath();
    p.drawPath(beam);
    return pm;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(iconAt(size));
    return icon;
}

}  // namespace karvo
