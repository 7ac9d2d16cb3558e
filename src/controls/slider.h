#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "cd/disc_position.h"
#include "platform/surface.h"

namespace karvo {

struct CurrentDisc;

// Geometry and drawing shared by the two position sliders under the display.
// Plain objects drawn into the main window's face; the face model
// (FaceModel) hit-tests them and owns `dragging`. GUI thread only.
class Slider {
public:
    static constexpr int kStripHeight = 14;  // the thumb strip above the baseline
    static constexpr int kThumbWidth = 9;    // the "THUMB" bitmap is 9 x 14

    Slider(int x, int y, int width) : x_(x), y_(y), width_(width), thumbX_(x + 9) {}
    virtual ~Slider() = default;

    void resize(int x, int y, int width) {
        x_ = x;
        y_ = y;
        width_ = width;
    }
    int thumbX() const { return thumbX_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    // While the thumb is dragged it is drawn where the pointer is, not at
    // the play position.
    bool dragging() const { return dragging_; }
    void setDragging(bool dragging) { dragging_ = dragging; }
    // The strip was erased: the next showPosition draws the thumb even where
    // it has not moved.
    void markStripErased() { stripErased_ = true; }

protected:
    // Fills the area the slider covers with the window colour.
    void erase(Surface& s) const;
    // Pens and the baseline every ruler starts with; leaves the thin black pen selected.
    void drawBaseline(Surface& s) const;
    // Ticks between two major ticks: two short and a middle one when there is room.
    void drawMinorTicks(Surface& s, double previous, double current, std::optional<int> endX) const;
    // The label and thumb strip; `thumbLeft` relative to the slider's x.
    void drawStrip(Surface& s, int32_t stripSeconds, int thumbLeft) const;
    // Takes newThumbX_ as the drawn thumb, or the mouse while dragging, and draws the strip.
    // False when nothing needed drawing.
    bool showThumb(Surface& s, int32_t stripSeconds, int dragX);

    int x_, y_, width_;
    int thumbX_;
    int newThumbX_ = 0;
    bool dragging_ = false;
    bool stripErased_ = false;
};

// The whole play order as a ruler: one stretch per track, proportional to
// the track lengths, labelled with the track numbers.
class PlaylistSlider : public Slider {
public:
    using Slider::Slider;
    // `order` holds the track numbers of the play order from its head.
    void drawRuler(Surface& s, const CurrentDisc& disc, bool discLoaded, std::span<const int> order, bool erase,
                   Color scrollBarColor);
    // `currentIndex` is the current node's place in `order`; the caller has
    // one. False when the strip stays as it is: the thumb stands still.
    bool showPosition(Surface& s, std::span<const int> order, int currentIndex, const CurrentDisc& disc,
                      DiscPosition position, int dragX);

private:
    // x of the end of the stretch of order[index].
    double endOf(const CurrentDisc& disc, std::span<const int> order, int index) const;
};

// The current track as a time ruler with evenly spaced, labelled ticks.
class TrackSlider : public Slider {
public:
    using Slider::Slider;
    // `track` is the current node's track; none draws only the baseline.
    void drawRuler(Surface& s, const CurrentDisc& disc, bool discLoaded, std::optional<int> track, bool erase,
                   Color scrollBarColor);
    void showPosition(Surface& s, std::optional<int> track, const CurrentDisc& disc, DiscPosition position,
                      int dragX);
    // Whether showPosition would draw the strip: the thumb moves, the strip
    // was erased or the thumb is dragged. Lets a caller skip a frame's
    // painter and window update while the thumb stands on the same pixel.
    bool wouldShow(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) const;

    // Seconds between labelled ticks for a track of `lengthSeconds` on a ruler `width` wide.
    static int32_t tickStep(int32_t lengthSeconds, int width);

private:
    // The thumb's x for `position` in a track of `lengthSeconds`, not dragged.
    int thumbAt(int32_t lengthSeconds, DiscPosition position) const;
};

} // namespace karvo
