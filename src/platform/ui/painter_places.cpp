#include "platform/ui/painter_places.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace karvo {
namespace {

// Binary places a ratio may have for its places to move with whole pixels:
// 1/64 of a pixel is finer than any desktop's scale.
constexpr qreal kFinestStep = 64;
// Places kept before they start again: a song has a few hundred texts, each
// at a few fractions of a pixel.
constexpr size_t kMaxKept = 4096;
// The probe's image holds each pixel's place, plus one, in 12 bits a
// coordinate: an RGB32 device holds no other bits, and nothing drawn reads 0.
constexpr int kMaxCode = 0xffe;

// Draws an image of `imageSize` in `format` whose pixels hold their own
// place into `target` (logical pixels) from `source` with `mode`, on a
// device at `ratio` moved back by `shift` device pixels, and reads where the
// pixels went: a rectangle of them, one for one, or nothing.
std::optional<PaintedPixels> probe(const QRectF& target, const QRectF& source, QSize imageSize, qreal ratio,
                                   QPoint shift, QImage::Format format, QPainter::CompositionMode mode) {
    if (imageSize.isEmpty() || imageSize.width() > kMaxCode || imageSize.height() > kMaxCode) return std::nullopt;
    QImage image(imageSize, format);
    for (int y = 0; y < imageSize.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < imageSize.width(); ++x)
            row[x] = 0xff000000u | static_cast<uint32_t>((y + 1) << 12 | (x + 1));
    }
    const QSize room(static_cast<int>(std::ceil(target.right() * ratio)) - shift.x() + 2,
                     static_cast<int>(std::ceil(target.bottom() * ratio)) - shift.y() + 2);
    if (room.isEmpty()) return std::nullopt;
    QImage device(room, QImage::Format_RGB32);
    device.fill(0xff000000u);
    {
        QPainter painter(&device);
        painter.setCompositionMode(mode);
        painter.setTransform(QTransform(ratio, 0, 0, ratio, -shift.x(), -shift.y()));
        painter.drawImage(target, image, source);
    }
    // Every pixel drawn from the image's pixel the same way off, and a rectangle of them.
    std::optional<QPoint> offset;  // from a device pixel to its image pixel
    QRect to;
    int64_t covered = 0;
    for (int y = 0; y < room.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(device.constScanLine(y));
        for (int x = 0; x < room.width(); ++x) {
            const QPoint place(static_cast<int>(row[x] & 0xfffu), static_cast<int>(row[x] >> 12 & 0xfffu));
            if (place.isNull()) continue;
            const QPoint off = place - QPoint(1, 1) - QPoint(x, y);
            if (!offset) offset = off;
            if (off != *offset) return std::nullopt;
            to |= QRect(x, y, 1, 1);
            ++covered;
        }
    }
    if (!offset || covered != int64_t{to.width()} * to.height()) return std::nullopt;
    return PaintedPixels{to, to.topLeft() + *offset};
}

}  // namespace

std::optional<QRect> copiedPixels(const QRect& logical, qreal ratio) {
    if (logical.isEmpty()) return std::nullopt;
    // As Canvas::copyFrom() draws a whole image: its device pixels into its logical size.
    const QSizeF pixels = QSizeF(logical.size()) * ratio;
    const auto painted =
        probe(QRectF(logical), QRectF(QPointF(), pixels),
              QSize(static_cast<int>(std::ceil(pixels.width())), static_cast<int>(std::ceil(pixels.height()))), ratio,
              QPoint(), QImage::Format_RGB32, QPainter::CompositionMode_Source);
    if (!painted || painted->from != QPoint()) return std::nullopt;
    return painted->to;
}

BlendPlaces::BlendPlaces(qreal ratio)
    : ratio_(ratio),
      usable_(ratio > 1 && std::floor(ratio) != ratio && std::floor(ratio * kFinestStep) == ratio * kFinestStep) {}

std::optional<BlendPlaces::Placed> BlendPlaces::place(const QRectF& target, const QRectF& source, QSize imageSize,
                                                      const QRect& bounds) {
    if (!usable_) return std::nullopt;
    // Wholly off the device, with a pixel to spare for rounding: nothing is
    // drawn, and texts scrolled past the edge need no probe each frame.
    const QRectF onDevice(target.topLeft() * ratio_, target.size() * ratio_);
    if (!onDevice.adjusted(-1, -1, 1, 1).intersects(QRectF(bounds))) return Placed{bounds.topLeft(), QRect()};
    // At whole logical starts the painter's sums are exact: past the first
    // pixels a place moved by whole pixels rounds alike, and the probe draws
    // it two pixels into its own device, at the same fraction. Near the top
    // the place itself is probed; near the left edge it is left to the painter.
    if (std::floor(target.left()) != target.left() || std::floor(target.top()) != target.top()) return std::nullopt;
    const qreal x = target.left() * ratio_, y = target.top() * ratio_;  // as the painter maps them
    const qreal wholeX = std::floor(x), wholeY = std::floor(y);
    if (wholeX < 2) return std::nullopt;
    const bool movedY = wholeY >= 2;
    const QPoint shift(static_cast<int>(wholeX) - 2, movedY ? static_cast<int>(wholeY) - 2 : 0);
    const Key key{x - wholeX,        movedY,       movedY ? y - wholeY : y, target.width(),  target.height(),
                  source.left(),     source.top(), source.width(),          source.height(), imageSize.width(),
                  imageSize.height()};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        if (kept_.size() >= kMaxKept) kept_.clear();
        it = kept_
                 .emplace(key, probe(target, source, imageSize, ratio_, shift, QImage::Format_ARGB32_Premultiplied,
                                     QPainter::CompositionMode_SourceOver))
                 .first;
    }
    if (!it->second) return std::nullopt;
    const QRect to = it->second->to.translated(shift);
    // Past the device's right and bottom the painter clips, and the pixels
    // before stay where they are; at its top the probe clipped alike.
    const QRect shown = to & bounds;
    if (shown.isEmpty()) return Placed{bounds.topLeft(), QRect()};
    if (shown.topLeft() != to.topLeft()) return std::nullopt;
    return Placed{to.topLeft(), QRect(it->second->from, shown.size())};
}

}  // namespace karvo
