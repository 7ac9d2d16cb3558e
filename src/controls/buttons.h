#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace karvo {

// What an owner-drawn control asks to have drawn.
enum class DrawAction {
    DrawEntire,  // the whole control
    Select,      // the pressed state changed
    Focus,       // the focus changed
};

struct DrawItem {
    DrawAction action = DrawAction::DrawEntire;
    bool selected = false;  // the mouse holds the button down
    bool focused = false;
    Rect rect;              // in the surface's coordinates
};

// An owner-drawn push button showing a named bitmap. A BitmapButton's bitmap
// holds the normal image above the pressed one; a BevelButton's bitmap is
// framed by a raised or sunken bevel drawn in code.
struct BitmapButton {
    std::string bitmapName;  // up to 10 characters; empty until the owner assigns one
    bool pressed = false;
};
using BevelButton = BitmapButton;

void drawImagePair(Surface& s, const DrawItem& item, BitmapButton& button);
void drawBevel(Surface& s, const DrawItem& item, BevelButton& button);
void drawSwatch(Surface& s, const DrawItem& item, Color color);

// The play-mode picture: one bitmap per state, drawn into the owner's face
// and hit-tested by the owner.
class ModeButton {
public:
    static constexpr int kMaxStates = 10;
    ModeButton(int stateCount, int initialState, const std::array<std::string, kMaxStates>& names, int x, int y,
               int width, int height);

    void setState(int state, Surface& s) {
        state_ = state;
        draw(s);
    }
    void draw(Surface& s) const;
    void Place(int x, int y) {
        x_ = x;
        y_ = y;
    }
    int state() const { return state_; }
    // The text the button shows now.
    const std::string& text() const { return names_[state_ - 1]; }
    Rect rect() const { return Rect{x_, y_, x_ + width_, y_ + height_}; }

private:
    std::array<std::string, kMaxStates> names_;
    int state_;       // 1-based
    int stateCount_;
    int x_, y_, width_, height_;
};

} // namespace karvo
