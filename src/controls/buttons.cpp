/*
 * Paints owner-drawn buttons from named bitmaps, lines and plain colours. The public functions
 * turn a DrawItem's action into a face, and the face helpers record in the button's pressed flag
 * which look was painted last. The next Select reads that flag, so it must change only together
 * with the drawing. ModeButton is separate: it keeps its own state and place, and picks one bitmap
 * by state.
 */
#include "controls/buttons.h"

#include <algorithm>

namespace karvo {
namespace {

// A polyline through the points, each segment ending one pixel short of its end.
void polyline(Surface& s, std::initializer_list<std::pair<int, int>> points) {
    // At least one point is needed, as the first is read without a check.
    auto it = points.begin();
    s.moveTo(it->first, it->second);
    for (++it; it != points.end(); ++it) s.lineTo(it->first, it->second);
}

void drawNormal(Surface& s, const Rect& r, BitmapButton& b) {
    b.pressed = false;
    s.drawBitmap(b.bitmapName, r.left, r.top, r.width(), r.height(), 0, 0);
}

void drawPressed(Surface& s, const Rect& r, BitmapButton& b) {
    b.pressed = true;
    s.drawBitmap(b.bitmapName, r.left, r.top, r.width(), r.height(), 0, r.height());
}

struct Ring {
    Color topLeft, bottomRight;
};

void drawRings(Surface& s, const Rect& r, bool sunken) {
    // W and H are the offsets of the last column and row, not the width and height.
    const int W = r.right - r.left - 1, H = r.bottom - r.top - 1;
    const int ox = r.left, oy = r.top;
    const Ring raised[4] = {{colors::kWhite, colors::kWhite},
                            {colors::kBlack, colors::kBlack},
                            {colors::kWhite, colors::kDarkGrey},
                            {colors::kWhite, colors::kDarkGrey}};
    const Ring lowered[4] = {{colors::kWhite, colors::kWhite},
                             {colors::kBlack, colors::kBlack},
                             {colors::kLightGrey, colors::kLightGrey},
                             {colors::kLightGrey, colors::kLightGrey}};
    const Ring* rings = sunken ? lowered : raised;
    for (int k = 0; k < 4; ++k) {
        s.setPen(rings[k].topLeft, 1);
        // Each line leaves out its end point, so the two halves of a raised ring share out the
        // corners: this one paints the top right corner and leaves the bottom left to the next,
        // which in turn stops short of the top right.
        polyline(s, {{ox + W - k, oy + k}, {ox + k, oy + k}, {ox + k, oy + H - k}});
        s.setPen(rings[k].bottomRight, 1);
        if (sunken && k == 1)
            polyline(s, {{ox + 1, oy + H - 1}, {ox + W, oy + H - 1}, {ox + W, oy + 1}});
        else
            polyline(s, {{ox + k, oy + H - k}, {ox + W - k, oy + H - k}, {ox + W - k, oy + k}});
    }
}

// The two faces place the bitmap one pixel apart: its pixel 10 lands at offset 11 when raised (10
// - 3 + 4) and at 12 when sunken (10 - 4 + 6). The rings must be drawn after the bitmap, which
// reaches under them on the right and at the bottom.
void drawBevelFace(Surface& s, const Rect& r, BevelButton& b, bool sunken) {
    const int W = r.right - r.left - 1, H = r.bottom - r.top - 1;
    // The bitmap's top-left margin is never shown; the sunken face shifts down and right.
    if (sunken)
        s.drawBitmap(b.bitmapName, r.left + 6, r.top + 6, W - 8, H - 8, 4, 4);
    else
        s.drawBitmap(b.bitmapName, r.left + 4, r.top + 4, W - 4, H - 4, 3, 3);
    drawRings(s, r, sunken);
    b.pressed = sunken;
}

void drawFocusFrame(Surface& s, const DrawItem& item) {
    const Rect& r = item.rect;
    const int W = r.right - r.left - 1, H = r.bottom - r.top - 1;
    // Losing the focus paints the frame light grey rather than leaving it out, which covers the
    // black one.
    s.setPen(item.focused ? colors::kBlack : colors::kLightGrey, 1);
    polyline(s, {{r.left + W, r.top}, {r.left, r.top}, {r.left, r.top + H}});
    polyline(s, {{r.left, r.top + H}, {r.left + W, r.top + H}, {r.left + W, r.top}});
}

}  // namespace

void drawImagePair(Surface& s, const DrawItem& item, BitmapButton& button) {
    switch (item.action) {
        case DrawAction::DrawEntire:
            drawNormal(s, item.rect, button);
            break;
        case DrawAction::Select:
            // A Select that comes with the button held while the pressed image is already showing
            // goes back to the normal one.
            if (item.selected && !button.pressed)
                drawPressed(s, item.rect, button);
            else
                drawNormal(s, item.rect, button);
            break;
        case DrawAction::Focus:
            break;  // the focus is not shown
    }
}

void drawBevel(Surface& s, const DrawItem& item, BevelButton& button) {
    switch (item.action) {
        case DrawAction::DrawEntire:
            drawBevelFace(s, item.rect, button, false);
            break;
        case DrawAction::Focus:
            break;
        case DrawAction::Select:
            drawBevelFace(s, item.rect, button, item.selected && !button.pressed);
            break;
    }
    // Comes last and for every action, because it paints over the outermost ring that drawRings()
    // has just drawn.
    drawFocusFrame(s, item);
}

// Paints the whole rectangle whatever the action; neither press nor focus shows.
void drawSwatch(Surface& s, const DrawItem& item, Color color) { s.rectangle(item.rect, color); }

// The count is clamped to 1..10 so that a state within it has an entry in names_. The initial
// state is stored as given.
ModeButton::ModeButton(int stateCount, int initialState, const std::array<std::string, kMaxStates>& names, int x,
                       int y, int width, int height)
    : names_(names),
      state_(initialState),
      stateCount_(std::clamp(stateCount, 1, kMaxStates)),
      x_(x),
      y_(y),
      width_(width),
      height_(height) {}

void ModeButton::draw(Surface& s) const {
    // States are 1-based; one out of range draws nothing and leaves the picture as it was.
    if (state_ < 1 || state_ > stateCount_) return;
    s.drawBitmap(names_[state_ - 1], x_, y_, width_, height_, 0, 0);
}

} // namespace karvo
