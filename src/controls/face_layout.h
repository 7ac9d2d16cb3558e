#pragma once
#include "platform/surface.h"

namespace karvo {

// y of the sing-along band in the main window's client area, below the line
// at y 78 under the controls.
constexpr int kLyricBandTop = 79;

// Where a position slider sits: from x, `width` wide, its baseline at
// `baseline`, the thumb strip above it.
struct SliderPlace {
    static constexpr int kStripHeight = 14;   // the thumb strip above the baseline
    static constexpr int kRulerHeight = 25;   // the ruler and its labels below it
    int x = 0, baseline = 0, width = 0;
    // The thumb strip: what a new thumb position redraws.
    Rect strip() const { return {x, baseline - kStripHeight, x + width, baseline}; }
    // The strip with the ruler below: what a new ruler redraws.
    Rect ruler() const { return {x, baseline - kStripHeight, x + width, baseline + kRulerHeight}; }
};

// Every rectangle of the main window's face for a client of width x height
// pixels. Rects are right and bottom exclusive; the window places its
// children and paints at them, and the input rules hit-test them.
struct FaceLayout {
    static constexpr int kMinWidth = 295, kMinHeight = 147;  // the smallest frame, frame included
    static constexpr int kLyricBottomInset = 39;             // the band ends this far above the bottom
    static constexpr int kTrackListClosedHeight = 27;        // one 21-pixel item and its frame
    static constexpr int kModeWidth = 64, kModeHeight = 24;  // the mode button's pictures
    static constexpr double kDefaultSplit = 0.75;            // until the settings give theirs

    // `sliderSplit` is the playlist slider's share of the width.
    static FaceLayout forClient(int width, int height, double sliderSplit);

    int width = 0, height = 0;
    Rect display;         // the dot-matrix display; a click in it toggles elapsed and remaining time
    SliderPlace playlist;  // the first slider: the whole play order
    SliderPlace track;     // the second slider: the current track
    Rect split;           // the border between the sliders, dragged to move it
    Rect lyricBand;       // the sing-along band
    Rect knob;            // where a press takes the volume knob
    int knobCentreX = 0, knobCentreY = 0;
    Rect knobArea;        // what a new knob picture redraws
    Rect modeButton;
    Rect repeatButton;
    Rect trackList;       // the closed drop-down
    int trackListRows = 1;  // items the open list shows
    // The transport buttons along the bottom.
    Rect prevButton, playButton, stopButton, nextButton;
    // The band of both sliders, redrawn when the split moves.
    Rect sliders() const { return {0, playlist.strip().top, width, playlist.ruler().bottom}; }
};

// A point in a right- and bottom-exclusive rectangle.
constexpr bool contains(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace karvo
