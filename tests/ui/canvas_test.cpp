/*
 * Checks pixel by pixel what drawing through a Canvas leaves behind: lines, rectangles, text,
 * copies between bitmaps and a widget's painting. Many of the tests draw on a white image through
 * render(), collect the black pixels as a set of coordinates and compare it with a set built from
 * row(), column() and join(). The last two copy tests instead give each source pixel a colour that
 * encodes its position, so the result shows where it went, and compare that with the place worked
 * out by copiedPixels() or BlendPlaces.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/painter_places.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <utility>

namespace karvo {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr Color kInk{0, 0, 0};
constexpr Color kPaper{255, 255, 255};

// The image starts white, so pixels the drawing leaves alone never count as ink. Each call makes a
// new Canvas, so a pen, font or current point set in one render does not carry over to the next.
QImage render(int w, int h, const std::function<void(Canvas&)>& draw, const BitmapStore* store = nullptr) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Canvas c(p, store);
    draw(c);
    return image;
}

// Only exact matches count: a blended shade between ink and paper belongs to neither set.
Pixels pixelsOf(const QImage& image, QRgb colour) {
    Pixels out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) out.insert({x, y});
    return out;
}

Pixels inked(const QImage& image) { return pixelsOf(image, qRgb(0, 0, 0)); }

std::string show(const Pixels& px) {
    std::ostringstream out;
    for (auto [x, y] : px) out << "(" << x << "," << y << ")";
    return out.str();
}

// Both ends are included, unlike the end point of a line: row(0, 0, 4) is the five pixels a line
// from x = 0 to x = 5 paints.
Pixels row(int y, int x0, int x1) {
    Pixels out;
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}

Pixels column(int x, int y0, int y1) {
    Pixels out;
    for (int y = y0; y <= y1; ++y) out.insert({x, y});
    return out;
}

// The first set is taken by value, so the caller's own set stays as it was.
Pixels join(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    int width;
    PenStyle style;
    Pixels want;
};

// A line paints its start but not its end, so the same two points give different pixels each way:
// from 0 to 5 paints x = 0 to 4, from 5 to 0 paints x = 5 to 1.
TEST(CanvasLine, EndPointExcludedInTheDirectionDrawn) {
    // In the shallow case the exact heights at x = 0 to 3 are 0, 0.5, 1 and 1.5, and the halves go
    // to the smaller y. A wide pen puts a square on each pixel of the thin line: the 3-pixel case
    // has thin pixels at x = 2 and 3, and their squares together cover x = 1 to 4 and y = 4 to 6.
    const LineCase cases[] = {
        {"right", 0, 0, 5, 0, 1, PenStyle::Solid, row(0, 0, 4)},
        {"left", 5, 0, 0, 0, 1, PenStyle::Solid, row(0, 1, 5)},
        {"down", 3, 1, 3, 6, 1, PenStyle::Solid, column(3, 1, 5)},
        {"up", 3, 6, 3, 1, 1, PenStyle::Solid, column(3, 2, 6)},
        {"diagonal down right", 1, 1, 4, 4, 1, PenStyle::Solid, {{1, 1}, {2, 2}, {3, 3}}},
        {"diagonal up left", 4, 4, 1, 1, 1, PenStyle::Solid, {{4, 4}, {3, 3}, {2, 2}}},
        {"shallow", 0, 0, 4, 2, 1, PenStyle::Solid, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"zero length", 2, 2, 2, 2, 1, PenStyle::Solid, {}},
        // A 2-pixel pen covers the line's row and the row above it, its column
        // and the column left of it; the end point's square is still left out.
        {"2-pixel right", 1, 5, 5, 5, 2, PenStyle::Solid, join(row(4, 0, 4), row(5, 0, 4))},
        {"2-pixel down", 5, 1, 5, 4, 2, PenStyle::Solid, join(column(4, 0, 3), column(5, 0, 3))},
        {"3-pixel right", 2, 5, 4, 5, 3, PenStyle::Solid, join(join(row(4, 1, 4), row(5, 1, 4)), row(6, 1, 4))},
        {"dotted", 0, 0, 7, 0, 1, PenStyle::Dotted, {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
    };
    for (const auto& c : cases) {
        QImage image = render(10, 10, [&](Canvas& cv) {
            cv.setPen(kInk, c.width, c.style);
            cv.moveTo(c.x0, c.y0);
            cv.lineTo(c.x1, c.y1);
        });
        Pixels got = inked(image);
        EXPECT_EQ(got, c.want) << c.name << ": want " << show(c.want) << " got " << show(got);
    }
}

TEST(CanvasLine, PolylineLeavesNoGapsAndDotsRunOn) {
    // Connected segments: each one starts where the last stopped short.
    QImage solid = render(10, 10, [](Canvas& c) {
        c.setPen(kInk);
        c.moveTo(0, 0);
        c.lineTo(3, 0);
        c.lineTo(3, 3);
    });
    // The corner (3, 0) is painted as the start of the second segment, and (3, 3) stays blank
    // because no segment starts there.
    EXPECT_EQ(inked(solid), join(row(0, 0, 2), column(3, 0, 2)));

    // The dot phase continues round the corner and restarts at moveTo.
    QImage dotted = render(10, 10, [](Canvas& c) {
        c.setPen(kInk, 1, PenStyle::Dotted);
        c.moveTo(0, 0);
        c.lineTo(3, 0);  // 0 on, 1 off, 2 on
        c.lineTo(3, 3);  // (3,0) off, (3,1) on, (3,2) off
        c.moveTo(0, 5);
        c.lineTo(2, 5);  // restarts: (0,5) on
    });
    Pixels want{{0, 0}, {2, 0}, {3, 1}, {0, 5}};
    EXPECT_EQ(inked(dotted), want) << show(inked(dotted));
}

TEST(CanvasRect, FillsAndOutlinesExcludeRightAndBottom) {
    // A Rect holds left, top, right and bottom, not a size: this one covers columns 2 to 4 and
    // rows 3 to 4.
    QImage filled = render(10, 10, [](Canvas& c) { c.fillRect(Rect{2, 3, 5, 5}, kInk); });
    EXPECT_EQ(inked(filled), join(row(3, 2, 4), row(4, 2, 4)));

    // Outline in the pen, inside in the fill colour, current point untouched.
    QImage framed = render(10, 10, [](Canvas& c) {
        c.setPen(kInk);
        c.moveTo(9, 9);
        c.rectangle(Rect{1, 1, 5, 4}, Color{255, 0, 0});
        // Shows where the current point is after the rectangle: the line must start at (9, 9) and
        // paint (9, 9) and (9, 8). Had rectangle() moved the point, other pixels would be black.
        c.lineTo(9, 7);
    });
    // The last painted column is 5 - 1 = 4 and the last row 4 - 1 = 3, which leaves only (2, 2)
    // and (3, 2) for the fill.
    Pixels outline = join(join(row(1, 1, 4), row(3, 1, 4)), join(column(1, 1, 3), column(4, 1, 3)));
    outline.insert({9, 8});
    outline.insert({9, 9});
    EXPECT_EQ(inked(framed), outline) << show(inked(framed));
    EXPECT_EQ(pixelsOf(framed, qRgb(255, 0, 0)), (Pixels{{2, 2}, {3, 2}}));

    // A rectangle of no width, from 5 to 5, and one whose right edge lies left of its left edge,
    // from 6 to 4, paint nothing, not even an outline.
    QImage empty = render(10, 10, [](Canvas& c) {
        c.setPen(kInk);
        c.rectangle(Rect{5, 5, 5, 8}, kInk);
        c.fillRect(Rect{6, 6, 4, 8}, kInk);
    });
    EXPECT_TRUE(inked(empty).empty());
}

TEST(CanvasText, OpaqueFillsItsBoxTransparentDoesNot) {
    const char* text = "Track";
    int width = 0, height = 0;
    QImage opaque = render(120, 40, [&](Canvas& c) {
        // The size is measured on the canvas that draws the text, so both use the same font.
        width = c.textWidth(text);
        height = c.textHeight();
        c.drawText(10, 5, text, TextStyle{kPaper, kInk, TextAlign::Left, std::nullopt});
    });
    ASSERT_GT(width, 0);
    // Black everywhere in the box except where the white glyphs are; nothing outside.
    QRect box;
    // Uniting with a null QRect gives the other rectangle, so box grows from nothing into the
    // smallest one round all the black pixels.
    for (auto [x, y] : inked(opaque)) box |= QRect(x, y, 1, 1);
    EXPECT_EQ(box, QRect(10, 5, width, height));
    const Pixels glyphs = pixelsOf(opaque, qRgb(255, 255, 255));
    // The paper round the box is as white as the glyphs, so only white pixels inside the box prove
    // that the text was drawn.
    size_t insideGlyphs = 0;
    for (auto [x, y] : glyphs) insideGlyphs += box.contains(x, y);
    EXPECT_GT(insideGlyphs, 0u) << "the glyphs are drawn over the background";

    QImage transparent = render(120, 40, [&](Canvas& c) {
        c.drawText(10, 5, text, TextStyle{kInk, std::nullopt, TextAlign::Left, std::nullopt});
    });
    QRect ink;
    for (auto [x, y] : inked(transparent)) ink |= QRect(x, y, 1, 1);
    // This also fails when nothing was drawn, as QRect::contains() is false for a null rectangle.
    EXPECT_TRUE(QRect(10, 5, width, height).contains(ink)) << "ink stays within the text box";
    // A filled background would blacken the whole box, so ink on less than half of it shows that
    // only the glyphs were painted.
    EXPECT_LT(inked(transparent).size(), static_cast<size_t>(width * height / 2));
    // Only the two colours: no antialiasing.
    EXPECT_EQ(inked(transparent).size() + pixelsOf(transparent, qRgb(255, 255, 255)).size(), 120u * 40u);
}

TEST(CanvasText, AlignmentAnchorAndClip) {
    struct Case {
        const char* name;
        TextAlign align;
        TextAnchor anchor;
        int x, y;
        int wantLeft;  // expressed from the text's width w and ascent a below
        int wantTop;
    };
    const char* text = "Abc";
    int w = 0, a = 0, h = 0;
    // The table below needs the text's size, so it is measured first on a throwaway image, with
    // the same font the cases set again on their own canvases.
    render(1, 1, [&](Canvas& c) {
        c.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        w = c.textWidth(text);
        a = c.textAscent();
        h = c.textHeight();
    });
    // The x given is the left edge, the right edge or the middle of the text. Right-aligned at 100
    // the box ends at column 99, and a baseline at 30 puts the top one ascent higher.
    const Case cases[] = {
        {"left top", TextAlign::Left, TextAnchor::Top, 20, 10, 20, 10},
        {"right top", TextAlign::Right, TextAnchor::Top, 100, 10, 100 - w, 10},
        {"centre top", TextAlign::Center, TextAnchor::Top, 60, 10, 60 - w / 2, 10},
        {"left baseline", TextAlign::Left, TextAnchor::Baseline, 20, 30, 20, 30 - a},
    };
    for (const auto& c : cases) {
        QImage image = render(140, 50, [&](Canvas& cv) {
            cv.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
            cv.drawText(c.x, c.y, text, TextStyle{kPaper, kInk, c.align, std::nullopt, c.anchor});
        });
        QRect box;
        for (auto [x, y] : inked(image)) box |= QRect(x, y, 1, 1);
        EXPECT_EQ(box, QRect(c.wantLeft, c.wantTop, w, h)) << c.name;
    }

    // The clip cuts both the background and the glyphs.
    QImage clipped = render(140, 50, [&](Canvas& cv) {
        cv.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        // The clip leaves columns 22 to 24 of a box that starts at 20, hence the width of 3 below.
        // Its rows 0 to 49 leave the height uncut.
        cv.drawText(20, 10, text, TextStyle{kPaper, kInk, TextAlign::Left, Rect{22, 0, 25, 50}});
    });
    QRect box;
    for (auto [x, y] : inked(clipped)) box |= QRect(x, y, 1, 1);
    EXPECT_EQ(box, QRect(22, 10, 3, h));
}

TEST(CanvasText, MeasuresLegacyTextAsShown) {
    // "caf\xe9" is not UTF-8: it is measured (and shown) as Windows-1252.
    FontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    QFontMetrics fm(QFont(QStringLiteral("DejaVu Sans"), 9));
    EXPECT_EQ(metrics.textWidth("caf\xe9"), fm.horizontalAdvance(QString::fromUtf8("café")));
    // The same word in valid UTF-8 must be read as UTF-8: taken as Windows-1252, its last two
    // bytes would be two characters and the text wider.
    EXPECT_EQ(metrics.textWidth("caf\xc3\xa9"), fm.horizontalAdvance(QString::fromUtf8("café")));
    // Byte 0x80 tells Windows-1252 from Latin-1: in the first it is the euro sign, U+20AC, in the
    // second a control character.
    EXPECT_EQ(metrics.textWidth("\x80"), fm.horizontalAdvance(QString(QChar(0x20AC))));
    EXPECT_EQ(metrics.textHeight(), fm.height());
    EXPECT_EQ(metrics.textWidth(""), 0);
}

TEST(CanvasText, WidthsKeptFromEarlierTextsFollowTheFontAndTheText) {
    // Widths are remembered between canvases: each answer is still its own font's.
    const QFont small(QStringLiteral("DejaVu Sans"), 8), large(QStringLiteral("DejaVu Sans"), 20);
    QImage image(10, 10, QImage::Format_RGB32);
    // The second round asks again for every font and text of the first, so its answers may come
    // from remembered widths. The two fonts take turns on the same texts, which would expose a
    // width kept by text alone.
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : {small, large}) {
            for (const char* text : {"0:45", "0:46", "Sing"}) {
                QPainter p(&image);
                Canvas c(p);
                c.setFont(font);
                // The metrics are made for the image the canvas paints on, so both sides measure
                // at the same resolution.
                EXPECT_EQ(c.textWidth(text), QFontMetrics(font, &image).horizontalAdvance(QString::fromUtf8(text)))
                    << text << " at " << font.pointSize() << " points";
            }
        }
    }
}

TEST(CanvasCopy, BetweenMemoryBitmaps) {
    MemoryBitmap source(8, 4, kPaper);
    source.canvas().fillRect(Rect{0, 0, 4, 4}, kInk);              // left half black
    source.canvas().fillRect(Rect{4, 0, 8, 4}, Color{0, 255, 0});  // right half green

    struct Case {
        const char* name;
        RasterOp op;
        QRgb target;  // what the target held
        QRgb wantFromBlack, wantFromGreen;
    };
    // The expected colours are the operation applied to each channel's bits. Yellow and green give
    // green, red or green gives yellow, yellow xor green gives red, and inverted green is magenta.
    // Black leaves the target unchanged under "or" and "xor".
    const Case cases[] = {
        {"copy", RasterOp::SrcCopy, qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(0, 255, 0)},
        {"and", RasterOp::SrcAnd, qRgb(255, 255, 0), qRgb(0, 0, 0), qRgb(0, 255, 0)},
        {"or", RasterOp::SrcPaint, qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 0)},
        {"xor", RasterOp::SrcInvert, qRgb(255, 255, 0), qRgb(255, 255, 0), qRgb(255, 0, 0)},
        {"not", RasterOp::NotSrcCopy, qRgb(1, 2, 3), qRgb(255, 255, 255), qRgb(255, 0, 255)},
    };
    for (const auto& c : cases) {
        MemoryBitmap target(10, 6, Color{uint8_t(qRed(c.target)), uint8_t(qGreen(c.target)), uint8_t(qBlue(c.target))});
        // Two columns from each half, to (3, 1): only that 4 x 2 block changes.
        source.copyTo(target.canvas(), 3, 1, 4, 2, 2, 1, c.op);
        const QImage& img = target.image();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                // Pixels outside the block must keep the target's colour, which catches a copy
                // that is too large or misplaced.
                QRgb want = c.target;
                // The copy starts at source column 2: columns 2 and 3 are black and land on 3 and
                // 4, columns 4 and 5 are green and land on 5 and 6.
                if (y >= 1 && y <= 2 && x >= 3 && x <= 4) want = c.wantFromBlack;
                if (y >= 1 && y <= 2 && x >= 5 && x <= 6) want = c.wantFromGreen;
                // The top byte is masked off because it holds no colour in this comparison.
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(CanvasCopy, NamedBitmapsHonourTheirPixelRatio) {
    // A 4 x 2 bitmap drawn at ratio 2 (8 x 4 pixels): column 1 of it is black.
    QImage hiDpi(8, 4, QImage::Format_RGB32);
    hiDpi.fill(Qt::white);
    for (int y = 0; y < 4; ++y) {
        // At ratio 2, column 1 of the bitmap is pixels 2 and 3 of the image.
        hiDpi.setPixel(2, y, qRgb(0, 0, 0));
        hiDpi.setPixel(3, y, qRgb(0, 0, 0));
    }
    hiDpi.setDevicePixelRatio(2);
    BitmapStore store;
    store.add("STRIPE", hiDpi);
    QImage image = render(
        10, 4,
        [](Canvas& c) {
            c.drawBitmap("STRIPE", 5, 1, 2, 2, 1, 0);  // from the black column on
            // A name the store does not hold draws nothing: the expected set below has no pixel
            // from this call.
            c.drawBitmap("MISSING", 0, 0, 4, 4);
        },
        &store);
    // With the ratio ignored, source column 1 would be the white pixel 1 and the black would start
    // at x = 6 instead.
    EXPECT_EQ(inked(image), (Pixels{{5, 1}, {5, 2}}));
}

TEST(CanvasCopy, CopiedPixelsAreWhereThePainterPutsAWholeImageAtAnyRatio) {
    // Each pixel of the image carries its own place: the copy shows where every one went.
    std::mt19937 random(7);
    for (const qreal ratio : {1.0, 2.0, 1.25, 1.5, 1.75, 2.5}) {
        for (int i = 0; i < 40; ++i) {
            // The left edge is at most 29 and the width at most 40, the top at most 29 and the
            // height at most 20. The image thus ends by 69 of 80 columns and 49 of 60 rows, and
            // the window's edges never cut it.
            const QRect logical(static_cast<int>(random() % 30), static_cast<int>(random() % 30),
                                1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 20));
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << logical.x() << "," << logical.y() << " "
                                            << logical.width() << "x" << logical.height());
            const QSize pixels = MemoryBitmap::devicePixels(logical.width(), logical.height(), ratio);
            QImage image(pixels, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            // The row goes above the low 12 bits and the column into them, so pixel (5, 3) is
            // 0xff003005. Images this small never reach the white used for the background.
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) image.setPixel(x, y, 0xff000000u | (y << 12) | x);
            QImage window(MemoryBitmap::devicePixels(80, 60, ratio), QImage::Format_RGB32);
            window.setDevicePixelRatio(ratio);
            window.fill(0xffffffffu);
            {
                // The inner block ends the painter before the window's pixels are read.
                QPainter p(&window);
                Canvas(p).copyFrom(image, logical.x(), logical.y(), logical.width(), logical.height());
            }
            const std::optional<QRect> placed = copiedPixels(logical, ratio);
            ASSERT_TRUE(placed);
            for (int y = 0; y < window.height(); ++y) {
                for (int x = 0; x < window.width(); ++x) {
                    const QPoint at(x, y);
                    // Inside the predicted rectangle each window pixel must hold the source pixel
                    // at the same distance from the top left corner, so a skipped, doubled or
                    // shifted row or column fails.
                    const QRgb want = placed->contains(at) ? 0xff000000u | ((y - placed->y()) << 12) | (x - placed->x())
                                                           : 0xffffffffu;
                    ASSERT_EQ(window.pixel(at), want) << "at " << x << "," << y;
                }
            }
        }
    }
}

TEST(CanvasCopy, BlendPlacesAreWhereThePainterBlendsAnImageAtItsRatio) {
    // As the lyric texts are drawn: a premultiplied image at the ratio into its logical size, in
    // whole logical pixels, some across the device's edges, some off it.
    std::mt19937 random(11);
    for (const qreal ratio : {1.25, 1.5, 1.75}) {
        BlendPlaces places(ratio);
        ASSERT_TRUE(places.usable());
        const QSize deviceSize = MemoryBitmap::devicePixels(60, 40, ratio);
        int placed = 0;
        for (int i = 0; i < 200; ++i) {
            QImage image(1 + static_cast<int>(random() % 50), 1 + static_cast<int>(random() % 30),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            // Full alpha makes blending replace the pixel below, so the encoded position arrives
            // unchanged.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = 0xff000000u | (y << 12) | x;
            // The left edge runs from -15 to 64 and the top from -10 to 44 on a device of 60 x 40
            // logical pixels, so some images are cut and some miss it altogether.
            const QRectF target(QPointF(static_cast<int>(random() % 80) - 15, static_cast<int>(random() % 55) - 10),
                                image.deviceIndependentSize());
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << target.x() << "," << target.y() << " "
                                            << image.width() << "x" << image.height());
            QImage device(deviceSize, QImage::Format_RGB32);
            device.setDevicePixelRatio(ratio);
            device.fill(0xffffffffu);
            {
                QPainter p(&device);
                p.drawImage(target, image, QRectF(image.rect()));
            }
            const auto at = places.place(target, QRectF(image.rect()), image.size(), QRect(QPoint(), deviceSize));
            // No place means no prediction to compare, so the case is skipped; the count of the
            // others is checked after the loop.
            if (!at) continue;
            ++placed;
            const QRect to(at->at, at->from.size());
            for (int y = 0; y < device.height(); ++y) {
                for (int x = 0; x < device.width(); ++x) {
                    const QPoint d(x, y);
                    // The part shown need not start at the source's corner: if it starts at source
                    // (5, 0) and lands on device (0, 0), device pixel (2, 0) must show source
                    // pixel (7, 0).
                    const QPoint from = d - at->at + at->from.topLeft();
                    const QRgb want = to.contains(d) ? 0xff000000u | (from.y() << 12) | from.x() : 0xffffffffu;
                    ASSERT_EQ(device.pixel(d), want) << "at " << x << "," << y;
                }
            }
        }
        // Without this the test would pass even if place() turned down every case.
        EXPECT_GT(placed, 150) << "the painter was asked to blend for most";
    }
    EXPECT_FALSE(BlendPlaces(1.2).usable()) << "a ratio of many binary places is left to the painter";
    // The whole ratio 2 is refused as well, although it is exact in binary.
    EXPECT_FALSE(BlendPlaces(2).usable());
}

// A widget that paints through the canvas shows what a QImage render shows.
class LineWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Canvas c(p);
        // Covers the widget's own background, so that only the lines below are black in the grab.
        c.fillRect(Rect{0, 0, width(), height()}, kPaper);
        c.setPen(kInk, 2);
        c.moveTo(2, 5);
        c.lineTo(8, 5);
        c.setPen(kInk, 1, PenStyle::Dotted);
        c.moveTo(2, 8);
        c.lineTo(2, 2);
    }
};

TEST(CanvasWidget, PaintsLikeAnImage) {
    LineWidget w;
    w.resize(12, 12);
    // grab() paints the widget into a pixmap without showing it; the conversion gives it the
    // format render() uses.
    QImage grabbed = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // These calls must stay the same as those in LineWidget::paintEvent(), or the two pictures
    // differ for no fault of the canvas.
    QImage expected = render(12, 12, [](Canvas& c) {
        c.setPen(kInk, 2);
        c.moveTo(2, 5);
        c.lineTo(8, 5);
        c.setPen(kInk, 1, PenStyle::Dotted);
        c.moveTo(2, 8);
        c.lineTo(2, 2);
    });
    EXPECT_EQ(inked(grabbed), inked(expected)) << show(inked(grabbed));
}

}  // namespace
}  // namespace karvo
