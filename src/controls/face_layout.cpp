#include "controls/face_layout.h"

#include <algorithm>
#include <cmath>

#include "controls/main_face.h"

namespace karvo {
namespace {

constexpr int kSliderBaseline = 51;
constexpr int kSplitReach = 10;  // the split handle reaches this far into each slider and below the baseline
constexpr int kButtonHeight = 30;
constexpr int kButtonsFromBottom = 34;
constexpr int kKnobFromCorner = 22;  // the knob's centre from the right and bottom edges
// A press from 30 to 6 pixels in from the right and bottom edges, inclusive, takes the knob.
constexpr int kKnobOuter = 30, kKnobInner = 6;
constexpr int kKnobAreaSize = 36;

Rect at(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

}  // namespace

FaceLayout FaceLayout::forClient(int width, int height, double sliderSplit) {
    FaceLayout l;
    l.width = width;
    l.height = height;
    l.display = at(4, 3, 100, 25);
    const int first = static_cast<int>(std::lround(width * sliderSplit));
    l.playlist = SliderPlace{0, kSliderBaseline, first};
    l.track = SliderPlace{first, kSliderBaseline, width - first};
    // x from 10 left of the border to 10 right of it, y from the strip's top to 10 below the baseline, inclusive.
    l.split = Rect{first - kSplitReach, l.track.strip().top, first + kSplitReach + 1, kSliderBaseline + kSplitReach + 1};
    l.lyricBand = at(0, kLyricBandTop, width, std::max(0, height - kLyricBottomInset - kLyricBandTop));
    l.knobCentreX = width - kKnobFromCorner;
    l.knobCentreY = height - kKnobFromCorner;
    l.knob = Rect{width - kKnobOuter, height - kKnobOuter, width - kKnobInner + 1, height - kKnobInner + 1};
    l.knobArea = at(width - kKnobAreaSize, height - kKnobAreaSize, kKnobAreaSize, kKnobAreaSize);
    l.modeButton = at(width - 109, 3, kModeWidth, kModeHeight);
    l.repeatButton = at(width - 42, 3, 38, 24);
    l.trackList = at(109, 2, std::max(0, width - 222), kTrackListClosedHeight);
    l.trackListRows = std::max(1, (height - 10 - kTrackListClosedHeight) / face::kTrackItemHeight);
    const int buttonTop = height - kButtonsFromBottom;
    l.prevButton = at(5, buttonTop, 70, kButtonHeight);
    l.playButton = at(74, buttonTop, 70, kButtonHeight);
    l.stopButton = at(143, buttonTop, 36, kButtonHeight);
    l.nextButton = at(178, buttonTop, 70, kButtonHeight);
    return l;
}

}  // namespace karvo
