#include "platform/ui/changed_cells.h"

#include <QImage>
#include <algorithm>
#include <cstring>

namespace karvo {

void ChangedCells::reset(QSize size) {
    size_ = size.expandedTo(QSize(0, 0));
    columns_ = (size_.width() + kWidth - 1) / kWidth;
    rows_ = (size_.height() + kHeight - 1) / kHeight;
    cells_.assign(static_cast<size_t>(columns_) * rows_, 0);
    any_ = false;
}

void ChangedCells::clear() {
    if (any_) std::fill(cells_.begin(), cells_.end(), uint8_t{0});
    any_ = false;
}

void ChangedCells::mark(const QRect& area) {
    const QRect r = area & QRect(QPoint(), size_);
    if (r.isEmpty()) return;
    for (int row = r.top() / kHeight; row <= r.bottom() / kHeight; ++row)
        std::fill_n(cells_.begin() + static_cast<ptrdiff_t>(row) * columns_ + r.left() / kWidth,
                    r.right() / kWidth - r.left() / kWidth + 1, uint8_t{1});
    any_ = true;
}

void ChangedCells::markRow(int y, int left, int width, const uint32_t* before, const uint32_t* now) {
    uint8_t* cells = cells_.data() + static_cast<size_t>(y / kHeight) * columns_;
    for (int x = left; x < left + width;) {
        const int end = std::min(left + width, (x / kWidth + 1) * kWidth);
        uint8_t& cell = cells[x / kWidth];
        // The C library's compare goes a vector at a time.
        if (!cell && std::memcmp(before + (x - left), now + (x - left), (end - x) * sizeof(uint32_t)) != 0)
            cell = 1, any_ = true;
        x = end;
    }
}

void ChangedCells::copy(QImage& target, QPoint at, const QImage& source, const QRect& sourceArea) {
    const QRect to = QRect(at + sourceArea.topLeft(), sourceArea.size()) & QRect(QPoint(), size_) & target.rect();
    if (to.isEmpty()) return;
    const QPoint from = to.topLeft() - at;
    const size_t bytes = static_cast<size_t>(to.width()) * sizeof(uint32_t);
    for (int y = 0; y < to.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target.scanLine(to.top() + y)) + to.left();
        const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(from.y() + y)) + from.x();
        markRow(to.top() + y, to.left(), to.width(), row, in);
        std::memcpy(row, in, bytes);
    }
}

void ChangedCells::fill(QImage& target, const QRect& area, uint32_t pixel) {
    const QRect to = area & QRect(QPoint(), size_) & target.rect();
    if (to.isEmpty()) return;
    std::vector<uint32_t> line(static_cast<size_t>(to.width()), pixel);
    for (int y = to.top(); y <= to.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y)) + to.left();
        markRow(y, to.left(), to.width(), row, line.data());
        std::copy(line.begin(), line.end(), row);
    }
}

}  // namespace karvo
