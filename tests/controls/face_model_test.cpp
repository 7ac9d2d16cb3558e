/*
 * Drives FaceModel with made-up scenes and a recording surface, and checks what it draws, which
 * area it reports as changed and where a drag leads. A scene says what is playing; the model holds
 * the layout, the thumb places and the drag in progress. Layout comes first, because areas and hit
 * tests depend on it, and a thumb has to be drawn before it can be grabbed. A thumb drag then runs
 * through press, move, followThumb and release, and dropThumb turns the released place into a disc
 * position.
 */
#include "controls/face_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/current_disc.h"
#include "support/recording_surface.h"

namespace karvo {
namespace {

using Kind = FaceCommand::Kind;

// Differs from black, so that ticks drawn in the scene's ink can be told from the black that the
// full paint table expects without a loaded disc.
constexpr Color kInk{150, 0, 200};

// Three tracks of 20, 15 and 30 s played in disc order.
struct Player {
    CurrentDisc disc;
    std::vector<int> order{1, 2, 3};

    Player() {
        const int seconds[] = {20, 15, 30};
        disc.trackCount = 3;
        for (int t = 1; t <= 3; ++t) {
            disc.track(t).length = seconds[t - 1];
            // Adds up to 20 + 15 + 30 = 65 s, the span of the playlist ruler.
            disc.playLength += seconds[t - 1];
        }
    }
    // Track `track` (1-based, its node's place is track - 1) at `seconds`.
    FaceScene at(int track, int seconds) const {
        FaceScene s;
        // The scene points at this player's disc and does not own it, so the Player must outlive
        // the scenes it hands out.
        s.disc = &disc;
        s.discLoaded = true;
        s.order = order;
        s.currentIndex = track - 1;
        s.position = makePosition(track, 0, seconds, 0);
        s.rulerInk = kInk;
        return s;
    }
};

// The 560 x 200 face of the window tests, split at 0.75: the playlist
// slider 0..420 (ruler 10..410, 65 s), the track slider 420..560 (ruler
// 430..550).
FaceModel laidOut() {
    FaceModel m;
    m.layOut(560, 200, 0.75);
    return m;
}

// Right and bottom are excluded: a point at x 420 is outside an area that ends at 420.
bool inside(const Rect& area, int x, int y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// Edges may coincide here, since a right or bottom edge is itself the first column or row not
// covered.
bool inside(const Rect& area, const Rect& r) {
    return r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom;
}

// What lies outside `area` of all that `s` recorded: a redraw that is not
// all shown again. Texts count by their clip, or their anchor without one.
std::vector<std::string> outside(const test::RecordingSurface& s, const Rect& area) {
    std::vector<std::string> out;
    for (const auto& b : s.bitmaps)
        if (!inside(area, Rect{b.dx, b.dy, b.dx + b.w, b.dy + b.h}))
            out.push_back(b.name + " at " + std::to_string(b.dx) + "," + std::to_string(b.dy));
    for (const Rect& f : s.fills)
        if (!inside(area, f)) out.push_back("fill from " + std::to_string(f.left) + "," + std::to_string(f.top));
    // Lines end short of their end point; a pen of 2 reaches one pixel up and left.
    for (const auto& l : s.lines)
        if (!inside(area, std::min(l.x0, l.x1) - 1, std::min(l.y0, l.y1) - 1) ||
            !inside(area, std::max(l.x0, l.x1) - (l.x0 != l.x1), std::max(l.y0, l.y1) - (l.y0 != l.y1)))
            out.push_back("line " + std::to_string(l.x0) + "," + std::to_string(l.y0) + " to " + std::to_string(l.x1) +
                          "," + std::to_string(l.y1));
    for (const auto& t : s.texts)
        if (t.style.clip ? !inside(area, *t.style.clip) : !inside(area, t.x, t.y)) out.push_back("text " + t.text);
    return out;
}

// Every request the player makes draws only inside the area it hands back
// to be shown, and names the area the window shows it in.
TEST(FaceModel, EachRequestDrawsInsideTheAreaItReturns) {
    const Player p;
    const FaceScene playing = p.at(1, 10);
    const struct Case {
        const char* what;
        std::function<Rect(FaceModel&, Surface&)> draw;
        // Position requests cover just the strip, y 37 to 51, while ruler requests reach down to
        // 76 to take in the ticks. Erasing the playlist ruler widens the area to 560, over the
        // track slider as well.
        Rect area;
    } cases[] = {
        {"time", [](FaceModel& m, Surface& s) { return m.showTime(s, "12:34", true); }, {4, 3, 104, 28}},
        {"clear status", [](FaceModel& m, Surface& s) { return m.clearStatus(s); }, {4, 3, 104, 28}},
        {"status word", [](FaceModel& m, Surface& s) { return m.showStatusWord(s, "PLAYING", 30); }, {4, 3, 104, 28}},
        {"knob", [](FaceModel& m, Surface& s) { return m.showKnob(s, 0x80008000u, true); }, {524, 164, 560, 200}},
        {"mode", [](FaceModel& m, Surface& s) { return m.showMode(s, 3); }, {451, 3, 515, 27}},
        {"lyrics erased", [](FaceModel& m, Surface& s) { return m.eraseLyrics(s, 39); }, {0, 79, 560, 161}},
        {"playlist ruler",
         [&](FaceModel& m, Surface& s) { return m.drawPlaylistRuler(s, playing, p.order, false); },
         {0, 37, 420, 76}},
        {"playlist ruler erased: both thumbs again",
         [&](FaceModel& m, Surface& s) { return m.drawPlaylistRuler(s, playing, p.order, true); },
         {0, 37, 560, 76}},
        {"track ruler", [&](FaceModel& m, Surface& s) { return m.drawTrackRuler(s, playing, 1); }, {420, 37, 560, 76}},
        {"playlist position",
         [&](FaceModel& m, Surface& s) { return m.showPlaylistPosition(s, playing, p.order, 1, playing.position); },
         {0, 37, 420, 51}},
        {"track position",
         [&](FaceModel& m, Surface& s) { return m.showTrackPosition(s, 1, p.disc, playing.position); },
         {420, 37, 560, 51}},
        {"thumb followed",
         [&](FaceModel& m, Surface& s) {
             // Built by hand instead of by a press and a move, so the case tests the drawing
             // without a drag under way.
             FaceCommand c;
             c.kind = Kind::ThumbMoved;
             c.drag = FaceDrag::TrackThumb;
             c.x = 540;
             return m.followThumb(s, playing, c);
         },
         {420, 37, 560, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each case, because what it remembers as already drawn could make a
        // later request draw nothing.
        FaceModel m = laidOut();
        test::RecordingSurface s;
        const Rect got = c.draw(m, s);
        EXPECT_EQ(got, c.area);
        // Without this check, a request that draws nothing would pass the next one trivially.
        EXPECT_FALSE(s.bitmaps.empty() && s.fills.empty() && s.lines.empty()) << "it drew something";
        // Compared with an empty list, not just tested for being empty, so that a failure prints
        // what was drawn outside.
        EXPECT_EQ(outside(s, got), std::vector<std::string>{});
    }
}

TEST(FaceModelTest, APlaylistThumbThatStandsStillIsNotDrawnAgain) {
    const Player p;
    FaceModel m = laidOut();
    test::RecordingSurface s;
    // The first call has to draw and return a real area; otherwise the empty result below would
    // prove nothing about standing still.
    ASSERT_NE(m.showPlaylistPosition(s, p.at(1, 10), p.order, 1, p.at(1, 10).position), Rect{});
    // A second surface, so that what the first call drew does not count.
    test::RecordingSurface again;
    EXPECT_EQ(m.showPlaylistPosition(again, p.at(1, 10), p.order, 1, p.at(1, 10).position), Rect{});
    EXPECT_TRUE(again.bitmaps.empty() && again.fills.empty() && again.lines.empty());
}

int count(const test::RecordingSurface& s, std::string_view bitmap) {
    int n = 0;
    for (const auto& b : s.bitmaps) n += b.name == bitmap;
    return n;
}

// A full paint: the thumbs only with a current node of a loaded disc, the
// time only when no status word runs.
TEST(FaceModel, FullPaintTable) {
    const Player p;
    const struct Case {
        const char* what;
        // A function, so that a case can start from a player's scene and change single fields.
        std::function<FaceScene()> scene;
        int thumbs;
        bool time;
        // Black also stands for no such tick at all, as in the cases without a loaded disc.
        Color tickInk;  // the first labelled tick of the playlist ruler
    } cases[] = {
        {"no player yet", [] { return FaceScene{}; }, 0, false, colors::kBlack},
        {"a disc without a current node",
         [&] {
             FaceScene s = p.at(1, 0);
             s.currentIndex.reset();
             return s;
         },
         0, false, kInk},
        {"playing, a status word running", [&] { return p.at(2, 5); }, 2, false, kInk},
        {"playing, the time shown",
         [&] {
             FaceScene s = p.at(2, 5);
             s.restingTime = "0:05";
             return s;
         },
         2, true, kInk},
        {"a disc not loaded: only the baselines",
         [&] {
             FaceScene s = p.at(2, 5);
             s.discLoaded = false;
             return s;
         },
         0, false, colors::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaceModel m = laidOut();
        test::RecordingSurface s;
        m.paint(s, c.scene());
        // Checking the first fill matters: an erase that came later would wipe out parts already
        // painted.
        EXPECT_EQ(s.fills.front(), (Rect{0, 0, 560, 200})) << "the face is erased first";
        EXPECT_EQ(count(s, "THUMB"), c.thumbs);
        EXPECT_EQ(count(s, "TIME_FONT") > 0, c.time);
        EXPECT_EQ(count(s, "VOL_KNOB"), 1);
        EXPECT_EQ(count(s, "NORMAL"), 1) << "the mode button starts in normal order";
        Color ink = colors::kBlack;
        // Labelled ticks are recognised by starting on row 52, just under the baseline at 51, with
        // a pen of 2. If none is found, ink stays black.
        for (const auto& l : s.lines)
            if (l.y0 == 52 && l.width == 2) {
                ink = l.color;
                break;
            }
        EXPECT_EQ(ink, c.tickInk);
    }
}

struct Point {
    int x, y;
};

// Drags through the model: the thumbs are hit where they were last drawn,
// a dragged thumb is drawn at the pointer also by a full paint, and a drop
// gives where play resumes.
TEST(FaceModel, ThumbDragsTable) {
    const Player p;
    const struct Case {
        const char* what;
        int track, seconds;  // where play is
        FaceDrag thumb;
        // The ruler's ends are valid places too. On the track ruler, 490 is (490 - 430) / 120 =
        // half of 20 s. On the playlist ruler, 330 is (330 - 10) / 400 * 65 = 52 s, which less the
        // 20 s and 15 s of the first two tracks leaves 17 s into the third.
        int to;              // where the thumb is let go
        // The end of the track ruler stays on the same track at its full length, 0:20, and does
        // not roll over to the next track. Numbers are not padded, hence "0:0".
        const char* resume;  // track minutes:seconds
    } cases[] = {
        {"track thumb to the middle of 20 s", 1, 0, FaceDrag::TrackThumb, 490, "1 0:10"},
        {"track thumb to the ruler's end", 1, 4, FaceDrag::TrackThumb, 550, "1 0:20"},
        {"playlist thumb into the third track", 1, 0, FaceDrag::PlaylistThumb, 330, "3 0:17"},
        {"playlist thumb back to the start", 2, 10, FaceDrag::PlaylistThumb, 10, "1 0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaceModel m = laidOut();
        const FaceScene scene = p.at(c.track, c.seconds);
        test::RecordingSurface s;
        m.paint(s, scene);  // the thumbs at the play position
        const bool playlist = c.thumb == FaceDrag::PlaylistThumb;
        // The cast gives both branches the common base type. The reference reads the model's
        // current state, so dragging() below changes with the press and the drop.
        const Slider& slider = playlist ? static_cast<const Slider&>(m.playlistSlider()) : m.trackSlider();
        const int from = slider.thumbX();

        // Row 45 lies in the strip, 37 to 51, where thumbs are grabbed.
        const FaceCommand pressed = m.press(from, 45, scene);
        ASSERT_EQ(pressed.kind, Kind::DragStarted);
        EXPECT_EQ(pressed.drag, c.thumb);
        EXPECT_TRUE(slider.dragging());
        const FaceCommand moved = m.move(c.to, 45, scene);
        ASSERT_EQ(moved.kind, Kind::ThumbMoved);
        s.clear();
        m.followThumb(s, scene, moved);
        // Drops what followThumb drew, so that the thumb found below comes from the full paint.
        s.clear();
        m.paint(s, scene);
        bool atPointer = false;
        // The thumb bitmap starts 4 pixels left of the place it marks. The scene still holds the
        // old play position, so a thumb at the pointer can only come from the drag.
        for (const auto& b : s.bitmaps) atPointer |= b.name == "THUMB" && b.dx == c.to - 4;
        EXPECT_TRUE(atPointer) << "a full paint draws the dragged thumb at the pointer";

        const FaceCommand dropped = m.release();
        ASSERT_EQ(dropped.kind, Kind::ThumbDropped);
        // Takes the command from the release, because that holds the place where the thumb was let
        // go; the scene supplies the order and lengths that turn it into a time. The slider must
        // have left its dragging state afterwards.
        const DiscPosition at = m.dropThumb(dropped, scene);
        EXPECT_FALSE(slider.dragging());
        EXPECT_EQ(std::to_string(at.track()) + " " + std::to_string(at.minutes()) + ":" + std::to_string(at.seconds()),
                  c.resume);
    }
}

TEST(FaceModel, KnobTurnsBothChannelsAndBlinksOnlyWhileDragged) {
    FaceModel m = laidOut();
    // An empty scene is enough: the knob works without a disc.
    const FaceScene scene;
    auto pointerColour = [&](bool blinkPhase) {
        test::RecordingSurface s;
        m.showKnob(s, 0, blinkPhase);
        // The pointer is the first line the knob draws. at() throws if there is none, where an
        // index would read past the end.
        return s.lines.at(0).color;
    };
    const Color bright{0, 255, 0}, dark{0, 122, 0};
    EXPECT_EQ(pointerColour(true), bright) << "not dragged";
    ASSERT_EQ(m.press(538, 178, scene).kind, Kind::DragStarted);
    // The phase counts only during a drag: true then gives the dark colour, false the bright one.
    EXPECT_EQ(pointerColour(true), dark);
    EXPECT_EQ(pointerColour(false), bright);
    // Row 166 is above the knob, which starts at 170, so a drag goes on outside the rectangle
    // where it began.
    const FaceCommand up = m.move(538, 166, scene);
    ASSERT_EQ(up.kind, Kind::VolumeAt);
    // Multiplying by 65537, which is 0x10001, copies a 16-bit level into both halves: 32768
    // becomes 0x80008000. The unsigned operands keep the product in range.
    EXPECT_EQ(m.volumeAt(up), 32768u * 65537u) << "straight up: half, on both channels";
    EXPECT_EQ(m.release().kind, Kind::VolumeReleased);
    EXPECT_EQ(pointerColour(true), bright);
}

TEST(FaceModel, SplitAndSizeLayTheSlidersOut) {
    FaceModel m = laidOut();
    const FaceScene scene;
    // Row 55 is below the strip, where the border between the sliders is grabbed and not a thumb.
    ASSERT_EQ(m.press(420, 55, scene).kind, Kind::DragStarted);
    const FaceCommand moved = m.move(280, 55, scene);
    ASSERT_EQ(moved.kind, Kind::SplitMoved);
    EXPECT_EQ(m.moveSplit(moved), (Rect{0, 37, 560, 76})) << "both sliders are painted again";
    // The move to 280 of 560 sets a ratio of 0.5, and moveSplit has already laid both sliders out
    // anew: one ends where the other begins.
    EXPECT_EQ(m.playlistSlider().width(), 280);
    EXPECT_EQ(m.trackSlider().x(), 280);
    // Ends the split drag before the face is laid out at another size.
    m.release();

    m.layOut(300, 150, 0.5);
    EXPECT_EQ(m.trackSlider().x(), 150);
    // The button keeps its distance from the right edge: 560 - 451 and 300 - 191 are both 109.
    EXPECT_EQ(m.modeButton().rect(), (Rect{191, 3, 255, 27}));
    test::RecordingSurface s;
    // The second argument is the space kept free below the band. Here 150 - 100 = 50 lies above
    // the band's top at 79, so the bottom is held at 79 and the area is empty; at height 200 with
    // 39 kept free it is 161.
    EXPECT_EQ(m.eraseLyrics(s, 100), (Rect{0, 79, 300, 79})) << "a band with no room erases nothing";
}

}  // namespace
}  // namespace karvo
