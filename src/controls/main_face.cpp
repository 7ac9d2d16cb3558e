/*
 * Draws the fixed parts of the face on a Surface (display, frame, knob and track list entries) and
 * converts volumes for them. Display text is built from glyphs cut out of one bitmap strip:
 * glyphOf() finds the piece, displayTextWidth() measures and drawDisplayText() places and clips.
 * Nothing is remembered between calls but the pen and position left in the Surface. paintFrame()
 * fills the display box, so it has to come before any text in it.
 */
#include "controls/main_face.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "database/current_disc.h"
#include "device/disc_time.h"

namespace karvo::face {
namespace {

constexpr Color kSelectedBackground{0, 0, 155};

// Draws with the pen set last, so the caller sets it first.
void line(Surface& s, int x0, int y0, int x1, int y1) {
    s.moveTo(x0, y0);
    s.lineTo(x1, y1);
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

// Gives a character's left edge in the strip and its width. Letters run in steps of 12 or 9, so
// 'A' is at 12 * 65 - 633 = 147 and 'B' at 159. The lower case needs two formulas because the
// narrow 'i' and 'l' take 3 columns instead of 9, which shifts 'm' and later by 12.
Glyph glyphOf(char c) {
    if (c == ' ') return {0, 8};
    if (c >= '1' && c <= '9') return {12 * (c - '0'), 11};
    if (c >= 'A' && c <= 'Z') return {12 * c - 633, 8};
    if (c >= 'a' && c <= 'h') return {9 * c - 414, 8};
    if (c >= 'm' && c <= 'z') return {9 * c - 426, 8};
    switch (c) {
        case '0': return {120, 11};
        case ':': return {132, 2};
        case '\'': return {135, 5};
        case '-': return {141, 5};
        case 'i': return {531, 2};
        case 'j': return {534, 8};
        case 'k': return {543, 8};
        case 'l': return {552, 2};
        case '[': return {681, 5};
        case ']': return {687, 5};
        case '|': return {693, 5};
        case '?': return {699, 8};
        case '.': return {708, 2};
        case ',': return {711, 5};
        case '(': return {717, 5};
        case ')': return {723, 5};
        case '"': return {729, 5};
        default: return {};
    }
}

// The display's dots repeat every 3 pixels, and text must start on that grid. 4 becomes 6; a
// negative remainder is handled apart, so -4 becomes -3.
int roundUp3(int v) {
    int r = v % 3;
    if (r == 0) return v;
    return r > 0 ? v + 3 - r : v - r;
}

int displayTextWidth(std::string_view text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += glyphOf(text[i]).width;
        // A gap counts only between two characters that are not blanks: "A B" measures 8 + 8 + 8 =
        // 24.
        if (i + 1 < text.size() && !isBlank(text[i]) && !isBlank(text[i + 1])) width += kGlyphGap;
    }
    return width;
}

// Limits are inclusive for a tile's top left corner. Tiles are 6 wide but 3 apart, so they overlap
// and the last one reaches 5 pixels past the limit.
void paintDisplayBackground(Surface& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y += 3)
        for (int x = x0; x <= x1; x += 3) s.drawBitmap("DIGI_BRUSH", x, y, 6, 6);
}

void drawDisplayText(Surface& s, int x, int y, std::string_view text, bool clip, int rightLimit) {
    for (size_t i = 0; i < text.size(); ++i) {
        Glyph g = glyphOf(text[i]);
        // A glyph that would reach the limit is dropped whole and the rest is filled with
        // background, which also removes older text there. With the limit at 100, a glyph 8 wide
        // at x 92 is dropped and one 5 wide is drawn.
        if (clip && x + g.width >= rightLimit) {
            paintDisplayBackground(s, x, y, rightLimit - 1, y + 16);
            return;
        }
        if (g.width > 0) s.drawBitmap("TIME_FONT", x, y, g.width, kGlyphHeight, g.offset, 0);
        int e = x + g.width;
        x = e + 1;
        if (i + 1 < text.size() && !isBlank(text[i]) && !isBlank(text[i + 1])) {
            // The gap is painted too, or remains of the previous text would show between the
            // glyphs.
            s.drawBitmap("TIME_FONT", e + 1, y, 2, kGlyphHeight, 0, 0);
            x = e + kGlyphGap;
        }
    }
}

void clearDisplay(Surface& s, int fromX) {
    paintDisplayBackground(s, fromX, kDisplayTop, kDisplayRight, kDisplayBottom);
}

// Without clearFirst only the new glyphs are painted over, so the ends of a wider earlier text
// stay.
void drawTime(Surface& s, std::string_view text, bool clearFirst) {
    if (clearFirst) clearDisplay(s, kDisplayLeft);
    drawDisplayText(s, roundUp3(kTimeCentreX - displayTextWidth(text) / 2), kDisplayTop, text, true, kDisplayClip);
}

void drawStatusWord(Surface& s, std::string_view text, int x) {
    const int end = roundUp3(x + displayTextWidth(text));
    // Clears just what lies right of the word, from a grid point so that the dots line up. A word
    // running past the edge needs none of this, as clipping fills the rest. What stands left of x
    // is not touched.
    if (end <= kDisplayRight) clearDisplay(s, end);
    drawDisplayText(s, x, kDisplayTop, text, true, kDisplayClip);
}

void paintFrame(Surface& s, int W, int H) {
    s.setPen(colors::kDarkGrey, 2);
    s.rectangle(Rect{4, 3, 104, 28}, colors::kBlack);
    s.setPen(colors::kWhite, 2);
    // White over the right and bottom edges of the dark outline makes the box look sunken.
    s.moveTo(104, 4);
    s.lineTo(104, 28);
    s.lineTo(5, 28);
    clearDisplay(s, kDisplayLeft);
    s.setPen(colors::kWhite, 1);
    // This line and the one at y 78 enclose the lyric band, which runs from y 79 up to H - 39;
    // move them together with the band's constants.
    line(s, 0, H - 39, W, H - 39);
    line(s, 0, 34, W, 34);
    s.setPen(colors::kDarkGrey, 2);
    line(s, 0, 78, W, 78);
}

// Reads the high 16 bits only. Silence is at 220 degrees and full at -40, turning clockwise
// through 90, straight up, at half volume.
double knobAngle(uint32_t volume) {
    double f = static_cast<double>(volume >> 16) / 65535.0;
    return 220.0 - 260.0 * f;
}

int volumePercent(uint32_t volume) { return static_cast<int>(std::lround((volume >> 16) * 100.0 / 65535.0)); }

uint32_t steppedVolume(uint32_t volume, int direction) {
    constexpr int kSteps = 20;  // silence to full in twenty presses
    constexpr int kFull = 65535;
    // From the nearest step, so that presses up and down meet the same levels.
    const int step = static_cast<int>(std::lround((volume >> 16) * double(kSteps) / kFull));
    // A direction of 0 counts as up, and the ends hold. A level of 30000 is nearest to step 9, so
    // up gives step 10, level 32768, and down gives step 8, level 26214.
    const int next = std::clamp(step + (direction < 0 ? -1 : 1), 0, kSteps);
    const uint32_t level = static_cast<uint32_t>(std::lround(next * double(kFull) / kSteps));
    // Both channels get the level, so a difference between them is lost.
    return level | level << 16;
}

void drawVolumeKnob(Surface& s, int W, int H, uint32_t volume, bool dragging, bool blinkPhase) {
    const int cx = W - 21, cy = H - 21;
    s.drawBitmap("VOL_KNOB", W - 35, H - 35, 30, 30);
    constexpr Color kBright{0, 255, 0}, kDark{0, 122, 0};
    s.setPen(dragging && blinkPhase ? kDark : kBright, 2);
    const double a = knobAngle(volume);
    auto point = [&](double degrees, int radius) {
        double rad = degrees * std::numbers::pi / 180.0;
        // Minus, because y grows downwards on the screen while the angle turns upwards.
        return std::pair<int, int>{cx + static_cast<int>(std::lround(radius * std::cos(rad))),
                                   cy - static_cast<int>(std::lround(radius * std::sin(rad)))};
    };
    auto [x0, y0] = point(a, 6);
    auto [x1, y1] = point(a, 9);
    line(s, x0, y0, x1, y1);
    // The dots turn with the mark: at 100 degrees they start at 10 and go on every 30. At -40 the
    // start is -10, whose dot falls on the same pixel as the one at 350.
    for (long d = std::lround(a) % 30; d < 360; d += 30) {
        auto [px, py] = point(static_cast<double>(d), 12);
        s.setPixel(px, py, colors::kDarkGrey);
    }
}

void drawTrackItem(Surface& s, const Rect& r, int track, const CurrentDisc& disc, ItemLook look, bool focused,
                   ItemColors normal) {
    ItemColors c = look == ItemLook::Selected ? ItemColors{colors::kWhite, kSelectedBackground} : normal;
    s.fillRect(r, c.background);
    std::string left = "[" + std::to_string(track) + "]";
    // A number outside the disc still gets an entry, with a length of 0 and no name.
    bool known = track >= 1 && track <= disc.trackCount;
    std::string right = "[" + formatTime(known ? disc.track(track).length : 0) + "]";
    int leftEnd = r.left + s.textWidth(left) + 4;
    int rightStart = r.right - s.textWidth(right) - 4;
    auto style = [&](TextAlign align, Rect clip) { return TextStyle{c.text, c.background, align, clip}; };
    // In a narrow entry the track number wins: 100 wide with texts of 20 and 40 leaves 24 to 56
    // for the name, but at 60 wide the columns would cross and only the number is drawn.
    bool roomForBoth = leftEnd < rightStart;
    if (roomForBoth)
        s.drawText(r.right - 2, r.top + 2, right, style(TextAlign::Right, Rect{rightStart, r.top, r.right, r.bottom}));
    s.drawText(r.left + 2, r.top + 2, left, style(TextAlign::Left, Rect{r.left, r.top, leftEnd, r.bottom}));
    if (roomForBoth && known)
        s.drawText((leftEnd + rightStart) / 2, r.top + 2, disc.track(track).name,
                   style(TextAlign::Center, Rect{leftEnd, r.top, rightStart, r.bottom}));
    drawTrackItemFrame(s, r, focused);
}

// The unfocused frame is drawn in white rather than left out, so it replaces a black one without
// redrawing the entry.
void drawTrackItemFrame(Surface& s, const Rect& r, bool focused) {
    s.setPen(focused ? colors::kBlack : colors::kWhite, 1);
    s.rectangle(r, std::nullopt);
}

}  // namespace karvo::face
