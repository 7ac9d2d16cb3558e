#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace karvo {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color&) const = default;
};

namespace colors {
constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kLightGrey{192, 192, 192};  // the window background
constexpr Color kDarkGrey{128, 128, 128};
}  // namespace colors

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool operator==(const Rect&) const = default;
};

enum class PenStyle {
    Solid,
    Dotted,  // every other pixel
};

enum class TextAlign {
    Left,    // x is the left edge
    Center,  // x is the centre
    Right,   // x is the right edge
};

enum class TextAnchor {
    Top,       // y is the top of the line
    Baseline,  // y is the baseline
};

struct TextStyle {
    Color color = colors::kBlack;
    std::optional<Color> background;  // opaque when set: the text's box is filled first
    TextAlign align = TextAlign::Left;
    std::optional<Rect> clip;
    TextAnchor anchor = TextAnchor::Top;
};

// Where the model draws: the window's face, an off-screen strip, a recorder in
// tests. Coordinates are pixels of the target; y is the top of a text line
// unless the style anchors it at the baseline.
// Lines follow the desktop's classic rules: lineTo draws from the current
// point up to, but not including, its end point, and moves the current point
// there. GUI thread only.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void setPen(Color color, int width = 1, PenStyle style = PenStyle::Solid) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void setPixel(int x, int y, Color color) = 0;
    virtual void fillRect(const Rect& rect, Color color) = 0;
    // The outline in the current pen; inside filled when `fill` is set.
    virtual void rectangle(const Rect& rect, std::optional<Color> fill) = 0;
    virtual void drawText(int x, int y, std::string_view text, const TextStyle& style) = 0;
    virtual int textWidth(std::string_view text) = 0;
    // Copies w x h pixels of the named bitmap from (sx, sy) to (dx, dy).
    virtual void drawBitmap(std::string_view name, int dx, int dy, int w, int h, int sx = 0, int sy = 0) = 0;
};

} // namespace karvo
