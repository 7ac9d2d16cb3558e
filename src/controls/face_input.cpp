/*
 * Works out what a mouse gesture means from the layout and facts passed in, and returns it as a
 * command without acting on it. The only state kept is the drag in progress and the dragged
 * thumb's last place. press() starts a drag, move() reports its progress, and release() ends it. A
 * double click on the knob can end a volume drag too. Without a drag, move() only chooses the
 * cursor.
 */
#include "controls/face_input.h"

#include <algorithm>
#include <cstdlib>

namespace karvo {
namespace {

using Kind = FaceCommand::Kind;

// Counted to both sides: a thumb centred at 100 takes presses from 96 to 104.
constexpr int kThumbReach = 4;   // a press this close to a thumb's centre takes it
constexpr int kRulerInset = 10;  // each ruler starts and ends this far in from its slider's ends
constexpr int kSplitMargin = 30; // the split stays this far from the window's sides
constexpr int kMarkMargin = 10;  // and the now line this far
constexpr int kMarkReach = 1;    // a press this close to the now line takes it
constexpr std::string_view kRepositioning = "REPOSITIONING";
constexpr std::string_view kAdjustingVolume = "ADJUSTING VOLUME";

// The strip includes its baseline.
bool inStrip(const SliderPlace& s, int y) { return y >= s.strip().top && y <= s.baseline; }

bool onLyricMark(int x, int y, const FaceLayout& l, const FaceFacts& f) {
    return f.songTimed && y >= l.lyricBand.top && y <= l.lyricBand.bottom && std::abs(x - f.lyricMarkX) <= kMarkReach;
}

FaceCommand command(Kind kind) {
    FaceCommand c;
    c.kind = kind;
    return c;
}

}  // namespace

FaceCommand FaceInput::startDrag(FaceDrag drag, std::string_view status, int thumbX) {
    drag_ = drag;
    // This is the thumb's centre, not the press point: pressing at 103 on a thumb at 100 and
    // letting go without a move drops it at 100.
    dragX_ = thumbX;
    FaceCommand c = command(Kind::DragStarted);
    c.drag = drag;
    c.status = status;
    return c;
}

// The first match wins, so the order decides where areas overlap. A press in a slider's strip that
// fits none of its cases goes on to the tests below.
FaceCommand FaceInput::press(int x, int y, const FaceLayout& l, const FaceFacts& f) {
    if (!f.paused) {
        const SliderPlace& p = l.playlist;
        if (!f.secondaryWindowOpen && inStrip(p, y)) {
            // Must precede the left and right tests, or a press slightly off the thumb's centre
            // would count as one beside it.
            if (std::abs(x - f.playlistThumbX) <= kThumbReach)
                return startDrag(FaceDrag::PlaylistThumb, kRepositioning, f.playlistThumbX);
            if (x > f.playlistThumbX && x < p.x + p.width - kRulerInset) return command(Kind::nextBelow);
            if (x < f.playlistThumbX && x > p.x + kRulerInset) return command(Kind::Previous);
        }
        const SliderPlace& t = l.track;
        if (inStrip(t, y)) {
            if (std::abs(x - f.trackThumbX) <= kThumbReach)
                return startDrag(FaceDrag::TrackThumb, kRepositioning, f.trackThumbX);
            // The inset ends count here, unlike on the first slider: with x 100 and width 200, a
            // press at 290 seeks forward, while the first slider stops at 289.
            if (x > f.trackThumbX && x <= t.x + t.width - kRulerInset) return command(Kind::SeekForward);
            if (x < f.trackThumbX && x >= t.x + kRulerInset) return command(Kind::SeekBack);
        }
    }
    if (contains(l.split, x, y)) return startDrag(FaceDrag::Split, kRepositioning);
    if (onLyricMark(x, y, l, f)) return startDrag(FaceDrag::LyricMark, kRepositioning);
    if (contains(l.modeButton, x, y)) {
        FaceCommand c = command(Kind::ModeThird);
        // A button 60 wide gives third 0 for offsets 0 to 19, 1 for 20 to 39 and 2 for 40 to 59.
        // The max avoids dividing by a zero width.
        c.third = (x - l.modeButton.left) * 3 / std::max(1, l.modeButton.width());
        return c;
    }
    if (contains(l.knob, x, y)) return startDrag(FaceDrag::Volume, kAdjustingVolume);
    if (contains(l.display, x, y)) return command(Kind::ToggleTime);
    return {};
}

FaceCommand FaceInput::move(int x, int y, const FaceLayout& l, const FaceFacts& f) {
    FaceCommand c;
    switch (drag_) {
        case FaceDrag::PlaylistThumb:
        case FaceDrag::TrackThumb: {
            const SliderPlace& s = drag_ == FaceDrag::PlaylistThumb ? l.playlist : l.track;
            // A pointer beyond the ruler is ignored, not clamped, so the thumb stays at the last
            // place accepted. An unchanged x gives no command either.
            if (x < s.x + kRulerInset || x > s.x + s.width - kRulerInset || x == dragX_) return c;
            dragX_ = x;
            c.kind = Kind::ThumbMoved;
            c.drag = drag_;
            c.x = x;
            c.cursor = FaceCursor::SizeHorizontal;
            return c;
        }
        case FaceDrag::Split:
            // In a window 800 wide, x may run from 30 to 770, and 200 gives the ratio 0.25. When
            // the width is under 60 no x passes, so the division never meets a zero width.
            if (x < kSplitMargin || x > l.width - kSplitMargin) return c;
            c.kind = Kind::SplitMoved;
            c.ratio = static_cast<double>(x) / l.width;
            return c;
        case FaceDrag::LyricMark:
            if (x < kMarkMargin || x > l.width - kMarkMargin) return c;
            c.kind = Kind::LyricMarkMoved;
            c.ratio = static_cast<double>(x) / l.width;
            return c;
        case FaceDrag::Volume:
            // No limits here: the pointer may leave the knob and still turn it.
            c.kind = Kind::VolumeAt;
            c.x = x;
            c.y = y;
            return c;
        case FaceDrag::None:
            break;
    }
    // Hovering: the sideways cursor over what drags sideways, paused or not.
    auto onThumb = [&](const SliderPlace& s, int thumbX) {
        return inStrip(s, y) && std::abs(x - thumbX) <= kThumbReach;
    };
    const bool sideways = onThumb(l.playlist, f.playlistThumbX) || onThumb(l.track, f.trackThumbX) ||
                          contains(l.split, x, y) || onLyricMark(x, y, l, f);
    // Set on each hover, so the arrow returns once the pointer leaves a thumb or line.
    c.cursor = sideways ? FaceCursor::SizeHorizontal : FaceCursor::Arrow;
    return c;
}

FaceCommand FaceInput::release() {
    const FaceDrag ended = drag_;
    drag_ = FaceDrag::None;
    FaceCommand c;
    c.drag = ended;
    // Has a meaning only for the thumbs; the other drags start with dragX_ at 0.
    c.x = dragX_;
    switch (ended) {
        case FaceDrag::PlaylistThumb:
        case FaceDrag::TrackThumb:
            c.kind = Kind::ThumbDropped;
            break;
        case FaceDrag::Volume:
            c.kind = Kind::VolumeReleased;
            break;
        case FaceDrag::Split:
        case FaceDrag::LyricMark:
        // The split and the now line need no closing command, as each move already gave their
        // place; drag still names what ended.
        case FaceDrag::None:
            break;
    }
    return c;
}

FaceCommand FaceInput::doubleClick(int x, int y, const FaceLayout& l) {
    if (contains(l.lyricBand, x, y)) return command(Kind::StageDisplay);
    // Elsewhere the second click of a double click does nothing.
    if (!contains(l.knob, x, y)) return {};
    FaceCommand c = command(Kind::ChooseVolumeDevice);
    // If the volume drag is still on, it ends here and the release that follows reports nothing.
    // The drag field tells the caller, who will get no VolumeReleased for it.
    if (drag_ == FaceDrag::Volume) {
        drag_ = FaceDrag::None;
        c.drag = FaceDrag::Volume;
    }
    return c;
}

}  // namespace karvo
