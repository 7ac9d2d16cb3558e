/*
 * Writes pixels into an image and keeps a grid of flags for the cells that changed, so that a
 * caller can pass on just those. reset() sizes the grid and picks the method: up to a pixel limit,
 * copies and fills compare old and new pixels cell by cell; above it they flag areas without
 * comparing. Blending looks at each pixel either way. Flags add up until clear() or reset(). The
 * two free functions write pixels without flagging.
 */
#include "platform/ui/changed_cells.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstring>

namespace karvo {

void ChangedCells::reset(QSize size) {
    size_ = size.expandedTo(QSize(0, 0));
    // Rounds up so that a cut-off cell at the edge counts: were kWidth 16, 33 pixels would need 48
    // / 16 = 3 columns.
    columns_ = (size_.width() + kWidth - 1) / kWidth;
    rows_ = (size_.height() + kHeight - 1) / kHeight;
    cells_.assign(static_cast<size_t>(columns_) * rows_, 0);
    any_ = false;
    compare_ = static_cast<int64_t>(size_.width()) * size_.height() <= kComparedPixels;
}

// Costs next to nothing when no cell is set. That relies on any_ being set wherever a cell is.
void ChangedCells::clear() {
    if (any_) std::fill(cells_.begin(), cells_.end(), uint8_t{0});
    any_ = false;
}

void ChangedCells::mark(const QRect& area) {
    const QRect r = area & QRect(QPoint(), size_);
    if (r.isEmpty()) return;
    // QRect's right() and bottom() are the last pixels inside, hence <= and + 1. The clipping
    // above keeps the indexes within the grid.
    for (int row = r.top() / kHeight; row <= r.bottom() / kHeight; ++row)
        std::fill_n(cells_.begin() + static_cast<ptrdiff_t>(row) * columns_ + r.left() / kWidth,
                    r.right() / kWidth - r.left() / kWidth + 1, uint8_t{1});
    any_ = true;
}

void ChangedCells::mark(const QRegion& area, int scale) {
    for (const QRect& r : area) mark(QRect(r.topLeft() * scale, r.size() * scale));
}

namespace {

// Row `y`, pixel `x` of an RGB32 image's bits.
uint32_t* pixelAt(uchar* bits, qsizetype stride, int x, int y) {
    return reinterpret_cast<uint32_t*>(bits + y * stride) + x;
}
const uint32_t* pixelAt(const uchar* bits, qsizetype stride, int x, int y) {
    return reinterpret_cast<const uint32_t*>(bits + y * stride) + x;
}

// Whether `count` pixels (at most a cell's row) differ. Compared inline,
// two at once: a call per cell would cost more than the compare.
bool differ(const uint32_t* a, const uint32_t* b, int count) {
    uint64_t diff = 0;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        uint64_t x, y;
        // Through memcpy, since a pixel pointer need not be aligned for 64 bits.
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        diff |= x ^ y;
    }
    if (i < count) diff |= a[i] ^ b[i];
    return diff != 0;
}

// x's four bytes times a / 255, rounded as the raster painter rounds.
uint32_t byteMul(uint32_t x, uint32_t a) {
    // Spreads the four channels into 16-bit lanes, where even 255 * 255 = 65025 fits, to multiply
    // them at once.
    uint64_t t = ((uint64_t{x} | (uint64_t{x} << 24)) & 0x00ff00ff00ff00ffULL) * a;
    // Divides by 255 with rounding: 200 * 128 = 25600 gives (25600 + 100 + 128) >> 8 = 100.
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<uint32_t>(t) | static_cast<uint32_t>(t >> 24);
}

// `s` (premultiplied) over `d`, as the raster painter's source-over makes it.
uint32_t over(uint32_t s, uint32_t d) { return s >= 0xff000000u ? s : s + byteMul(d, 255 - (s >> 24)); }

}  // namespace

// `before` and `now` start at pixel `left`, not at column 0. Cells already set are not compared
// again.
void ChangedCells::markRow(int y, int left, int width, const uint32_t* before, const uint32_t* now) {
    uint8_t* cells = cells_.data() + static_cast<size_t>(y / kHeight) * columns_;
    for (int x = left; x < left + width;) {
        const int end = std::min(left + width, (x / kWidth + 1) * kWidth);
        uint8_t& cell = cells[x / kWidth];
        if (!cell && differ(before + (x - left), now + (x - left), end - x)) cell = 1, any_ = true;
        x = end;
    }
}

