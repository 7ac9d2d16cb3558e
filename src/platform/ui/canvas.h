#pragma once
#include <QFont>
#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/surface.h"
#include "platform/text_metrics.h"

class QPainter;

namespace karvo {

// How a copy combines source and target pixels, as the classic block copies do.
enum class RasterOp {
    SrcCopy,     // target := source
    SrcAnd,      // target := source AND target
    SrcPaint,    // target := source OR target
    SrcInvert,   // target := source XOR target
    NotSrcCopy,  // target := NOT source
};

// The named bitmaps that Surface::drawBitmap copies from. An image's device
// pixel ratio says how many of its pixels make one logical pixel, so a bitmap
// drawn at ratio 2 stays crisp on a ratio-2 screen. Not thread-safe.
class BitmapStore {
public:
    void add(std::string name, QImage image);
    // Null when no bitmap has that name (names compare exactly).
    const QImage* find(std::string_view name) const;

private:
    std::map<std::string, QImage, std::less<>> images_;
};

// The desktop's classic drawing rules over a QPainter that is already active
// on a QImage, a QPixmap or a widget:
// - lineTo plots from the current point up to, but not including, its end
//   point, stepping from the start, so the reverse line covers other pixels;
// - a pen of width w stamps a w x w square at each plotted pixel, reaching
//   w / 2 pixels up and left of it (a 2-pixel line covers its own row and the
//   row above, its own column and the column left of it);
// - a dotted pen plots every other pixel, its phase running on across
//   connected lineTo calls and restarting at moveTo;
// - rectangles exclude their right and bottom edges;
// - opaque text fills its box (advance x line height) before the glyphs.
// Antialiasing is off. Coordinates are the painter's logical pixels.
// The painter and the store must outlive the canvas. GUI thread only.
class Canvas : public Surface, public TextMetrics {
public:
    explicit Canvas(QPainter& painter, const BitmapStore* bitmaps = nullptr);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    // Limits all drawing to `clip`; nullopt draws everywhere again.
    void setClip(std::optional<Rect> clip);

    // Surface
    void setPen(Color color, int width = 1, PenStyle style = PenStyle::Solid) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setPixel(int x, int y, Color color) override;
    void fillRect(const Rect& rect, Color color) override;
    // Current point unchanged, as with the classic call.
    void rectangle(const Rect& rect, std::optional<Color> fill) override;
    void drawText(int x, int y, std::string_view text, const TextStyle& style) override;
    // A bitmap that is not in the store draws nothing.
    void drawBitmap(std::string_view name, int dx, int dy, int w, int h, int sx = 0, int sy = 0) override;

    // TextMetrics, in the canvas's font
    int textWidth(std::string_view text) override;
    int textHeight() override;
    int textAscent() override;
    int averageCharWidth() override;

    // Copies w x h pixels from (sx, sy) of `source` to (dx, dy). The source's
    // device pixel ratio is honoured as in drawBitmap.
    void copyFrom(const QImage& source, int dx, int dy, int w, int h, int sx = 0, int sy = 0,
                  RasterOp op = RasterOp::SrcCopy);

    QPainter& painter() { return painter_; }

private:
    void plot(int x, int y);
    void stamp(int x, int y, int w, int h, const QColor& color);

    QPainter& painter_;
    const BitmapStore* bitmaps_;
    QFont font_;
    QColor penColor_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int dotPhase_ = 0;
    int curX_ = 0, curY_ = 0;
};

// An off-screen bitmap with a canvas on it, the pair of a memory context and
// the bitmap selected into it. The bitmap's pixels are 32-bit RGB; it is
// width x height logical pixels of `devicePixelRatio` device pixels each.
class MemoryBitmap {
public:
    // `pixels`, when an RGB32 image of the bitmap's size in device pixels,
    // are its pixels (memory shared with the window system); else it makes its own.
    MemoryBitmap(int width, int height, Color fill = colors::kWhite, const BitmapStore* bitmaps = nullptr,
                 qreal devicePixelRatio = 1, QImage pixels = QImage());
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    // The size of the pixels of a bitmap of width x height at a ratio.
    static QSize devicePixels(int width, int height, qreal devicePixelRatio);
    int width() const { return width_; }
    int height() const { return height_; }
    Canvas& canvas() { return *canvas_; }
    // The pixels as drawn so far; valid while the bitmap lives.
    const QImage& image() const { return image_; }
    // The pixels to write straight, between the canvas's drawing calls. An
    // image painted on is copied deep, so this one is never shared.
    QImage& pixels() { return image_; }
    // Copies w x h pixels from this bitmap's (sx, sy) onto `target` at (dx, dy).
    void copyTo(Canvas& target, int dx, int dy, int w, int h, int sx = 0, int sy = 0,
                RasterOp op = RasterOp::SrcCopy) const;

private:
    QImage image_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<Canvas> canvas_;
};

// Text measured in one font without a surface to draw on. Needs a
// QGuiApplication.
class FontMetrics : public TextMetrics {
public:
    explicit FontMetrics(const QFont& font);
    ~FontMetrics() override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    int textAscent() override;
    int averageCharWidth() override;

private:
    QFont font_;
};

// The average width of the letters A-Z and a-z in `font`, rounded, the
// figure dialog units are based on.
int averageCharWidth(const QFont& font);

QColor toQColor(Color color);

}  // namespace karvo
