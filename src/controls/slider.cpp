/*
 * Draws rulers on which seconds run linearly between points 10 pixels inside the slider's ends,
 * and a thumb strip above them. A showPosition call turns a disc position into newThumbX_;
 * showThumb takes that over into thumbX_ and paints time and thumb, or skips the painting when
 * nothing changed. Erasing for a new ruler wipes the strip as well, so markStripErased() must come
 * before the next showPosition if a thumb that stands still is to reappear. During a drag thumbX_
 * keeps the last play position and only the picture follows the pointer.
 */
#include "controls/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/current_disc.h"
#include "device/disc_time.h"

namespace karvo {
namespace {

// The ruler leaves 10 pixels at each end for the end ticks and half labels.
constexpr int kMargin = 10;

int roundPx(double v) { return static_cast<int>(std::lround(v)); }

void line(Surface& s, int x0, int y0, int x1, int y1) {
    s.moveTo(x0, y0);
    s.lineTo(x1, y1);
}

void label(Surface& s, int left, int top, std::string_view text, Color color) {
    s.drawText(left, top, text, TextStyle{color, std::nullopt, TextAlign::Left, std::nullopt});
}

}  // namespace

// Reaches from the top of the thumb strip to 24 pixels below the baseline, which takes in the
// ticks and the labels that start 10 pixels down.
void Slider::erase(Surface& s) const {
    s.fillRect(Rect{x_, y_ - kStripHeight, x_ + width_, y_ + 24}, colors::kLightGrey);
}

void Slider::drawBaseline(Surface& s) const {
    s.setPen(colors::kBlack, 1);
    line(s, x_ + width_ - kMargin, y_, x_ + kMargin, y_);
}

// Divides the stretch into quarters of q pixels. From 10 to 30, q is 5: short ticks at 15 and 25,
// a longer one at 20. From 10 to 20, q is 2.5, so only the middle tick at 15 is drawn; anything
// narrower gets none.
void Slider::drawMinorTicks(Surface& s, double previous, double current, std::optional<int> endX) const {
    // A tick needs 5 pixels on each side to stay readable.
    double q = (current - previous) / 4;
    auto tick = [&](double at, int length) {
        int px = static_cast<int>(at);
        // The last stretch of a track ruler runs past the track's end; its ticks at or beyond endX
        // are dropped.
        if (endX && px >= *endX) return;
        line(s, px, y_ + 1, px, y_ + 1 + length);
    };
    if (q >= 5) {
        tick(previous + q, 3);
        tick(previous + 3 * q, 3);
        tick(previous + 2 * q, 6);
    } else if (2 * q >= 5) {
        tick(previous + 2 * q, 6);
    }
}

void Slider::drawStrip(Surface& s, int32_t stripSeconds, int thumbLeft) const {
    const int top = y_ - kStripHeight;
    const Rect strip{x_, top, x_ + width_, y_};
    s.fillRect(strip, colors::kLightGrey);
    std::string time = formatTime(stripSeconds);
    // White first, then black one pixel up and left: an engraved label.
    s.drawText(x_ + width_ - 8, top - 1, time, TextStyle{colors::kWhite, std::nullopt, TextAlign::Right, strip});
    s.drawText(x_ + width_ - 9, top - 2, time, TextStyle{colors::kBlack, std::nullopt, TextAlign::Right, strip});
    s.drawBitmap("THUMB", x_ + thumbLeft, top, kThumbWidth, kStripHeight);
}

// The time text and thumb are repainted together because drawStrip first fills the whole strip.
bool Slider::showThumb(Surface& s, int32_t stripSeconds, int dragX) {
    if (!dragging_ && newThumbX_ == thumbX_ && !stripErased_) return false;
    stripErased_ = false;
    int thumbLeft;
    if (!dragging_) {
        thumbX_ = newThumbX_;
        // thumbX_ is the thumb's centre; 4 pixels to its left is the edge of the 9 pixel wide
        // bitmap.
        thumbLeft = thumbX_ - x_ - 4;
    } else {
        thumbLeft = dragX - x_ - 4;
    }
    drawStrip(s, stripSeconds, thumbLeft);
    return true;
}

// Adds up the lengths through order[index] and scales the sum to the ruler. With x 0, width 220, a
// play length of 400 s and a first track of 100 s, index 0 gives 10 + 100 * 200 / 400 = 60. The
// caller makes sure that playLength is above 0 and index lies within order.
double PlaylistSlider::endOf(const CurrentDisc& disc, std::span<const int> order, int index) const {
    double seconds = 0;
    for (int i = 0; i <= index; ++i) seconds += disc.track(order[i]).length;
    return x_ + kMargin + seconds * (width_ - 2 * kMargin) / disc.playLength;
}

void PlaylistSlider::drawRuler(Surface& s, const CurrentDisc& disc, bool discLoaded, std::span<const int> order,
                               bool eraseFirst, Color scrollBarColor) {
    if (eraseFirst) erase(s);
    drawBaseline(s);
    // Beyond this point the code divides by playLength and needs a ruler of positive width;
    // otherwise the bare baseline stays.
    if (!discLoaded || order.empty() || disc.playLength <= 0 || width_ <= 2 * kMargin) return;

    const int y = y_;
    line(s, x_ + kMargin, y, x_ + kMargin, y + 10);
    std::string head = std::to_string(order[0]).substr(0, 3);
    int tw = s.textWidth(head);
    label(s, x_ + kMargin - tw / 2, y + 10, head, scrollBarColor);
    int labelRight = x_ + kMargin + tw / 2;

    // Running sum instead of endOf() per node: the ruler is redrawn on every paint.
    double seconds = 0;
    double current = x_ + kMargin;
    for (size_t i = 0; i < order.size(); ++i) {
        double previous = current;
        seconds += disc.track(order[i]).length;
        // Rounded from the unrounded sum of seconds, so pixel errors do not add up from track to
        // track.
        current = roundPx(x_ + kMargin + seconds * (width_ - 2 * kMargin) / disc.playLength);
        if (i + 1 < order.size()) {
            // The end of one track is the start of the next, so the mark carries the number of
            // order[i + 1]; the last mark has no label.
            std::string text = std::to_string(order[i + 1]).substr(0, 3);
            int w = s.textWidth(text);
            // A label is left out when it would come within 2 pixels of the one before, as happens
            // with short tracks. Its mark is then black instead of the label's colour.
            if (current - w / 2 > labelRight + 2) {
                label(s, roundPx(current - w / 2.0), y + 10, text, scrollBarColor);
                labelRight = roundPx(current + w / 2.0);
                s.setPen(scrollBarColor, 2);
            } else {
                s.setPen(colors::kBlack, 2);
            }
        }
        line(s, static_cast<int>(current), y + 1, static_cast<int>(current), y + 10);
        // The minor ticks, and the closing mark of the last track, need the thin black pen again.
        s.setPen(colors::kBlack, 1);
        drawMinorTicks(s, previous, current, std::nullopt);
    }
}

bool PlaylistSlider::showPosition(Surface& s, std::span<const int> order, int currentIndex, const CurrentDisc& disc,
                                  DiscPosition position, int dragX) {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(order.size())) return false;
    if (!dragging_) {
        if (disc.playLength <= 0) return false;
        // The current track starts where the one before it ends; the first starts at the ruler's
        // left end.
        double start = currentIndex == 0 ? x_ + kMargin : endOf(disc, order, currentIndex - 1);
        double cs = positionToHundredths(position);
        newThumbX_ = roundPx(start + cs / 100 * (width_ - 2 * kMargin) / disc.playLength);
    } else {
        newThumbX_ = thumbX_;
    }
    return showThumb(s, disc.playLength, dragX);
}

