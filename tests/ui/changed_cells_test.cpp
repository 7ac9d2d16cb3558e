/*
 * Checks that ChangedCells writes the right pixels and marks the grid cells they changed. Each
 * test sizes the grid with reset(), writes through copy(), fill() or blend(), or marks directly,
 * and reads the marks back as a set of column and row pairs through markedOf(). The expected
 * pixels come from setPixel() or a QPainter, independently of the class. The last test covers an
 * image above kComparedPixels, where cells are marked without comparing pixels.
 */
#include "platform/ui/changed_cells.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>
#include <sstream>
#include <utility>

namespace karvo {
namespace {

using Cells = std::set<std::pair<int, int>>;  // column, row

Cells markedOf(const ChangedCells& cells) {
    Cells out;
    for (int row = 0; row < cells.rows(); ++row)
        for (int col = 0; col < cells.columns(); ++col)
            if (cells.marked(col, row)) out.insert({col, row});
    return out;
}

// Sets are compared as text so that a failure prints the cells themselves.
std::string show(const Cells& cells) {
    std::ostringstream s;
    for (auto [c, r] : cells) s << '(' << c << ',' << r << ')';
    return s.str();
}

// Both colours carry full alpha because QImage::pixel() returns it for an RGB32 image.
constexpr QRgb kGround = 0xffc0c0c0;
constexpr QRgb kInk = 0xff102030;

TEST(ChangedCells, CopiesAndFillsMarkOnlyTheCellsWhosePixelsChange) {
    // A 40 x 20 image: cells of 16 x 8, three columns and three rows.
    QImage ground(40, 20, QImage::Format_RGB32);
    ground.fill(kGround);
    QImage inked = ground;
    // Column 17 / 16 = 1 and row 9 / 8 = 1 in whole numbers.
    inked.setPixel(17, 9, kInk);   // cell (1, 1)
    // The last column of cells is only 8 pixels wide, 32 to 39, and the last row 4 high, 16 to 19.
    inked.setPixel(39, 19, kInk);  // cell (2, 2), the cut edge cells
    struct Case {
        const char* what;
        QRgb before;                 // the target's pixels before
        bool copy;                   // copy `inked` from `from`, else fill `area` with kInk
        QRect area;                  // the target's area written
        // Source pixel (x, y) lands at this point plus (x, y). With (-1, 0) the ink at x = 17
        // moves to 16, still in column 1. With (30, 15) only source columns 0 to 9 and rows 0 to 4
        // fit, and they hold no ink.
        QPoint at;                   // where the source's top left goes
        Cells want;
    } cases[] = {
        {"the same pixels again", kGround, true, QRect(0, 0, 40, 20), {}, {}},
        {"a copy marks the cells of the changed pixels", kGround, true, QRect(0, 0, 40, 20), {}, {{1, 1}, {2, 2}}},
        {"a copy moved left by one", kGround, true, QRect(1, 0, 39, 20), QPoint(-1, 0), {{1, 1}, {2, 2}}},
        {"a copy past the edges is clipped", kGround, true, QRect(0, 0, 40, 20), QPoint(30, 15), {}},
        {"a fill marks every cell it changes", kGround, false, QRect(14, 6, 4, 4), {}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"a fill of the pixels there", kInk, false, QRect(0, 0, 40, 20), {}, {}},
        {"a fill off the image", kGround, false, QRect(-10, -10, 5, 5), {}, {}},
    };
    for (const Case& c : cases) {
        QImage target(40, 20, QImage::Format_RGB32);
        target.fill(c.before);
        ChangedCells cells;
        cells.reset(target.size());
        // The row is picked by its description, so rewording it in the table means changing it
        // here too.
        const QImage& source = std::string_view(c.what) == "the same pixels again" ? ground : inked;
        QImage want = target;
        if (c.copy) {
            cells.copy(target, c.at, source, c.area);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    if (QRect(c.at + c.area.topLeft(), c.area.size()).contains(x, y))
                        want.setPixel(x, y, source.pixel(x - c.at.x(), y - c.at.y()));
        } else {
            cells.fill(target, c.area, kInk);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    if (c.area.contains(x, y)) want.setPixel(x, y, kInk);
        }
        EXPECT_EQ(show(markedOf(cells)), show(c.want)) << c.what;
        EXPECT_EQ(cells.any(), !c.want.empty()) << c.what;
        EXPECT_EQ(target, want) << c.what << ": the pixels written";
    }
}

// The cells holding a pixel that differs between two images.
Cells differing(const QImage& a, const QImage& b) {
    // Whole-number division turns a pixel's position into its cell, as in the examples above.
    Cells out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) out.insert({x / ChangedCells::kWidth, y / ChangedCells::kHeight});
    return out;
}

TEST(ChangedCells, ABlendGivesAPaintersSourceOverAndMarksOnlyWhatItChanged) {
    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(kGround);
    target.setPixel(30, 12, kInk);
    QImage source(40, 20, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    source.setPixel(3, 2, qPremultiply(qRgba(200, 40, 10, 255)));   // cell (0, 0): opaque
    source.setPixel(20, 3, qPremultiply(qRgba(10, 90, 250, 128)));  // cell (1, 0): half
    // Whether so faint a blend changes a pixel depends on rounding, so the expected cells are
    // taken from the images before and after instead of being written out.
    source.setPixel(21, 3, qPremultiply(qRgba(255, 255, 255, 1)));  // faint
    source.setPixel(35, 10, kGround);                               // cell (2, 1): the same pixel
    source.setPixel(30, 12, qPremultiply(qRgba(0, 0, 0, 3)));       // faint over ink
    QImage want = target.copy();
    {
        QPainter p(&want);
        p.drawImage(QPoint(0, 0), source);
    }
    // blend() writes into the target itself, so the old pixels must be kept for the comparison.
    const QImage old = target.copy();
    ChangedCells cells;
    cells.reset(target.size());
    cells.blend(target, QPoint(0, 0), source, source.rect());
    EXPECT_EQ(target, want);
    EXPECT_EQ(show(markedOf(cells)), show(differing(old, target)));
    EXPECT_FALSE(markedOf(cells).count({2, 1}));
}

TEST(ChangedCells, MarksClipToTheImageAndClearStartsAgain) {
    ChangedCells cells;
    cells.reset(QSize(40, 20));
    // Clipped to the image this is x = 0 to 24 and y = 15 to 19, which touches columns 0 and 1 and
    // rows 1 and 2.
    cells.mark(QRect(-5, 15, 30, 100));
    EXPECT_EQ(show(markedOf(cells)), show({{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    cells.clear();
    EXPECT_FALSE(cells.any());
    EXPECT_TRUE(markedOf(cells).empty());
    cells.markAll();
    EXPECT_EQ(markedOf(cells).size(), 9u);
}

TEST(ChangedCells, OnALargeImageEveryCellWrittenIsMarked) {
    // Reading its old pixels back would cost more than it saves.
    QImage target(1100, 1000, QImage::Format_RGB32);
    // Guards the premise: if the limit were raised past these 1,100,000 pixels, the test would no
    // longer reach the case it is about.
    ASSERT_GT(int64_t{target.width()} * target.height(), ChangedCells::kComparedPixels);
    target.fill(kGround);
    ChangedCells cells;
    cells.reset(target.size());
    // The fill changes no pixel, yet its cell must be marked.
    cells.fill(target, QRect(20, 10, 10, 3), kGround);
    EXPECT_EQ(show(markedOf(cells)), show({{1, 1}}));
    // Told where ink may be, a copy marks only the cells there.
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(kGround);
    cells.clear();
    // These rectangles are in the target's coordinates: x = 35 is in column 2 without adding the
    // copy's offset of 20. The second lies left of the area copied, 20 to 59, so it marks nothing.
    const std::vector<QRect> inked{QRect(35, 3, 2, 2), QRect(0, 0, 2, 2)};
    cells.copy(target, QPoint(20, 0), source, source.rect(), &inked);
    EXPECT_EQ(show(markedOf(cells)), show({{2, 0}}));
    cells.clear();
    // Without the list, every cell touched by x = 20 to 59 and y = 0 to 19 is marked: columns 1 to
    // 3 in rows 0 to 2.
    cells.copy(target, QPoint(20, 0), source, source.rect());
    EXPECT_EQ(show(markedOf(cells)), show({{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

}  // namespace
}  // namespace karvo
