/*
 * Holds the face's geometry, its sliders and mode button and the state of the mouse gesture, and
 * draws from them; what the player is doing comes in as a FaceScene. layOut() sets the one
 * geometry that painting and hit-testing share, so it has to run before the first paint(): until
 * then width and height are 0. Gestures feed back into the drawing, as press() marks a slider
 * dragged and its thumb is then redrawn at the pointer until dropThumb() ends the drag.
 */
#include "controls/face_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "controls/main_face.h"
#include "controls/window_book.h"
#include "database/current_disc.h"

namespace karvo {
namespace {

// The mode button's pictures by state, and the state it starts in (normal order).
constexpr int kModeStates = 3;
// States count from 1, so 2 is the second name below, NORMAL.
constexpr int kModeStartState = 2;
std::array<std::string, ModeButton::kMaxStates> modeNames() { return {"PROGRAM", "NORMAL", "SHUFFLE"}; }

// Where the sliders stand until the first layout.
constexpr int kSliderStartY = 49, kSliderStartWidth = 100;

// The fallback is static so that the returned reference outlives the call; callers need no null
// test.
const CurrentDisc& discOf(const FaceScene& scene) {
    static const CurrentDisc kNoDisc;
    return scene.disc ? *scene.disc : kNoDisc;
}

// Turns a place in the order into a track number: with order {5, 2, 9} and index 1 it gives 2. The
// index must lie inside the order, as the span does not check it.
std::optional<int> currentTrack(const FaceScene& scene) {
    if (!scene.currentIndex) return std::nullopt;
    return scene.order[*scene.currentIndex];
}

}  // namespace

FaceModel::FaceModel()
    : playlist_(0, kSliderStartY, kSliderStartWidth),
      track_(kSliderStartWidth, kSliderStartY, kSliderStartWidth),
      mode_(kModeStates, kModeStartState, modeNames(), 0, 3, FaceLayout::kModeWidth, FaceLayout::kModeHeight) {}

// The sliders and the button draw from places of their own, so each new layout has to be handed on
// to them. At width 400 and split 0.75 the playlist slider takes x 0 to 300 and the track slider
// the remaining 100.
void FaceModel::layOut(int width, int height, double sliderSplit) {
    layout_ = FaceLayout::forClient(width, height, sliderSplit);
    playlist_.resize(layout_.playlist.x, layout_.playlist.baseline, layout_.playlist.width);
    track_.resize(layout_.track.x, layout_.track.baseline, layout_.track.width);
    mode_.Place(layout_.modeButton.left, layout_.modeButton.top);
}

// ---- drawing ----

void FaceModel::paint(Surface& s, const FaceScene& scene) {
    const int w = layout_.width, h = layout_.height;
    // The fill comes first because it covers the whole client, the lyric band included, which
    // nothing below draws again.
    s.fillRect(Rect{0, 0, w, h}, colors::kLightGrey);
    face::paintFrame(s, w, h);
    face::drawVolumeKnob(s, w, h, scene.volume, input_.drag() == FaceDrag::Volume, false);
    const CurrentDisc& disc = discOf(scene);
    playlist_.drawRuler(s, disc, scene.discLoaded, scene.order, true, scene.rulerInk);
    track_.drawRuler(s, disc, scene.discLoaded, currentTrack(scene), true, scene.rulerInk);
    // Thumbs go on after both rulers, since drawing a ruler with erase wipes the strip they stand
    // in.
    drawThumbs(s, scene);
    mode_.draw(s);
    // The display comes back at once rather than at the next change of the time.
    if (!scene.restingTime.empty()) face::drawTime(s, scene.restingTime, false);
}

void FaceModel::drawThumbs(Surface& s, const FaceScene& scene) {
    if (!scene.discLoaded || !scene.currentIndex) return;
    const CurrentDisc& disc = discOf(scene);
    // Without this mark the slider would take its thumb as still on screen and skip drawing it at
    // an unchanged pixel.
    playlist_.markStripErased();
    playlist_.showPosition(s, scene.order, *scene.currentIndex, disc, scene.position, thumbX(playlist_));
    track_.markStripErased();
    track_.showPosition(s, currentTrack(scene), disc, scene.position, thumbX(track_));
}

Rect FaceModel::showMode(Surface& s, int state) {
    mode_.setState(state, s);
    return mode_.rect();
}

Rect FaceModel::showTime(Surface& s, std::string_view text, bool clearFirst) {
    face::drawTime(s, text, clearFirst);
    return layout_.display;
}

Rect FaceModel::clearStatus(Surface& s) {
    face::clearDisplay(s, face::kDisplayLeft);
    return layout_.display;
}

Rect FaceModel::showStatusWord(Surface& s, std::string_view text, int x) {
    face::drawStatusWord(s, text, x);
    return layout_.display;
}

// The caller gives just the blink phase; whether the knob is being dragged comes from the gesture
// state, and the phase shows only then.
Rect FaceModel::showKnob(Surface& s, uint32_t volume, bool blinkPhase) {
    face::drawVolumeKnob(s, layout_.width, layout_.height, volume, input_.drag() == FaceDrag::Volume, blinkPhase);
    return layout_.knobArea;
}

Rect FaceModel::eraseLyrics(Surface& s, int bottomInset) {
    // The lower bound keeps the rectangle from turning inside out: height 200 and inset 39 give y
    // 79 to 161, but height 100 would give 61, so the bottom stays at 79 and the band is empty.
    const Rect band{0, kLyricBandTop, layout_.width, std::max(kLyricBandTop, layout_.height - bottomInset)};
    // Erased only: the idle round copies the band again once the song plays,
    // so a stopped player or a track without lyrics shows none.
    s.fillRect(band, colors::kLightGrey);
    return band;
}

// `order` shapes the ruler alone; thumbs redrawn after an erase take their place from scene.order.
// Without an erase they are left as they are.
Rect FaceModel::drawPlaylistRuler(Surface& s, const FaceScene& scene, std::span<const int> order, bool erase) {
    playlist_.drawRuler(s, discOf(scene), scene.discLoaded, order, erase, scene.rulerInk);
    if (!erase) return layout_.playlist.ruler();
    // Both thumbs are drawn again, the track slider's too.
    drawThumbs(s, scene);
    return layout_.sliders();
}

Rect FaceModel::drawTrackRuler(Surface& s, const FaceScene& scene, std::optional<int> track) {
    const CurrentDisc& disc = discOf(scene);
    track_.drawRuler(s, disc, scene.discLoaded, track, true, scene.rulerInk);
    // The thumb is placed within `track`, the one the ruler was drawn for, and needs a current
    // index as well.
    if (track && scene.currentIndex) track_.showPosition(s, track, disc, scene.position, thumbX(track_));
    return layout_.track.ruler();
}

Rect FaceModel::showPlaylistPosition(Surface& s, const FaceScene& scene, std::span<const int> order, int currentIndex,
                                     DiscPosition position) {
    // Called with every tick: most stand on the same pixel.
    if (!playlist_.showPosition(s, order, currentIndex, discOf(scene), position, input_.dragX())) return {};
    return layout_.playlist.strip();
}

Rect FaceModel::showTrackPosition(Surface& s, std::optional<int> track, const CurrentDisc& disc,
                                  DiscPosition position) {
    // The result is ignored, so the strip is returned even when the thumb has not moved.
    track_.showPosition(s, track, disc, position, 0);
    return layout_.track.strip();
}

// Only the picture follows the pointer; scene.position is passed unchanged, and the new place for
// play comes from dropThumb(). Without a disc or a current track nothing is drawn, though the
// strip is still returned.
Rect FaceModel::followThumb(Surface& s, const FaceScene& scene, const FaceCommand& moved) {
    const bool playlist = moved.drag == FaceDrag::PlaylistThumb;
    if (scene.discLoaded && scene.currentIndex) {
        if (playlist)
            playlist_.showPosition(s, scene.order, *scene.currentIndex, discOf(scene), scene.position, moved.x);
        else
            track_.showPosition(s, currentTrack(scene), discOf(scene), scene.position, moved.x);
    }
    return (playlist ? layout_.playlist : layout_.track).strip();
}

// ---- the mouse ----

FaceFacts FaceModel::facts(const FaceScene& scene) const {
    FaceFacts f;
    f.paused = scene.paused;
    f.songTimed = scene.songTimed;
    f.secondaryWindowOpen = scene.secondaryWindowOpen;
    // The mark is a share of the width: 0.5 of 401 is 200.5, which rounds to 201.
    f.lyricMarkX = static_cast<int>(std::lround(scene.lyricMark * layout_.width));
    f.playlistThumbX = playlist_.thumbX();
    f.trackThumbX = track_.thumbX();
    return f;
}

// Any value but PlaylistThumb gives the track slider, so a caller has to be sure that the drag is
// a thumb's.
Slider& FaceModel::slider(FaceDrag thumb) {
    if (thumb == FaceDrag::PlaylistThumb) return playlist_;
    return track_;
}

FaceCommand FaceModel::press(int x, int y, const FaceScene& scene) {
    const FaceCommand c = input_.press(x, y, layout_, facts(scene));
    // From here thumbX() reads the pointer for this slider. release() does not clear the flag, so
    // a ThumbDropped command must go to dropThumb().
    if (c.kind == FaceCommand::Kind::DragStarted &&
        (c.drag == FaceDrag::PlaylistThumb || c.drag == FaceDrag::TrackThumb))
        slider(c.drag).setDragging(true);
    return c;
}

FaceCommand FaceModel::move(int x, int y, const FaceScene& scene) { return input_.move(x, y, layout_, facts(scene)); }

DiscPosition FaceModel::dropThumb(const FaceCommand& dropped, const FaceScene& scene) {
    slider(dropped.drag).setDragging(false);
    const CurrentDisc& disc = discOf(scene);
    // A drop on the first slider is worked out over the whole order, one on the second within the
    // current track, with track 0 standing for none.
    if (dropped.drag == FaceDrag::PlaylistThumb)
        return playlistDropPosition(disc, scene.order.data(), static_cast<int>(scene.order.size()), dropped.x,
                                    layout_.playlist.x, layout_.playlist.width);
    return trackDropPosition(disc, currentTrack(scene).value_or(0), dropped.x, layout_.track.x, layout_.track.width);
}

uint32_t FaceModel::volumeAt(const FaceCommand& at) const {
    const uint32_t v = volumeAtPointer(at.x, at.y, layout_.knobCentreX, layout_.knobCentreY);
    // The level goes into both 16-bit halves, so 0x8000 becomes 0x80008000. This holds only while
    // v fits in 16 bits.
    return v | v << 16;
}

// The size stays and only the border moves, which shifts both sliders. The ratio itself is not
// kept here, so the next layOut() must be given it again.
Rect FaceModel::moveSplit(const FaceCommand& moved) {
    layOut(layout_.width, layout_.height, moved.ratio);
    return layout_.sliders();
}

}  // namespace karvo
