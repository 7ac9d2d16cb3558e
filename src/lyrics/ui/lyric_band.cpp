#include "lyrics/ui/lyric_band.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "database/settings_record.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// The window's background, which the band is cleared with.
constexpr Color kBandBackground = colors::kLightGrey;
// QFont's stretch range.
constexpr int kMinStretch = 1;
constexpr int kMaxStretch = 4000;
// More distinct texts than any song has: a cache starts again rather than grow.
constexpr size_t kMaxCachedWidths = 8192;
constexpr int64_t kMaxRenderedPixels = int64_t{16} << 20;  // 64 MB of text images
// Pixels kept around a text's ink box, which font metrics round.
constexpr int kInkMargin = 2;
// Hyphens are drawn from one rendered run of this many.
constexpr int kHyphenRun = 32;

}  // namespace

QFont LyricFont(std::string_view face, int height, int width) {
    QFont font = QGuiApplication::font();
    if (!face.empty()) font.setFamily(toQString(face));
    font.setPixelSize(std::max(height, 1));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (width > 0) {
        const int natural = averageCharWidth(font);
        if (natural > 0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), kMinStretch, kMaxStretch));
    }
    return font;
}

LyricBand::LyricBand() : bitmap_(std::make_unique<MemoryBitmap>(1, 1, kBandBackground)) {}

LyricBand::~LyricBand() = default;

void LyricBand::rebuild(SingAlong& singAlong, int clientWidth, int clientHeight, std::optional<int> partCount,
                        const SettingsRecord& settings, bool minimised) {
    const LyricGeometry g = ComputeLyricGeometry(clientWidth, clientHeight, partCount, settings.lineSpacing,
                                                 settings.lyricMark, minimised, singAlong.geometry());
    if (partCount) font_ = LyricFont(settings.lyricFontFace, g.fontHeight, g.fontWidth);
    width_ = std::max(clientWidth, 0);
    height_ = std::max(g.bandHeight, 0);
    // A band of no height still keeps a pixel, so that texts can be measured.
    bitmap_ = std::make_unique<MemoryBitmap>(std::max(width_, 1), std::max(height_, 1), kBandBackground);
    bitmap_->canvas().setFont(font_);
    widths_.clear();
    rendered_.clear();
    renderedPixels_ = 0;
    singAlong.setGeometry(g, textWidth("-"));
}

LyricCopy LyricBand::paint(const LyricFrame& frame, const SettingsRecord& settings) {
    if (frame.part == 0) return LyricCopy::None;
    Canvas& canvas = bitmap_->canvas();
    if (frame.clear) canvas.fillRect(Rect{0, 0, bitmap_->width(), bitmap_->height()}, kBandBackground);
    const Color colour = frame.oddColour ? settings.oddDuetColor : settings.evenDuetColor;
    for (const LyricText& t : frame.texts) drawText(canvas.painter(), t, colour);
    if (frame.nowLine) {
        canvas.setPen(colors::kBlack, 1, PenStyle::Dotted);
        canvas.moveTo(frame.nowLineX, 0);
        canvas.lineTo(frame.nowLineX, height_);
    }
    return frame.copy;
}

const LyricBand::Rendered& LyricBand::rendered(std::string_view text, Color colour) {
    std::string key{static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
    key += text;
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
    if (renderedPixels_ > kMaxRenderedPixels) {
        rendered_.clear();
        renderedPixels_ = 0;
    }
    const QFont& font = bitmap_->canvas().font();  // with the canvas's antialiasing choice
    const QFontMetrics fm(font, bitmap_->canvas().painter().device());
    const QString s = toQString(text);
    // Only the ink (with a margin for rounding): the rest would be blended in
    // as transparent pixels every frame. Glyphs may reach past the advance.
    const QRect ink = fm.boundingRect(s);
    const int left = ink.left() - kInkMargin;
    const int right = ink.right() + 1 + kInkMargin;
    const int top = ink.top() - kInkMargin;
    const int bottom = ink.bottom() + 1 + kInkMargin;
    Rendered r;
    r.image = QImage(std::max(right - left, 1), std::max(bottom - top, 1), QImage::Format_ARGB32_Premultiplied);
    r.image.fill(Qt::transparent);
    {
        QPainter p(&r.image);
        p.setRenderHint(QPainter::TextAntialiasing,
                        bitmap_->canvas().painter().testRenderHint(QPainter::TextAntialiasing));
        p.setFont(font);
        p.setPen(toQColor(colour));
        p.drawText(QPoint(-left, -top), s);
    }
    r.dx = left;
    r.dy = fm.ascent() + top;
    renderedPixels_ += static_cast<int64_t>(r.image.width()) * r.image.height();
    return rendered_.emplace(std::move(key), std::move(r)).first->second;
}

void LyricBand::drawText(QPainter& painter, const LyricText& t, Color colour) {
    const size_t hyphens = std::min(t.hyphens, t.text.size());
    const std::string_view core = std::string_view(t.text).substr(0, t.text.size() - hyphens);
    if (!core.empty()) {
        const Rendered& r = rendered(core, colour);
        painter.drawImage(QPoint(t.x + r.dx, t.y + r.dy), r.image);
    }
    if (hyphens == 0) return;
    // Each hyphen advances by the same width, so a run of them is one image cut to length.
    const int step = textWidth("-");
    const Rendered& run = rendered(std::string(kHyphenRun, '-'), colour);
    int x = t.x + textWidth(core);
    for (size_t done = 0; done < hyphens; done += kHyphenRun) {
        const int count = static_cast<int>(std::min<size_t>(kHyphenRun, hyphens - done));
        const int width =
            count == kHyphenRun ? run.image.width() : std::clamp(count * step - run.dx, 0, run.image.width());
        painter.drawImage(QPoint(x + run.dx, t.y + run.dy), run.image, QRect(0, 0, width, run.image.height()));
        x += count * step;
    }
}

const QImage& LyricBand::image() const { return bitmap_->image(); }

int LyricBand::textWidth(std::string_view text) {
    std::string key(text);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    if (widths_.size() >= kMaxCachedWidths) widths_.clear();
    const int width = bitmap_->canvas().textWidth(text);
    widths_.emplace(std::move(key), width);
    return width;
}

}  // namespace karvo