// Rounds the raw step up to a multiple of 5, 10 or 30 seconds. For 240 s on a width of 420 there
// is room for 400 / 20 = 20 ticks; 240 / 20 = 12 s becomes 20 s. A track with fewer seconds than
// ticks gets steps of 1 s, so the result is at least 1 for any length that is not negative.
int32_t TrackSlider::tickStep(int32_t lengthSeconds, int width) {
    // About one labelled tick per 20 pixels, on steps a listener reads easily.
    int32_t n = std::max(1, (width - 2 * kMargin) / 20);
    int32_t step = lengthSeconds / n;
    if (step == 0) return 1;
    auto up = [](int32_t v, int32_t m) { return (v + m - 1) / m * m; };
    if (step < 10) return up(step, 5);
    if (step < 30) return up(step, 10);
    return up(step, 30);
}

void TrackSlider::drawRuler(Surface& s, const CurrentDisc& disc, bool discLoaded, std::optional<int> track,
                            bool eraseFirst, Color scrollBarColor) {
    if (eraseFirst) erase(s);
    drawBaseline(s);
    if (!discLoaded || !track) return;
    const int32_t length = disc.track(*track).length;
    const int y = y_;
    line(s, x_ + kMargin, y, x_ + kMargin, y + 10);
    line(s, x_ + width_ - kMargin, y + 1, x_ + width_ - kMargin, y + 10);
    if (length <= 0 || width_ <= 2 * kMargin) return;

    const int endX = x_ + width_ - kMargin;
    int labelRight = x_;
    const int32_t step = tickStep(length, width_);
    auto position = [&](int32_t t) { return x_ + kMargin + static_cast<double>(t) * (width_ - 2 * kMargin) / length; };
    double current = x_ + kMargin;
    int32_t total = 0;
    // Ends because step is at least 1 and length is above 0, so current keeps growing. The last
    // pass lands at or past endX: it draws no major tick, only the minor ones that still fit.
    while (current < endX) {
        double previous = current;
        total += step;
        current = position(total);
        if (current < endX) {
            std::string text = formatTime(total);
            int tw = s.textWidth(text);
            // A label needs 6 pixels of space after the previous one and must end before the
            // slider's right edge.
            if (current - tw / 2 >= labelRight + 6 && current + tw / 2.0 < x_ + width_) {
                label(s, roundPx(current - tw / 2.0), y + 10, text, scrollBarColor);
                labelRight = roundPx(current + tw / 2.0);
                s.setPen(scrollBarColor, 2);
            } else {
                s.setPen(colors::kBlack, 2);
            }
            line(s, roundPx(current), y + 1, roundPx(current), y + 10);
        }
        s.setPen(colors::kBlack, 1);
        drawMinorTicks(s, previous, current, endX);
    }
}

void TrackSlider::showPosition(Surface& s, std::optional<int> track, const CurrentDisc& disc, DiscPosition position,
                               int dragX) {
    if (!track) return;
    const int32_t length = disc.track(*track).length;
    newThumbX_ = dragging_ ? thumbX_ : thumbAt(length, position);
    showThumb(s, length, dragX);
}

// Repeats the test at the head of showThumb without changing any state; the two must stay in step,
// or a caller would skip a frame that needs drawing.
bool TrackSlider::wouldShow(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) const {
    if (!track) return false;
    return dragging_ || stripErased_ || thumbAt(disc.track(*track).length, position) != thumbX_;
}

// A track without length puts the thumb at the left end, which also avoids a division by zero. At
// 60 s of 240 s on a width of 420 the result is x + 10 + 60 * 400 / 240 = x + 110. A position past
// the track's length stays at the right end.
int TrackSlider::thumbAt(int32_t lengthSeconds, DiscPosition position) const {
    if (lengthSeconds <= 0) return x_ + kMargin;
    const double cs = positionToHundredths(position);
    return std::min(roundPx(x_ + kMargin + cs / 100 * (width_ - 2 * kMargin) / lengthSeconds), x_ + width_ - kMargin);
}

} // namespace karvo