void ChangedCells::copy(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea,
                        const std::vector<QRect>* inked) {
    // Clipped to the grid and the target but not to the source, so sourceArea must lie within the
    // source.
    const QRect to = QRect(at + sourceArea.topLeft(), sourceArea.size()) & QRect(QPoint(), size_) & target.rect();
    if (to.isEmpty()) return;
    // Where clipping cut the left or top, reading starts further in: with `at` at x = -5, target
    // column 0 takes source column 5.
    const QPoint from = to.topLeft() - at;
    const size_t bytes = static_cast<size_t>(to.width()) * sizeof(uint32_t);
    if (!compare_) {
        // `inked`, in target coordinates, narrows the flags but not the copy: the caller answers
        // for the pixels outside it being unchanged.
        if (inked) {
            for (const QRect& r : *inked) mark(r & to);
        } else {
            mark(to);
        }
    }
    // Once per call: scanLine() checks for sharing on every row.
    uchar* out = target.bits();
    const uchar* in = source.constBits();
    for (int y = 0; y < to.height(); ++y) {
        uint32_t* row = pixelAt(out, target.bytesPerLine(), to.left(), to.top() + y);
        const uint32_t* line = pixelAt(in, source.bytesPerLine(), from.x(), from.y() + y);
        // Before the copy, while `row` still holds the old pixels.
        if (compare_) markRow(to.top() + y, to.left(), to.width(), row, line);
        std::memcpy(row, line, bytes);
    }
}

void ChangedCells::blend(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea) {
    const QRect to = QRect(at + sourceArea.topLeft(), sourceArea.size()) & QRect(QPoint(), size_) & target.rect();
    if (to.isEmpty()) return;
    const QPoint from = to.topLeft() - at;
    uchar* out = target.bits();
    const uchar* in = source.constBits();
    for (int y = 0; y < to.height(); ++y) {
        uint32_t* row = pixelAt(out, target.bytesPerLine(), to.left(), to.top() + y);
        const uint32_t* line = pixelAt(in, source.bytesPerLine(), from.x(), from.y() + y);
        uint8_t* cells = cells_.data() + static_cast<size_t>((to.top() + y) / kHeight) * columns_;
        for (int x = 0; x < to.width(); ++x) {
            const uint32_t s = line[x];
            if (s == 0) continue;
            const uint32_t d = row[x];
            const uint32_t n = over(s, d);
            // A blend that leaves the pixel as it was sets no flag.
            if (n == d) continue;
            row[x] = n;
            cells[(to.left() + x) / kWidth] = 1;
            any_ = true;
        }
    }
}

void blendOver(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea) {
    const QRect to = QRect(at + sourceArea.topLeft(), sourceArea.size()) & target.rect();
    if (to.isEmpty()) return;
    const QPoint from = to.topLeft() - at;
    for (int y = 0; y < to.height(); ++y) {
        uint32_t* row = pixelAt(target.bits(), target.bytesPerLine(), to.left(), to.top() + y);
        const uint32_t* line = pixelAt(source.constBits(), source.bytesPerLine(), from.x(), from.y() + y);
        for (int x = 0; x < to.width(); ++x) {
            const uint32_t s = line[x];
            if (s != 0) row[x] = over(s, row[x]);
        }
    }
}

void copyPixels(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea) {
    const QRect to = QRect(at + sourceArea.topLeft(), sourceArea.size()) & target.rect();
    if (to.isEmpty()) return;
    const QPoint from = to.topLeft() - at;
    for (int y = 0; y < to.height(); ++y)
        std::memcpy(pixelAt(target.bits(), target.bytesPerLine(), to.left(), to.top() + y),
                    pixelAt(source.constBits(), source.bytesPerLine(), from.x(), from.y() + y),
                    static_cast<size_t>(to.width()) * sizeof(uint32_t));
}

void ChangedCells::fill(QImage& target, const QRect& area, uint32_t pixel) {
    const QRect to = area & QRect(QPoint(), size_) & target.rect();
    if (to.isEmpty()) return;
    if (!compare_) mark(to);
    uchar* out = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // One row made, the others copied from it: the library's copy is faster than a loop.
    groundRow_.assign(static_cast<size_t>(to.width()), pixel);
    const size_t bytes = groundRow_.size() * sizeof(uint32_t);
    for (int y = to.top(); y <= to.bottom(); ++y) {
        uint32_t* row = pixelAt(out, stride, to.left(), y);
        // The prepared row doubles as the new pixels to compare with.
        if (compare_) markRow(y, to.left(), to.width(), row, groundRow_.data());
        std::memcpy(row, groundRow_.data(), bytes);
    }
}

}  // namespace karvo
