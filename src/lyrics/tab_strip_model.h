#pragma once
#include <cstdint>
#include <optional>

#include "platform/surface.h"

namespace karvo {

class Clock;

// Buttons of the tab strip, with the messages the four text buttons send.
enum class TabButton {
    CdInfo = 106,  // 5012, the disc database viewer
    Lyrics = 113,  // 5013
    Timing = 117,  // 5014
    Edit = 138,    // 5015, the syllable editor
    Help = 5099,   // opens help at context 1
};

// What one pass of the slide animation asks of the strip window.
struct TabStripStep {
    bool showButtons = false;
    bool hideButtons = false;
    std::optional<Rect> place;  // move and size the strip (screen pixels), behind the main window
};

// The tab under the main window that slides open on a mouse move over it and
// closes on one over the main window. Heights follow the clock alone, so a
// pass after a long pause lands on the end height. GUI thread.
class TabStripModel {
public:
    static constexpr int kClosedHeight = 20;
    static constexpr int kOpenHeight = 100;
    static constexpr int kWidth = 200;
    static constexpr int kFromRight = 250;  // left edge: the main window's right edge less this
    // Pixels per 100 ms: open in 100 ms, close from 80 in 75 ms.
    static constexpr int kSlidePixels = 80;
    static constexpr int kSlideMs = 100;

    explicit TabStripModel(Clock& clock);

    // The mouse moved over the strip / over the main window; `mainActive`
    // says whether the main window is the active window.
    void mouseOverStrip(bool mainActive);
    void mouseOverMainWindow(bool mainActive);

    // One idle pass; `mainWindow` is the main window's frame on the screen.
    TabStripStep animate(const Rect& mainWindow);
    // Where the strip sits under the main window at its current height.
    Rect placement(const Rect& mainWindow) const;
    // Another pass would change something.
    bool animating() const;

    bool tabStripOpen() const { return tabStripOpen_; }
    bool tabChildrenHidden() const { return tabChildrenHidden_; }
    int tabStripHeight() const { return tabStripHeight_; }
    int64_t tabStripToggleTimeMs() const { return tabStripToggleTimeMs_; }

private:
    Clock& clock_;
    bool tabStripOpen_ = false;      // the strip is to be open
    bool tabChildrenHidden_ = true;  // the five buttons are hidden
    int64_t tabStripToggleTimeMs_;   // last opened or closed
    int16_t tabStripHeight_ = kClosedHeight;
};

}  // namespace karvo
