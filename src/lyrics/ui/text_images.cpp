#include "lyrics/ui/text_images.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// More distinct texts than any song has: a cache starts again rather than grow.
constexpr size_t kMaxCachedWidths = 8192;
constexpr int64_t kMaxRenderedPixels = int64_t{16} << 20;  // 64 MB of text images
// Pixels kept around a text's ink box, which font metrics round.
constexpr int kInkMargin = 2;
// Hyphens are drawn from one rendered run of this many.
constexpr int kHyphenRun = 32;
// Neighbouring strips stay one unless apart they copy at least this part
// (in per cent) fewer pixels: each piece costs its own clears and rectangles.
constexpr int kStripSavingPercent = 20;

int64_t pixels(const QRect& r) { return int64_t{r.width()} * r.height(); }

// The bounds of a premultiplied image's pixels that are not transparent.
QRect inkOf(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

void TextImages::cropToInk(Rendered& r) const {
    // A line's box is the font's whole height, often twice the letters' (a
    // hyphen's, many times): every frame would copy the empty rows. Cut on
    // whole logical pixels, so the image still lands on whole device pixels.
    const int ratio = static_cast<int>(ratio_);
    if (r.ink.isEmpty() || ratio != ratio_) return;
    const int left = r.ink.left() / ratio, top = r.ink.top() / ratio;
    const int right = (r.ink.right() + ratio) / ratio, bottom = (r.ink.bottom() + ratio) / ratio;
    const QRect kept(left, top, right - left, bottom - top);
    if (QRect(kept.topLeft() * ratio, kept.size() * ratio) != r.image.rect()) r = cutOut(r, kept);
}

TextImages::Rendered TextImages::cutOut(const Rendered& r, const QRect& logical) const {
    const int ratio = static_cast<int>(ratio_);
    Rendered part;
    part.image = r.image.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
    part.image.setDevicePixelRatio(ratio_);
    part.ink = inkOf(part.image);
    part.dx = r.dx + logical.left();
    part.dy = r.dy + logical.top();
    return part;
}

void TextImages::cutStrips(Rendered& r) const {
    const int ratio = static_cast<int>(ratio_);
    if (r.ink.isEmpty() || ratio != ratio_) return;
    // The ink rows of each logical column; top > bottom where it is empty.
    const int columns = r.image.width() / ratio;
    struct Column {
        int top = INT_MAX, bottom = -1;
    };
    std::vector<Column> ink(static_cast<size_t>(columns));
    for (int y = 0; y < r.image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(r.image.constScanLine(y));
        for (int x = 0; x < columns * ratio; ++x) {
            if (row[x] == 0) continue;
            Column& c = ink[static_cast<size_t>(x / ratio)];
            c.top = std::min(c.top, y / ratio), c.bottom = y / ratio;
        }
    }
    // Runs of inked columns, joined while apart they would save little.
    std::vector<QRect> strips;  // logical pixels of the image
    for (int x = 0; x < columns;) {
        if (ink[x].bottom < 0) {
            ++x;
            continue;
        }
        const int left = x;
        int top = INT_MAX, bottom = -1;
        for (; x < columns && ink[x].bottom >= 0; ++x)
            top = std::min(top, ink[x].top), bottom = std::max(bottom, ink[x].bottom);
        const QRect run(QPoint(left, top), QPoint(x - 1, bottom));
        if (!strips.empty()) {
            const QRect joined = strips.back() | run;
            const int64_t apart = pixels(strips.back()) + pixels(run);
            if (pixels(joined) * (100 - kStripSavingPercent) <= apart * 100) {
                strips.back() = joined;
                continue;
            }
        }
        strips.push_back(run);
    }
    if (strips.size() < 2) return;
    for (const QRect& logical : strips) r.strips.push_back(cutOut(r, logical));
}

TextImages::TextImages() : probe_(1, 1, QImage::Format_RGB32) {}

void TextImages::reset(const QFont& font, qreal devicePixelRatio, bool antialiased) {
    font_ = font;
    font_.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    ratio_ = std::max<qreal>(devicePixelRatio, 1);
    antialiased_ = antialiased;
    widths_.clear();
    rendered_.clear();
    renderedPixels_ = 0;
    ++generation_;
}

int TextImages::textWidth(std::string_view text) {
    std::string key(text);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    if (widths_.size() >= kMaxCachedWidths) widths_.clear();
    const int width = QFontMetrics(font_, &probe_).horizontalAdvance(toQString(text));
    widths_.emplace(std::move(key), width);
    return width;
}

void TextImages::trimCache() {
    if (renderedPixels_ <= kMaxRenderedPixels) return;
    rendered_.clear();
    renderedPixels_ = 0;
    ++generation_;
}

TextImages::Rendered& TextImages::rendered(std::string_view text, Color colour) {
    std::string key{static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
    key += text;
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
    const QFontMetrics fm(font_, &probe_);
    const QString s = toQString(text);
    // Only the ink (with a margin for rounding): the rest would be blended in
    // as transparent pixels every frame. Glyphs may reach past the advance.
    const QRect ink = fm.boundingRect(s);
    const int left = ink.left() - kInkMargin;
    const int top = ink.top() - kInkMargin;
    const int width = std::max(ink.width() + 2 * kInkMargin, 1);
    const int height = std::max(ink.height() + 2 * kInkMargin, 1);
    Rendered r;
    r.image = QImage(static_cast<int>(std::ceil(width * ratio_)), static_cast<int>(std::ceil(height * ratio_)),
                     QImage::Format_ARGB32_Premultiplied);
    r.image.setDevicePixelRatio(ratio_);
    r.image.fill(Qt::transparent);
    {
        QPainter p(&r.image);
        p.setRenderHint(QPainter::TextAntialiasing, antialiased_);
        p.setRenderHint(QPainter::Antialiasing, antialiased_);
        p.setFont(font_);
        p.setPen(toQColor(colour));
        p.drawText(QPoint(-left, -top), s);
    }
    r.ink = inkOf(r.image);
    r.dx = left;
    r.dy = fm.ascent() + top;
    cropToInk(r);
    cutStrips(r);
    renderedPixels_ += pixels(r.image.rect());
    for (const Rendered& strip : r.strips) renderedPixels_ += pixels(strip.image.rect());
    return rendered_.emplace(std::move(key), std::move(r)).first->second;
}

const std::vector<TextImages::Piece>& TextImages::pieces(int x, int y, std::string_view text, size_t hyphens,
                                                         Color colour) {
    pieces_.clear();
    auto add = [&](Rendered& r, QRectF target, QRectF source) {
        pieces_.push_back({target, source, target.toAlignedRect(), &r});
    };
    hyphens = std::min(hyphens, text.size());
    const std::string_view core = text.substr(0, text.size() - hyphens);
    trimCache();
    if (!core.empty()) {
        Rendered& r = rendered(core, colour);
        auto whole = [&](Rendered& i) {
            add(i, QRectF(QPointF(x + i.dx, y + i.dy), i.image.deviceIndependentSize()), QRectF(i.image.rect()));
        };
        if (r.strips.empty()) whole(r);
        for (Rendered& strip : r.strips) whole(strip);
    }
    if (hyphens == 0) return pieces_;
    // Each hyphen advances by the same width, so a run of them is one image cut to length.
    Rendered& r = rendered(std::string(kHyphenRun, '-'), colour);
    const int step = textWidth("-");
    const int runWidth = static_cast<int>(r.image.deviceIndependentSize().width());
    int at = x + textWidth(core);
    for (size_t done = 0; done < hyphens; done += kHyphenRun) {
        const int count = static_cast<int>(std::min<size_t>(kHyphenRun, hyphens - done));
        const int width = count == kHyphenRun ? runWidth : std::clamp(count * step - r.dx, 0, runWidth);
        add(r, QRectF(at + r.dx, y + r.dy, width, r.image.deviceIndependentSize().height()),
            QRectF(0, 0, width * ratio_, r.image.height()));
        at += count * step;
    }
    return pieces_;
}

void TextImages::blend(QPainter& painter, const Piece& piece) {
    painter.drawImage(piece.target, piece.rendered->image, piece.source);
}

const QImage& TextImages::image(const Piece& piece) { return piece.rendered->image; }

QRect TextImages::ink(const Piece& piece) { return piece.rendered->ink & piece.source.toAlignedRect(); }

const QImage& TextImages::grounded(const Piece& piece, Color ground) {
    Rendered& r = *piece.rendered;
    if (r.grounded.isNull() || r.groundColour != ground) {
        r.grounded = QImage(r.image.size(), QImage::Format_RGB32);
        r.grounded.setDevicePixelRatio(r.image.devicePixelRatio());
        r.grounded.fill(toQColor(ground));
        QPainter p(&r.grounded);
        p.drawImage(0, 0, r.image);
        r.groundColour = ground;
        renderedPixels_ += pixels(r.grounded.rect());
    }
    return r.grounded;
}

void TextImages::draw(QPainter& painter, int x, int y, std::string_view text, size_t hyphens, Color colour) {
    for (const Piece& piece : pieces(x, y, text, hyphens, colour)) blend(painter, piece);
}

QRect TextImages::bounds(int x, int y, std::string_view text, size_t hyphens, Color colour) {
    trimCache();
    hyphens = std::min(hyphens, text.size());
    const std::string_view core = text.substr(0, text.size() - hyphens);
    auto area = [](int left, int top, const QImage& image, int width) {
        const QSizeF size = image.deviceIndependentSize();
        return QRect(left - 1, top - 1, width + 2, static_cast<int>(std::ceil(size.height())) + 2);
    };
    QRect r;
    if (!core.empty()) {
        const Rendered& t = rendered(core, colour);
        r = area(x + t.dx, y + t.dy, t.image, static_cast<int>(std::ceil(t.image.deviceIndependentSize().width())));
    }
    if (hyphens == 0) return r;
    const Rendered& run = rendered(std::string(kHyphenRun, '-'), colour);
    // The last run may be cut shorter than its image: the whole image is the bound.
    const int width = static_cast<int>(hyphens) * textWidth("-") +
                      static_cast<int>(std::ceil(run.image.deviceIndependentSize().width()));
    return r | area(x + textWidth(core) + run.dx, y + run.dy, run.image, width);
}

}  // namespace karvo
