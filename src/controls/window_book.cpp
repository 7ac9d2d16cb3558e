/*
 * Decides which window events are the user's own and stores their frames in the settings, and
 * turns pointer places into play positions and volume. The window events pass through sized() and
 * moved(), which share the iconic, pending and skip flags. Restoring from an icon leaves a layout
 * pending: pendingFrame() then supplies the frame to apply, and storing resumes only after
 * layoutDone(). The drop functions undo the sliders' mapping from seconds to pixels.
 */
#include "controls/window_book.h"

#include <algorithm>
#include <cmath>

#include "database/current_disc.h"

namespace karvo {

void WindowBook::store(const WindowRect& frame, int partCount, SettingsRecord& settings) {
    settings.windowLeft = static_cast<int16_t>(frame.left);
    settings.windowTop = static_cast<int16_t>(frame.top);
    settings.windowRight = static_cast<int16_t>(frame.right);
    settings.windowBottom = static_cast<int16_t>(frame.bottom);
    // Part counts beyond the table share its last height.
    const int parts = std::clamp(partCount, 0, kWindowHeightCount - 1);
    settings.windowHeights[parts] = static_cast<int16_t>(frame.bottom - frame.top);
}

void WindowBook::sized(bool minimized, const WindowRect& frame, int partCount, SettingsRecord& settings) {
    if (minimized) {
        iconic_ = true;
    } else if (!iconic_ && !layoutPending_) {
        store(frame, partCount, settings);
    } else {
        // Reached on restoring from an icon, and for further sizes until layoutDone(). Keeping the
        // layout pending stops the player's own sizing from being stored as the user's.
        iconic_ = false;
        layoutPending_ = true;
    }
}

void WindowBook::moved(bool minimized, const WindowRect& frame, int partCount, SettingsRecord& settings) {
    if (!minimized && !layoutPending_ && !skipNextMove_) {
        store(frame, partCount, settings);
    } else if (skipNextMove_) {
        // The flag is used up by the next move, whatever kind it is, and that move stores nothing.
        skipNextMove_ = false;
    } else if (minimized && !layoutPending_) {
        skipNextMove_ = true;
    }
}

// With the place unknown, only the size of now.frame counts. A frame of 300 x 200 with a stored
// corner at (50, 40) gives (50, 40, 350, 240).
WindowRect WindowBook::frameOf(const WindowFacts& now, const SettingsRecord& settings) {
    if (now.placeKnown) return now.frame;
    const int left = settings.windowLeft, top = settings.windowTop;
    return WindowRect{left, top, left + now.frame.right - now.frame.left, top + now.frame.bottom - now.frame.top};
}

bool WindowBook::windowResized(const WindowFacts& now, SettingsRecord& settings) {
    if (settled_ && !now.maximized) sized(now.minimized, frameOf(now, settings), now.partCount, settings);
    return !now.minimized;
}

bool WindowBook::windowMoved(const WindowFacts& now, SettingsRecord& settings) {
    if (settled_) moved(now.minimized, frameOf(now, settings), now.partCount, settings);
    return !now.minimized && !layoutPending_;
}

void WindowBook::windowStateChanged(const WindowFacts& now, SettingsRecord& settings) {
    // Acts only if the resize event has not already reported the same change. Nothing is stored on
    // this way: the window is either minimised now or iconic_ is still set.
    if (settled_ && now.minimized != iconic_) sized(now.minimized, frameOf(now, settings), now.partCount, settings);
}

// The bottom comes from the height for this part count, not from windowBottom, which belongs to
// whatever count was stored last.
WindowRect WindowBook::storedFrame(int partCount, const SettingsRecord& settings) {
    const int height = settings.windowHeights[std::clamp(partCount, 0, kWindowHeightCount - 1)];
    return WindowRect{settings.windowLeft, settings.windowTop, settings.windowRight, settings.windowTop + height};
}

std::optional<WindowRect> WindowBook::pendingFrame(int partCount, const SettingsRecord& settings) const {
    // A window minimised again before the tick has to wait until it is restored.
    if (!layoutPending_ || iconic_) return std::nullopt;
    return storedFrame(partCount, settings);
}

namespace {

// Splits seconds into a track's minutes, seconds and frames.
DiscPosition positionIn(int track, double seconds) {
    // A thumb dropped left of the ruler gives negative seconds and counts as the start. 125.5 s
    // becomes 2 minutes, 5 seconds and half of kFramesPerSecond, cut to a whole frame.
    seconds = std::max(0.0, seconds);
    const int minutes = static_cast<int>(seconds / 60);
    const double rest = seconds - minutes * 60.0;
    const int whole = static_cast<int>(rest);
    const int frames = static_cast<int>((rest - whole) * kFramesPerSecond);
    return makePosition(track, minutes, whole, frames);
}

}  // namespace

DiscPosition playlistDropPosition(const CurrentDisc& disc, const int* order, int orderSize, int x, int sliderX,
                                  int width) {
    if (orderSize <= 0 || width <= 20) return {};
    // With width 220, a play length of 400 s and x 110 pixels from the slider's left, t is 100 *
    // 400 / 200 = 200 s. If the tracks last 100 and 300 s, that is 100 s into the second.
    const double t = static_cast<double>(x - (sliderX + 10)) * disc.playLength / (width - 20);
    double start = 0;
    for (int i = 0; i < orderSize; ++i) {
        const double length = disc.track(order[i]).length;
        // The last track takes everything beyond the ruler's end.
        if (t < start + length || i == orderSize - 1) return positionIn(order[i], t - start);
        start += length;
    }
    return {};
}

DiscPosition trackDropPosition(const CurrentDisc& disc, int track, int x, int sliderX, int width) {
    if (track < 1 || track > disc.trackCount || width <= 20) return {};
    const double t = static_cast<double>(x - (sliderX + 10)) * disc.track(track).length / (width - 20);
    return positionIn(track, t);
}

uint16_t volumeAtPointer(int x, int y, int cx, int cy) {
    constexpr double kPi = 3.14159265358979323846;
    const int dx = x - cx, dy = cy - y;  // y up
    double a = 0;
    if (dx != 0 || dy != 0) a = std::atan2(dy, dx) * 180.0 / kPi;
    if (a <= 0) a += 360;  // 1..360: straight right is 360
    // Brings the angle into the knob's range, which falls from 220 to -40. Straight up is 90, so v
    // is 130 of 260 and the volume 32768.
    if (a > 220) a -= 360;
    double v = std::round(220 - a);
    // The gap below the knob, between 220 and 320 degrees, snaps to the nearer end: silent left of
    // the centre, full otherwise.
    if (v < 0 || v > 260) v = x < cx ? 0 : 260;
    return static_cast<uint16_t>(std::lround(v / 260.0 * 65535.0));
}

}  // namespace karvo
