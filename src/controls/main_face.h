#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/surface.h"

namespace karvo {

struct CurrentDisc;

// The dot-matrix display, the volume knob and the track list entries of the
// main window, drawn over a Surface. The pixel rules live here so that the
// window only forwards paint requests.
namespace face {

constexpr int kGlyphHeight = 20;      // every "TIME_FONT" glyph
constexpr int kGlyphGap = 4;          // between two adjacent non-blank glyphs
constexpr int kTrackItemHeight = 21;  // owner-drawn track list entries
// The display's inside, where time and status words are drawn: inclusive
// dot edges, the clip x of its text and the centre of the time.
constexpr int kDisplayLeft = 6, kDisplayTop = 5, kDisplayRight = 98, kDisplayBottom = 20;
constexpr int kDisplayClip = 99;
constexpr int kTimeCentreX = 53;

struct Glyph {
    int offset = 0;  // x in the "TIME_FONT" strip
    int width = 0;   // 0: not in the font, draws nothing
};

Glyph glyphOf(char c);
// The smallest multiple of 3 at or above v: the display's dot pitch.
int roundUp3(int v);
int displayTextWidth(std::string_view text);
// Unlit dots from (x0, y0) to (x1, y1), both inclusive, on the 3-pixel pitch.
void paintDisplayBackground(Surface& s, int x0, int y0, int x1, int y1);
// Glyphs from x at y. With `clip`, the first glyph that would reach `rightLimit`
// is replaced by unlit dots up to rightLimit - 1 and nothing more is drawn.
void drawDisplayText(Surface& s, int x, int y, std::string_view text, bool clip, int rightLimit);

// Unlit dots over the display's inside from x to its right edge.
void clearDisplay(Surface& s, int fromX);
// The time text centred on kTimeCentreX; with `clearFirst` the display is
// cleared before (the new text has another drawn width).
void drawTime(Surface& s, std::string_view text, bool clearFirst);
// The sliding status word with its left edge at x (a multiple of 3), after
// clearing the display right of its end.
void drawStatusWord(Surface& s, std::string_view text, int x);

// The fixed face: display frame, empty display and separator lines; W and H
// are the client size. The knob, sliders and mode button draw themselves.
void paintFrame(Surface& s, int clientWidth, int clientHeight);

// The knob at the bottom right corner with its pointer and turning scale.
// `volume` is cdGetVolume's value; its high word is the level.
void drawVolumeKnob(Surface& s, int clientWidth, int clientHeight, uint32_t volume, bool dragging, bool blinkPhase);
// The knob's pointer angle in degrees: 220 at silence, -40 at full volume.
double knobAngle(uint32_t volume);
// The level the knob shows (`volume`'s high word) in percent, rounded.
int volumePercent(uint32_t volume);
// One press of Up (+1) or Down (-1): the knob's level moved by a twentieth
// of the range, within it, on both channels.
uint32_t steppedVolume(uint32_t volume, int direction);

enum class ItemLook {
    Normal,    // the list's own colours
    Selected,  // white on dark blue
};

struct ItemColors {
    Color text = colors::kBlack;
    Color background = colors::kWhite;
};

// The frame around an entry: black with the focus, white without.
void drawTrackItemFrame(Surface& s, const Rect& rect, bool focused);

// One entry of the track list: "[n]" left, "[m:ss]" right, the name between.
void drawTrackItem(Surface& s, const Rect& rect, int track, const CurrentDisc& disc, ItemLook look, bool focused,
                   ItemColors normal);

}  // namespace face
}  // namespace karvo
