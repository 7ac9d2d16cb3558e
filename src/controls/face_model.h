#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cd/disc_position.h"
#include "controls/buttons.h"
#include "controls/face_input.h"
#include "controls/face_layout.h"
#include "controls/slider.h"
#include "platform/surface.h"

namespace karvo {

struct CurrentDisc;

// What the face shows of the player and what its gestures depend on, read
// afresh for every step. The default stands for a window without a player.
struct FaceScene {
    const CurrentDisc* disc = nullptr;  // none: an empty disc
    bool discLoaded = false;
    std::span<const int> order;        // the play order's tracks from its head
    std::optional<int> currentIndex;   // the current node's place in `order`; none without one
    DiscPosition position;             // where play is
    Color rulerInk = colors::kBlack;   // the rulers' labels and labelled ticks (ScrollBarColor)
    uint32_t volume = 0;               // both channels, as cdGetVolume gives them
    std::string_view restingTime;      // the time a full paint shows; empty while a status word runs
    bool paused = false;               // paused or cued: the sliders ignore presses
    bool secondaryWindowOpen = false;  // an editing window owns the play order
    bool songTimed = false;            // the band has a now line to drag
    double lyricMark = 0.5;            // the now line's place in the width
};

// The main window's face without Qt: where its parts are (FaceLayout), the
// two sliders and the mode button, what is drawn for each of the player's
// requests and what the mouse does over them (FaceInput). The window
// forwards its sizes, paint requests and mouse events here. Each drawing
// call draws over the face as last painted and returns the area to show
// again. The lyric band is not drawn here: the sing-along display paints
// it at layout().lyricBand. Client pixels. GUI thread only.
class FaceModel {
public:
    FaceModel();

    // A new client size, or a new split (the playlist slider's share of the width).
    void layOut(int width, int height, double sliderSplit);
    const FaceLayout& layout() const { return layout_; }
    const PlaylistSlider& playlistSlider() const { return playlist_; }
    const TrackSlider& trackSlider() const { return track_; }
    const ModeButton& modeButton() const { return mode_; }

    // The whole face but the lyric band, as a paint after an erase draws it.
    void paint(Surface& s, const FaceScene& scene);
    // `state` is the mode button's 1-based state.
    Rect showMode(Surface& s, int state);
    Rect showTime(Surface& s, std::string_view text, bool clearFirst);
    Rect clearStatus(Surface& s);
    Rect showStatusWord(Surface& s, std::string_view text, int x);
    Rect showKnob(Surface& s, uint32_t volume, bool blinkPhase);
    // Erases the band from its top to `bottomInset` above the bottom; the
    // band's next copy fills it again.
    Rect eraseLyrics(Surface& s, int bottomInset);
    Rect drawPlaylistRuler(Surface& s, const FaceScene& scene, std::span<const int> order, bool erase);
    Rect drawTrackRuler(Surface& s, const FaceScene& scene, std::optional<int> track);
    // An empty area when the thumb stands where it was drawn.
    Rect showPlaylistPosition(Surface& s, const FaceScene& scene, std::span<const int> order, int currentIndex,
                              DiscPosition position);
    // The idle work's step: the track thumb at `position`, with a drag x of 0.
    Rect showTrackPosition(Surface& s, std::optional<int> track, const CurrentDisc& disc, DiscPosition position);
    // A ThumbMoved command: the dragged thumb where the pointer is.
    Rect followThumb(Surface& s, const FaceScene& scene, const FaceCommand& moved);

    // The left button's gestures, hit-tested against the thumbs as drawn.
    // A press that takes a thumb marks its slider dragged until dropThumb().
    FaceCommand press(int x, int y, const FaceScene& scene);
    FaceCommand move(int x, int y, const FaceScene& scene);
    FaceCommand release() { return input_.release(); }
    FaceCommand doubleClick(int x, int y) { return input_.doubleClick(x, y, layout_); }
    // A ThumbDropped command: ends the slider's drag and gives where play
    // resumes; track 0 when nowhere.
    DiscPosition dropThumb(const FaceCommand& dropped, const FaceScene& scene);
    // A VolumeAt command: the volume for both channels.
    uint32_t volumeAt(const FaceCommand& at) const;
    // A SplitMoved command: the sliders laid out at the new split; the area
    // to paint again in full.
    Rect moveSplit(const FaceCommand& moved);

private:
    Slider& slider(FaceDrag thumb);
    int thumbX(const Slider& s) const { return s.dragging() ? input_.dragX() : s.thumbX(); }
    // Both strips were erased: their thumbs are drawn again where they are.
    void drawThumbs(Surface& s, const FaceScene& scene);
    FaceFacts facts(const FaceScene& scene) const;

    FaceLayout layout_;
    FaceInput input_;
    PlaylistSlider playlist_;
    TrackSlider track_;
    ModeButton mode_;
};

}  // namespace karvo
