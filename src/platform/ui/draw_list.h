#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace karvo {

// What a round changes in a picture, as requests a window system carries
// out on the window's own copy of it: fills, copies from images it keeps
// from round to round (a line's text images, which scroll by whole pixels),
// and small patches sent with the list. The program then writes no pixels
// of its own for a text that only moved. Device pixels of the picture
// throughout, every request inside it. One thread.
class DrawList {
public:
    enum class Kind {
        Fill,  // `area` in `pixel`
        Copy,  // `image` from `from`: the window system keeps a copy, as the same image comes round after round
        Put,   // `image` from `from`, sent each time: a patch made for this round
    };
    struct Op {
        Kind kind;
        QRect area;
        uint32_t pixel = 0;  // Fill: 0xffRRGGBB
        QImage image;        // Copy and Put: RGB32
        QPoint from;         // the pixel of `image` that goes to the area's top left
    };

    void clear() { ops_.clear(); }
    const std::vector<Op>& ops() const { return ops_; }

    // Each is clipped to `bounds`, the picture's rectangle; nothing when that leaves nothing.
    void fill(const QRect& area, uint32_t pixel, const QRect& bounds);
    void copy(const QRect& area, const QImage& image, QPoint from, const QRect& bounds);
    void put(const QRect& area, QImage patch, const QRect& bounds);

    // Carries out the requests on `target` (RGB32), whose top left is
    // `origin` of the picture, clipped to it: the picture they make there
    // from what it held.
    void apply(QImage& target, QPoint origin = QPoint()) const;

    // Bumped when the images of earlier lists are gone for good: the window
    // system may free its copies of them.
    uint64_t imageGeneration = 0;

private:
    std::vector<Op> ops_;
};

}  // namespace karvo
