#pragma once
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <map>
#include <optional>
#include <tuple>

namespace karvo {

// Where Qt's painter puts an image's pixels at a fractional device pixel
// ratio. It rounds a scaled rectangle its own way, and not alike in all its
// code (its SSE blends round rows otherwise than its plain ones), so it is
// asked: an image of the same size whose pixels carry their own place is
// drawn the same way. GUI thread; needs a QGuiApplication.

// Where a painter put an image's pixels, one for one.
struct PaintedPixels {
    QRect to;     // the device pixels covered
    QPoint from;  // the image's pixel at their top left
};

// Where Canvas::copyFrom() at `ratio` puts an image's device pixels copied
// whole into `logical` (logical pixels of the painter's device): the device
// pixels it covers, the image's top left at the rectangle's. Null when it
// does not copy them one for one.
std::optional<QRect> copiedPixels(const QRect& logical, qreal ratio);

// Where a painter at `ratio` blends a premultiplied image's pixels drawn
// into a logical rectangle from the image's own device pixels, as the lyric
// texts are. Answers are kept by where a rectangle falls within a device
// pixel, so only at a ratio of a few binary places (1.25, 1.5, 1.75), where
// rectangles moved by whole logical pixels are placed alike.
class BlendPlaces {
public:
    explicit BlendPlaces(qreal ratio = 1);
    // Whether place() answers at all at this ratio.
    bool usable() const { return usable_; }

    struct Placed {
        QPoint at;   // the device pixel the image's pixel `from.topLeft()` goes to
        QRect from;  // the image's pixels drawn, one for one
    };
    // For `target` (logical pixels, from a whole pixel) from `source`
    // (device pixels of an image of `imageSize`), on a device of `bounds`
    // (device pixels, from the origin), which it clips to. Null when the
    // painter does not copy the pixels one for one there, or rounds below
    // the device's left edge.
    std::optional<Placed> place(const QRectF& target, const QRectF& source, QSize imageSize, const QRect& bounds);

private:
    // Where the start falls within a device pixel across; down, the same
    // or, near the top, where it rounds below zero, the start itself; the
    // sizes and the source.
    using Key = std::tuple<double, bool, double, double, double, double, double, double, double, int, int>;

    qreal ratio_;
    bool usable_;
    std::map<Key, std::optional<PaintedPixels>> kept_;  // in the probe's device pixels
};

}  // namespace karvo
