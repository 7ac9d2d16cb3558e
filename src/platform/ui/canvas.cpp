/*
 * Draws by fixed pixel rules on top of QPainter. Lines and outlines are walked pixel by pixel and
 * laid down as filled squares, so Qt's own pen does not decide which pixels they cover; the
 * current point, pen and dot phase carry over between calls. Text is placed by widths from a small
 * cache, and bitmaps go through one copy routine that turns a raster operation into a composition
 * mode. The off-screen bitmap ties an image, a painter and a canvas together, each depending on
 * the one before.
 */
#include "platform/ui/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

QPainter::CompositionMode compositionOf(RasterOp op) {
    switch (op) {
        case RasterOp::SrcAnd:
            return QPainter::RasterOp_SourceAndDestination;
        case RasterOp::SrcPaint:
            return QPainter::RasterOp_SourceOrDestination;
        case RasterOp::SrcInvert:
            return QPainter::RasterOp_SourceXorDestination;
        case RasterOp::NotSrcCopy:
            return QPainter::RasterOp_NotSource;
        case RasterOp::SrcCopy:
            break;
    }
    return QPainter::CompositionMode_Source;
}

QFont withAntialiasing(QFont font, bool on) {
    font.setStyleStrategy(on ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

// Source coordinates come in logical pixels, but drawImage wants image pixels: at ratio 2, (10, 5)
// with size 20 x 8 becomes (20, 10) with size 40 x 16.
QRectF sourceRect(const QImage& image, int sx, int sy, int w, int h) {
    const qreal ratio = image.devicePixelRatio();
    return QRectF(sx * ratio, sy * ratio, w * ratio, h * ratio);
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The widths last measured: a slider's label is drawn again each time its
// thumb moves, and shaping a text costs more than drawing it.
constexpr size_t kKeptWidths = 16;
struct KeptWidth {
    QFont font;
    int dpi = 0;
    QString text;
    int width = 0;
};

// Looks for font, text and dpi together, since a font sized in points gets other widths at another
// dpi. Each thread has its own table, so no lock is needed.
int widthOf(const QFont& font, const QPaintDevice* device, const QString& text) {
    thread_local std::array<KeptWidth, kKeptWidths> kept;
    thread_local size_t next = 0;
    const int dpi = device ? device->logicalDpiX() : 0;
    // Unused slots hold a null text, which Qt counts as equal to an empty one; the null test keeps
    // them from passing as hits.
    for (const KeptWidth& k : kept)
        if (k.dpi == dpi && k.text == text && k.font == font && !k.text.isNull()) return k.width;
    const int width = QFontMetrics(font, device).horizontalAdvance(text);
    kept[next] = KeptWidth{font, dpi, text, width};
    // Slots are refilled in turn, so the oldest measurement goes first; a hit does not renew its
    // entry.
    next = (next + 1) % kKeptWidths;
    return width;
}

}  // namespace

void BitmapStore::add(std::string name, QImage image) { images_[std::move(name)] = std::move(image); }

const QImage* BitmapStore::find(std::string_view name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
}

QColor toQColor(Color c) { return QColor(c.r, c.g, c.b); }

int averageCharWidth(const QFont& font) {
    // Rounded the same way as the classic base-unit calculation.
    const int total = QFontMetrics(font).horizontalAdvance(QString::fromLatin1(kLetters));
    // With 52 letters, dividing by 26 gives twice the average, and adding 1 before halving rounds
    // it: a total of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
    return (total / 26 + 1) / 2;
}

Canvas::Canvas(QPainter& painter, const BitmapStore* bitmaps)
    : painter_(painter), bitmaps_(bitmaps), font_(withAntialiasing(painter.font(), false)), penColor_(Qt::black) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setFont(font_);
}

Canvas::~Canvas() = default;

// Goes by the painter's present hint: a caller that turns text antialiasing on through painter()
// gets smooth glyphs from the next setFont() on.
void Canvas::setFont(const QFont& font) {
    const bool smooth = painter_.testRenderHint(QPainter::TextAntialiasing);
    font_ = withAntialiasing(font, smooth);
    painter_.setFont(font_);
}

void Canvas::setClip(std::optional<Rect> clip) {
    if (clip)
        painter_.setClipRect(QRect(clip->left, clip->top, clip->width(), clip->height()));
    else
        painter_.setClipping(false);
}

void Canvas::setPen(Color color, int width, PenStyle style) {
    penColor_ = toQColor(color);
    penWidth_ = width < 1 ? 1 : width;
    penStyle_ = style;
}

void Canvas::moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
    dotPhase_ = 0;
}

void Canvas::stamp(int x, int y, int w, int h, const QColor& color) { painter_.fillRect(x, y, w, h, color); }

void Canvas::plot(int x, int y) {
    const bool on = penStyle_ == PenStyle::Solid || dotPhase_ % 2 == 0;
    // Counted before the early return, so skipped pixels advance the phase too; otherwise it would
    // stay odd after the first dot and nothing more would be plotted.
    ++dotPhase_;
    if (!on) return;
    const int reach = penWidth_ / 2;
    stamp(x - reach, y - reach, penWidth_, penWidth_, penColor_);
}

void Canvas::lineTo(int x1, int y1) {
    // Bresenham from the current point; the end point itself is never plotted.
    int x = curX_, y = curY_;
    const int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx - dy;
    // From (0, 0) to (4, 2) this plots (0, 0), (1, 0), (2, 1) and (3, 1). A line that ends where
    // it starts plots nothing.
    while (x != x1 || y != y1) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    curX_ = x1;
    curY_ = y1;
}

