/*
 * Draws the main window's pictures with QPainter. addProgramBitmaps() calls one small drawing
 * function per kind of picture and files each finished image in the store under its name. Those
 * functions start from blank(), which sizes the image for the screen's pixel ratio, and then draw
 * in unscaled coordinates, so their numbers are the same whatever the scale. The dot-matrix
 * pictures are built from dot(), and the buttons from raisedFrame() for the bevel and drawSymbol()
 * for the sign on it.
 */
#include "resources/bitmaps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <string_view>

#include "controls/main_face.h"
#include "platform/ui/canvas.h"

namespace karvo {
namespace {

// Dot-matrix glyphs: 7 rows, '#' a lit dot; 4 columns for digits, 3 for
// letters, fewer for narrow marks. Dots are 2 x 2 pixels on a 3-pixel pitch.
struct Pattern {
    char c;
    // The length of the strings sets how many columns are read. Row r is drawn at y = 3r and
    // column n at 3n from the glyph's offset, so a four-column digit is 11 pixels wide, the last
    // dot taking 9 and 10.
    std::array<std::string_view, 7> rows;
};

// The order of the entries does not matter, as glyphOf() gives each character its place. A
// character that has a slot but no entry here shows only unlit dots.
constexpr Pattern kPatterns[] = {
    {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'1', {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
    {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'A', {".#.", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "#..", "##.", "#..", "#..", "###"}},
    {'F', {"###", "#..", "#..", "##.", "#..", "#..", "#.."}},
    {'G', {".##", "#..", "#..", "#.#", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#..", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#", "#.#", "#.#"}},
    {'N', {"#.#", "#.#", "###", "###", "###", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "#.#", "##.", "#..", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "#.#"}},
    {'S', {".##", "#..", "#..", ".#.", "..#", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", "#.#", ".#.", ".#."}},
    {'W', {"#.#", "#.#", "#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", ".#.", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", "#.#", ".#.", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", "..#", ".#.", "#..", "#..", "###"}},
    {'a', {"...", "...", ".##", "..#", ".##", "#.#", ".##"}},
    {'b', {"#..", "#..", "##.", "#.#", "#.#", "#.#", "##."}},
    {'c', {"...", "...", ".##", "#..", "#..", "#..", ".##"}},
    {'d', {"..#", "..#", ".##", "#.#", "#.#", "#.#", ".##"}},
    {'e', {"...", "...", ".#.", "#.#", "###", "#..", ".##"}},
    {'f', {".##", "#..", "###", "#..", "#..", "#..", "#.."}},
    {'g', {"...", ".##", "#.#", "#.#", ".##", "..#", "##."}},
    {'h', {"#..", "#..", "##.", "#.#", "#.#", "#.#", "#.#"}},
    {'i', {"#", ".", "#", "#", "#", "#", "#"}},
    {'j', {"..#", "...", "..#", "..#", "..#", "#.#", ".#."}},
    {'k', {"#..", "#..", "#.#", "##.", "#..", "##.", "#.#"}},
    {'l', {"#", "#", "#", "#", "#", "#", "#"}},
    {'m', {"...", "...", "##.", "###", "###", "#.#", "#.#"}},
    {'n', {"...", "...", "##.", "#.#", "#.#", "#.#", "#.#"}},
    {'o', {"...", "...", ".#.", "#.#", "#.#", "#.#", ".#."}},
    {'p', {"...", "##.", "#.#", "#.#", "##.", "#..", "#.."}},
    {'q', {"...", ".##", "#.#", "#.#", ".##", "..#", "..#"}},
    {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
    {'s', {"...", "...", ".##", "#..", ".#.", "..#", "##."}},
    {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'u', {"...", "...", "#.#", "#.#", "#.#", "#.#", ".##"}},
    {'v', {"...", "...", "#.#", "#.#", "#.#", ".#.", ".#."}},
    {'w', {"...", "...", "#.#", "#.#", "###", "###", "#.#"}},
    {'x', {"...", "...", "#.#", ".#.", ".#.", ".#.", "#.#"}},
    {'y', {"...", "#.#", "#.#", "#.#", ".##", "..#", "##."}},
    {'z', {"...", "...", "###", "..#", ".#.", "#..", "###"}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'\'', {".#", "#.", "..", "..", "..", "..", ".."}},
    {'-', {"..", "..", "..", "##", "..", "..", ".."}},
    {'[', {"##", "#.", "#.", "#.", "#.", "#.", "##"}},
    {']', {"##", ".#", ".#", ".#", ".#", ".#", "##"}},
    {'|', {"#.", "#.", "#.", "#.", "#.", "#.", "#."}},
    {'?', {"##.", "..#", "..#", ".#.", ".#.", "...", ".#."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {',', {"..", "..", "..", "..", "..", ".#", "#."}},
    {'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
    {'"', {"##", "##", "..", "..", "..", "..", ".."}},
};

const QColor kLit(0, 255, 255);
const QColor kUnlit(0, 128, 128);
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);

// Gives w * scale by h * scale real pixels: 740 wide at scale 2 means 1480. The ratio is set
// before a painter is opened on the image and makes that painter take logical coordinates; without
// it the drawing would fill only the top left quarter at scale 2.
QImage blank(int w, int h, QColor fill, int scale) {
    QImage image(w * scale, h * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(fill);
    return image;
}

void dot(QPainter& p, int x, int y, bool lit) { p.fillRect(x, y, 2, 2, lit ? kLit : kUnlit); }

QImage timeFont(int scale) {
    QImage image = blank(740, face::kGlyphHeight, Qt::black, scale);
    QPainter p(&image);
    // Every glyph slot starts as unlit dots; the patterns light some of them.
    for (int c = 0; c < 256; ++c) {
        face::Glyph g = face::glyphOf(static_cast<char>(c));
        if (g.width == 0 && c != ' ') continue;
        // The test x + 1 < width admits a dot only if both its pixels fit: a width of 10 gives
        // dots at 0, 3 and 6, a width of 11 one at 9 too.
        for (int x = 0; x + 1 < g.width; x += 3)
            for (int y = 0; y < face::kGlyphHeight; y += 3) dot(p, g.offset + x, y, false);
    }
    // Has to follow the unlit pass, which would otherwise paint over the lit dots.
    for (const Pattern& pat : kPatterns) {
        face::Glyph g = face::glyphOf(pat.c);
        // For '1' the bottom row ".###" lights columns 1 to 3, at 3, 6 and 9 from the offset and y
        // = 18.
        for (int row = 0; row < 7; ++row)
            for (size_t col = 0; col < pat.rows[row].size(); ++col)
                if (pat.rows[row][col] == '#') dot(p, g.offset + 3 * static_cast<int>(col), 3 * row, true);
    }
    return image;
}

QImage digiBrush(int scale) {
    QImage image = blank(5, 5, Qt::black, scale);
    QPainter p(&image);
    // Dots at 0 and 3 cover pixels 0, 1, 3 and 4, which leaves row 2 and column 2 black.
    for (int x : {0, 3})
        for (int y : {0, 3}) dot(p, x, y, false);
    return image;
}

// Fills r and draws the bevel inside it. QRect's right() and bottom() name the last pixel, so for
// 70 x 30 the black edge lies at x 69 and y 29, and the inner edge at x 68 and y 28.
void raisedFrame(QPainter& p, QRect r, bool pressed) {
    p.fillRect(r, kFace);
    // Swapping these two colours is what makes the face look pushed in; the black outer edge
    // stays.
    QColor light = pressed ? kShadow : Qt::white, dark = pressed ? Qt::white : kShadow;
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(dark);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    p.setPen(Qt::black);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// Play and Playing, like Stop and Stopped, share a shape and differ in colour. The switch in
// drawSymbol() has no default, so a new value draws nothing until it gets a case.
enum class Symbol { Play, Playing, Paused, Stop, Stopped, nextBelow, Prev };

// Places the sign around the centre of r without scaling or clipping it to r, so r needs room for
// the largest, 21 wide and 14 high. Leaves antialiasing on, which the caller has to undo.
void drawSymbol(QPainter& p, QRectF r, Symbol s) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = r.center();
    const QColor ink(20, 20, 20), glow(0, 170, 0), amber(220, 140, 0), red(200, 0, 0);
    auto triangle = [&](double x, double w, QColor color) {
        QPolygonF t{{x, c.y() - 7}, {x + w, c.y()}, {x, c.y() + 7}};
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(t);
    };
    switch (s) {
        case Symbol::Play: triangle(c.x() - 5, 12, ink); break;
        case Symbol::Playing: triangle(c.x() - 5, 12, glow); break;
        case Symbol::Paused:
            p.fillRect(QRectF(c.x() - 6, c.y() - 7, 4, 14), amber);
            p.fillRect(QRectF(c.x() + 2, c.y() - 7, 4, 14), amber);
            break;
        case Symbol::Stop: p.fillRect(QRectF(c.x() - 6, c.y() - 6, 12, 12), ink); break;
        case Symbol::Stopped: p.fillRect(QRectF(c.x() - 6, c.y() - 6, 12, 12), red); break;
        case Symbol::nextBelow:
            triangle(c.x() - 10, 9, ink);
            triangle(c.x() - 1, 9, ink);
            p.fillRect(QRectF(c.x() + 8, c.y() - 7, 3, 14), ink);
            break;
        case Symbol::Prev: {
            p.fillRect(QRectF(c.x() - 11, c.y() - 7, 3, 14), ink);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // The helper above only points right, so these are drawn here, x being the tip and x +
            // 9 the flat side; the result mirrors the next sign.
            for (double x : {c.x() - 8.0, c.x() + 1.0})
                p.drawPolygon(QPolygonF{{x + 9, c.y() - 7}, {x, c.y()}, {x + 9, c.y() + 7}});
            break;
        }
    }
}

// A button picture: the normal face above the pressed one, each w x h.
QImage imagePair(int w, int h, Symbol s, int scale) {
    QImage image = blank(w, 2 * h, kFace, scale);
    QPainter p(&image);
    for (int half = 0; half < 2; ++half) {
        QRect r(0, half * h, w, h);
        raisedFrame(p, r, half == 1);
        QRectF inner(r.adjusted(2, 2, -2, -2));
        // The sign moves a pixel right and down with the pressed face: in a 70 x 30 pair its
        // centre goes from (35, 45) to (36, 46).
        if (half == 1) inner.translate(1, 1);
        drawSymbol(p, inner, s);
        // drawSymbol() turned it on; left so, it would affect the bevel lines of the second face.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    return image;
}

QImage repeatFace(bool on, int scale) {
    // The bevel is drawn around it; the face shows from (3, 3).
    QImage image = blank(34, 24, kFace, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(on ? QColor(0, 150, 0) : QColor(90, 90, 90), 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QRectF loop(9, 7, 16, 11);
    p.drawRoundedRect(loop, 4, 4);
    // The arrow head takes the pen's colour, so it follows `on` together with the loop; its tip at
    // (26, 7) lies level with the loop's top edge.
    p.setBrush(pen.color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{{21, 4}, {26, 7}, {21, 10}});
    return image;
}

QImage modePicture(const char* label, QColor accent, int scale) {
    QImage image = blank(64, 24, Qt::black, scale);
    QPainter p(&image);
    p.setPen(kShadow);
    p.drawRect(0, 0, 63, 23);
    QFont f("DejaVu Sans", 7, QFont::Bold);
    // Replaces the point size given above, so the text height does not depend on the screen's dpi.
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(accent);
    p.drawText(QRect(0, 0, 64, 24), Qt::AlignCenter, label);
    return image;
}

QImage volumeKnob(int scale) {
    QImage image = blank(30, 30, kFace, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // The order makes the relief: the white disc lies up and to the left, the shadow two pixels
    // down and right of it, and the body drawn last between them covers all but a thin rim of
    // each.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, 27, 27));
    p.setBrush(kShadow);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QRectF(1.5, 1.5, 26, 26));
    p.setBrush(QColor(110, 110, 110));
    p.drawEllipse(QRectF(7.5, 7.5, 15, 15));
    return image;
}

QImage thumb(int scale) {
    QImage image = blank(9, 14, kFace, scale);
    QPainter p(&image);
    raisedFrame(p, QRect(0, 0, 9, 14), false);
    p.setPen(kShadow);
    for (int y : {4, 7, 10}) p.drawLine(2, y, 6, y);
    return image;
}

}  // namespace

void addProgramBitmaps(BitmapStore& store, int scale) {
    store.add("TIME_FONT", timeFont(scale));
    store.add("DIGI_BRUSH", digiBrush(scale));
    store.add("VOL_KNOB", volumeKnob(scale));
    store.add("THUMB", thumb(scale));
    // The three play pictures share one size, as do the two stop pictures, so one can replace
    // another in the same place. Each image is twice the given height, being a pair: at scale 2
    // PLAY is 140 x 120 real pixels.
    store.add("PLAY", imagePair(70, 30, Symbol::Play, scale));
    store.add("PLAYING", imagePair(70, 30, Symbol::Playing, scale));
    store.add("PAUSED", imagePair(70, 30, Symbol::Paused, scale));
    store.add("STOP", imagePair(36, 30, Symbol::Stop, scale));
    store.add("STOPPED", imagePair(36, 30, Symbol::Stopped, scale));
    store.add("NEXT", imagePair(70, 30, Symbol::nextBelow, scale));
    store.add("PREV", imagePair(70, 30, Symbol::Prev, scale));
    store.add("REPEAT", repeatFace(true, scale));
    store.add("NOTREPEAT", repeatFace(false, scale));
    store.add("PROGRAM", modePicture("PROGRAM", QColor(255, 170, 0), scale));
    store.add("NORMAL", modePicture("NORMAL", QColor(0, 255, 255), scale));
    store.add("SHUFFLE", modePicture("SHUFFLE", QColor(0, 255, 0), scale));
}

} // namespace karvo
