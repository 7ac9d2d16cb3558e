/*
 * Records fills and image copies as requests already clipped to the picture, and can carry them
 * out on an image. fill(), copy() and put() drop what clipping leaves empty, so apply() only has
 * to clip to its target. It runs the requests in the order they were added: later ones cover
 * earlier ones.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cstring>

namespace karvo {

void DrawList::fill(const QRect& area, uint32_t pixel, const QRect& bounds) {
    const QRect in = area & bounds;
    if (!in.isEmpty()) ops_.push_back({Kind::Fill, in, pixel, QImage(), QPoint()});
}

void DrawList::copy(const QRect& area, const QImage& image, QPoint from, const QRect& bounds) {
    // Within the image's pixels too.
    const QRect in = area & bounds & image.rect().translated(area.topLeft() - from);
    // Clipping moves the source along: an area from x = -5 with `from` at 10, cut to start at 0,
    // reads from 15.
    if (!in.isEmpty()) ops_.push_back({Kind::Copy, in, 0, image, from + (in.topLeft() - area.topLeft())});
}

void DrawList::put(const QRect& area, QImage patch, const QRect& bounds) {
    const QRect in = area & bounds & patch.rect().translated(area.topLeft());
    if (!in.isEmpty()) ops_.push_back({Kind::Put, in, 0, std::move(patch), in.topLeft() - area.topLeft()});
}

void DrawList::apply(QImage& target, QPoint origin) const {
    const QRect shown(origin, target.size());
    for (const Op& op : ops_) {
        const QRect in = op.area & shown;
        if (in.isEmpty()) continue;
        for (int y = in.top(); y <= in.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y - origin.y())) + (in.left() - origin.x());
            if (op.kind == Kind::Fill) {
                std::fill_n(row, in.width(), op.pixel);
                continue;
            }
            // Both clips may have moved the start, so the source pixel is counted from the
            // request's own corner.
            const QPoint from = op.from + (QPoint(in.left(), y) - op.area.topLeft());
            std::memcpy(row, reinterpret_cast<const uint32_t*>(op.image.constScanLine(from.y())) + from.x(),
                        static_cast<size_t>(in.width()) * sizeof(uint32_t));
        }
    }
}

}  // namespace karvo