void Canvas::setPixel(int x, int y, Color color) { stamp(x, y, 1, 1, toQColor(color)); }

void Canvas::fillRect(const Rect& r, Color color) {
    if (r.width() <= 0 || r.height() <= 0) return;
    stamp(r.left, r.top, r.width(), r.height(), toQColor(color));
}

void Canvas::rectangle(const Rect& r, std::optional<Color> fill) {
    if (r.width() <= 0 || r.height() <= 0) return;
    if (fill) fillRect(r, *fill);
    const int savedX = curX_, savedY = curY_;
    const int right = r.right - 1, bottom = r.bottom - 1;
    moveTo(r.left, r.top);
    if (right == r.left || bottom == r.top) {
        // A one-pixel-wide or -high rectangle is a single run.
        lineTo(right + (right == r.left ? 0 : 1), bottom + (right == r.left ? 1 : 0));
    } else {
        // Each run leaves its end point to the next, so the corners are plotted once and a dotted
        // pattern runs on around the outline.
        lineTo(right, r.top);
        lineTo(right, bottom);
        lineTo(r.left, bottom);
        lineTo(r.left, r.top);
    }
    curX_ = savedX;
    curY_ = savedY;
}

void Canvas::drawText(int x, int y, std::string_view text, const TextStyle& style) {
    const QString s = toQString(text);
    const QFontMetrics fm(font_, painter_.device());
    const int width = widthOf(font_, painter_.device(), s);
    int left = x;
    if (style.align == TextAlign::Center) left = x - width / 2;
    if (style.align == TextAlign::Right) left = x - width;
    // QPainter::drawText takes the baseline, so the ascent taken off here is added again below;
    // with ascent 12 and baseline 40 the box starts at 28.
    const int top = style.anchor == TextAnchor::Baseline ? y - fm.ascent() : y;

    painter_.save();
    // The style's clip can only narrow one set by setClip(), which restore() brings back. It is
    // set before the background is filled, so it cuts the box as well as the glyphs.
    if (style.clip)
        painter_.setClipRect(QRect(style.clip->left, style.clip->top, style.clip->width(), style.clip->height()),
                             painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (style.background) painter_.fillRect(left, top, width, fm.height(), toQColor(*style.background));
    painter_.setPen(toQColor(style.color));
    painter_.drawText(QPoint(left, top + fm.ascent()), s);
    painter_.restore();
}

void Canvas::drawBitmap(std::string_view name, int dx, int dy, int w, int h, int sx, int sy) {
    const QImage* image = bitmaps_ ? bitmaps_->find(name) : nullptr;
    if (image) copyFrom(*image, dx, dy, w, h, sx, sy);
}

void Canvas::copyFrom(const QImage& source, int dx, int dy, int w, int h, int sx, int sy, RasterOp op) {
    if (w <= 0 || h <= 0) return;
    // Put back afterwards, since fills and text on the same painter would otherwise go on using
    // this operation.
    const QPainter::CompositionMode saved = painter_.compositionMode();
    painter_.setCompositionMode(compositionOf(op));
    painter_.drawImage(QRectF(dx, dy, w, h), source, sourceRect(source, sx, sy, w, h));
    painter_.setCompositionMode(saved);
}

int Canvas::textWidth(std::string_view text) {
    return widthOf(font_, painter_.device(), toQString(text));
}
int Canvas::textHeight() { return QFontMetrics(font_, painter_.device()).height(); }
int Canvas::textAscent() { return QFontMetrics(font_, painter_.device()).ascent(); }
int Canvas::averageCharWidth() { return karvo::averageCharWidth(font_); }

// Rounds up so that a partly covered pixel has room: 101 x 51 at 1.5 gives 152 x 77. Ratios below
// 1 count as 1.
QSize MemoryBitmap::devicePixels(int width, int height, qreal devicePixelRatio) {
    const qreal ratio = std::max<qreal>(devicePixelRatio, 1);
    return QSize(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)));
}

MemoryBitmap::MemoryBitmap(int width, int height, Color fill, const BitmapStore* bitmaps, qreal devicePixelRatio,
                           QImage pixels)
    : width_(width), height_(height) {
    const QSize size = devicePixels(width, height, devicePixelRatio);
    if (pixels.size() == size && pixels.format() == QImage::Format_RGB32)
        image_ = std::move(pixels);
    else
        image_ = QImage(size, QImage::Format_RGB32);
    // Has to precede the painter, which takes its scale from the image when it begins; the canvas
    // then works in logical pixels.
    image_.setDevicePixelRatio(std::max<qreal>(devicePixelRatio, 1));
    image_.fill(toQColor(fill));
    painter_ = std::make_unique<QPainter>(&image_);
    canvas_ = std::make_unique<Canvas>(*painter_, bitmaps);
}

// The canvas refers to the painter and the painter draws on image_, so they end in that order
// while the image still exists.
MemoryBitmap::~MemoryBitmap() {
    canvas_.reset();
    painter_->end();
}

void MemoryBitmap::copyTo(Canvas& target, int dx, int dy, int w, int h, int sx, int sy, RasterOp op) const {
    target.copyFrom(image_, dx, dy, w, h, sx, sy, op);
}

FontMetrics::FontMetrics(const QFont& font) : font_(font) {}
FontMetrics::~FontMetrics() = default;
int FontMetrics::textWidth(std::string_view text) { return QFontMetrics(font_).horizontalAdvance(toQString(text)); }
int FontMetrics::textHeight() { return QFontMetrics(font_).height(); }
int FontMetrics::textAscent() { return QFontMetrics(font_).ascent(); }
int FontMetrics::averageCharWidth() { return karvo::averageCharWidth(font_); }

}  // namespace karvo
