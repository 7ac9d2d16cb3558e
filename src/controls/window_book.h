#pragma once
#include <cstdint>
#include <optional>

#include "cd/disc_position.h"
#include "database/settings_record.h"

namespace karvo {

struct CurrentDisc;

// A window's frame on the screen, right and bottom exclusive.
struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What the main window is like when one of its geometry events comes.
struct WindowFacts {
    bool minimized = false;
    bool maximized = false;  // maximised or full screen: a size the user did not give
    WindowRect frame;        // the frame on the screen, as the platform tells it
    bool placeKnown = true;  // false where the platform keeps a window's place to itself (Wayland)
    int partCount = 0;       // lyric parts of the current track; 0 without one
};

// Keeps the stored window rectangle and the height per lyric part count as
// the user moves and resizes the main window. Moves and resizes that come
// from minimising, restoring or the player's own sizing are not the user's
// and store nothing. GUI thread only.
class WindowBook {
public:
    // The window's own events. Until settle() (the window manager has framed
    // the window) they are its own doing and store nothing. The first two say
    // whether what follows the frame (the panel tab strip) is told.
    bool windowResized(const WindowFacts& now, SettingsRecord& settings);
    bool windowMoved(const WindowFacts& now, SettingsRecord& settings);
    // Minimised or restored.
    void windowStateChanged(const WindowFacts& now, SettingsRecord& settings);
    void settle() { settled_ = true; }
    bool settled() const { return settled_; }
    // The stored frame with the height stored for `partCount` lyric parts.
    static WindowRect storedFrame(int partCount, const SettingsRecord& settings);
    // Restored from an icon: the frame to size the window to at the next
    // tick; layoutDone() once it is sized.
    std::optional<WindowRect> pendingFrame(int partCount, const SettingsRecord& settings) const;

    // The window got a new size; `minimized` when it became an icon.
    void sized(bool minimized, const WindowRect& frame, int partCount, SettingsRecord& settings);
    // The window moved.
    void moved(bool minimized, const WindowRect& frame, int partCount, SettingsRecord& settings);

    bool iconic() const { return iconic_; }
    // Restored from an icon: the next tick sets the height for the current track.
    bool layoutPending() const { return layoutPending_; }
    void layoutDone() { layoutPending_ = false; }

private:
    static void store(const WindowRect& frame, int partCount, SettingsRecord& settings);
    // The frame to store: where the place is unknown, the stored one.
    static WindowRect frameOf(const WindowFacts& now, const SettingsRecord& settings);

    bool settled_ = false;
    bool iconic_ = false;
    bool layoutPending_ = false;
    bool skipNextMove_ = false;  // the move that restoring from an icon reports
};

// The play position a dropped thumb stands for. `x` is the thumb's centre,
// the slider spans sliderX .. sliderX + width with its ruler 10 pixels in
// from each end. `order` holds the play order's tracks from the head.
DiscPosition playlistDropPosition(const CurrentDisc& disc, const int* order, int orderSize, int x, int sliderX,
                                  int width);
DiscPosition trackDropPosition(const CurrentDisc& disc, int track, int x, int sliderX, int width);

// The volume (0..65535, one channel) the knob gives when the pointer is at
// (x, y) around its centre (cx, cy): 220 degrees is silent, the knob turns
// clockwise over the top to -40 degrees, full.
uint16_t volumeAtPointer(int x, int y, int cx, int cy);

}  // namespace karvo
