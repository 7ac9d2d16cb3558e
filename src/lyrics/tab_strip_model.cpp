/*
 * Slides the strip between its closed and open heights. The mouse handlers only set the target
 * state and stamp the time; animate() works out the height from the time elapsed and returns what
 * the window has to do. Buttons appear after the strip has reached full height and vanish before
 * it shrinks.
 */
#include "lyrics/tab_strip_model.h"

#include <algorithm>

#include "platform/clock.h"

namespace karvo {

TabStripModel::TabStripModel(Clock& clock) : clock_(clock), tabStripToggleTimeMs_(clock.nowMs()) {}

void TabStripModel::mouseOverStrip(bool mainActive) {
    // Further moves over an open strip must not renew the stamp, or the slide would keep starting
    // over.
    if (tabStripOpen_ || !mainActive) return;
    tabStripOpen_ = true;
    tabStripToggleTimeMs_ = clock_.nowMs();
}

void TabStripModel::mouseOverMainWindow(bool mainActive) {
    if (!tabStripOpen_ || !mainActive) return;
    tabStripOpen_ = false;
    tabStripToggleTimeMs_ = clock_.nowMs();
}

TabStripStep TabStripModel::animate(const Rect& mainWindow) {
    TabStripStep step;
    // 64-bit and clamped before it is stored: a pass after a long pause
    // (a modal dialog was open) must land on the end height.
    const int64_t slid = std::max<int64_t>(0, clock_.nowMs() - tabStripToggleTimeMs_) * kSlidePixels / kSlideMs;
    if (tabStripOpen_) {
        // Reached on the pass after the one that placed the strip at full height.
        if (tabStripHeight_ == kOpenHeight) {
            if (tabChildrenHidden_) {
                tabChildrenHidden_ = false;
                step.showButtons = true;
            }
            return step;
        }
        tabStripHeight_ = static_cast<int16_t>(std::min<int64_t>(kOpenHeight, kClosedHeight + slid));
    } else {
        if (!tabChildrenHidden_) {
            tabChildrenHidden_ = true;
            step.hideButtons = true;
        }
        if (tabStripHeight_ == kClosedHeight) return step;
        // Counts down from 80: 25 ms slides 20 pixels and gives 60, and from 75 ms on the height
        // is 20.
        tabStripHeight_ = static_cast<int16_t>(std::max<int64_t>(kClosedHeight, kSlidePixels - slid));
    }
    step.place = placement(mainWindow);
    return step;
}

Rect TabStripModel::placement(const Rect& mainWindow) const {
    const int left = mainWindow.right - kFromRight;
    return Rect{left, mainWindow.bottom, left + kWidth, mainWindow.bottom + tabStripHeight_};
}

// Mirrors the early returns of animate(); change the two together.
bool TabStripModel::animating() const {
    if (tabStripOpen_) return tabStripHeight_ != kOpenHeight || tabChildrenHidden_;
    return tabStripHeight_ != kClosedHeight || !tabChildrenHidden_;
}

}  // namespace karvo
