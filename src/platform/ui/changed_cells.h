#pragma once
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

class QImage;
class QRegion;

namespace karvo {

// Where an image's pixels changed since it was last shown, cell by cell: a
// moving text changes only the pixels along its strokes' edges, a quarter
// of its box, and a window system copies only the cells that changed. The
// copy and fill here write RGB32 pixels and mark only the cells whose pixels
// they change, on an image small enough to stay in the cache between
// frames; on a larger one reading the old pixels back from memory costs
// more than the window system saves, and they mark every cell they write.
// Device pixels throughout. One thread.
class ChangedCells {
public:
    // Smaller cells find the changes closer but cost more rectangles to send.
    static constexpr int kWidth = 16;  // pixels: one 64-byte cache line of RGB32
    static constexpr int kHeight = 8;
    // Images up to this many pixels (1 MB of RGB32) are compared: measured
    // with bench/window_cpu.sh, a 550 x 200 window's band (44,000 pixels)
    // gains, a 1000 x 519 one's (400,000) costs more than it saves.
    static constexpr int64_t kComparedPixels = int64_t{1} << 18;

    // A grid over an image of `size`, nothing marked.
    void reset(QSize size);
    QSize size() const { return size_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool marked(int column, int row) const { return cells_[static_cast<size_t>(row) * columns_ + column] != 0; }
    bool any() const { return any_; }
    void clear();

    // Every cell `area` touches, clipped to the image.
    void mark(const QRect& area);
    void markAll() { mark(QRect(QPoint(), size_)); }
    // Every cell `area` touches, its pixels `scale` of the grid's each.
    void mark(const QRegion& area, int scale);

    // Copies `source` (RGB32, its own top left at `at` of `target`) onto
    // `target` (RGB32, this grid's size), clipped to `target`. Where the old
    // pixels are not read, and `inked` is given, only the cells of the copy
    // under its boxes are marked: the caller knows that elsewhere the old
    // and the new pixels are the same ground.
    void copy(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea,
              const std::vector<QRect>* inked = nullptr);
    // Blends `source` (premultiplied ARGB32) over `target` as copy() copies,
    // the pixels a painter's source-over gives. Its cells are marked where
    // the pixels changed at any size: the old ones are read for the blend.
    void blend(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea);
    // Fills `area` of `target` with `pixel` (0xffRRGGBB).
    void fill(QImage& target, const QRect& area, uint32_t pixel);

private:
    // Marks the cells of row `y` from x `left` for `width` pixels where `now` differs from `before`.
    void markRow(int y, int left, int width, const uint32_t* before, const uint32_t* now);

    QSize size_;
    int columns_ = 0;
    int rows_ = 0;
    bool any_ = false;
    bool compare_ = true;              // the old pixels are read to find the changed ones
    std::vector<uint8_t> cells_;       // row by row
    std::vector<uint32_t> groundRow_;  // a row of one pixel, to compare with and fill from
};

// Blends `source` (premultiplied ARGB32, its top left at `at` of `target`)
// over `target` (RGB32) as ChangedCells::blend() does, marking nothing: a
// painter's source-over, pixel for pixel. Clipped to `target`.
void blendOver(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea);
// Copies `source` (RGB32) onto `target` alike.
void copyPixels(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea);

}  // namespace karvo
