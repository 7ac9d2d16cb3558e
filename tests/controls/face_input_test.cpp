/*
 * Feeds pointer events to FaceInput and checks the FaceCommand that comes back, without a window
 * or any drawing. The caller passes the layout, and for presses and moves also the facts such as
 * thumb places and pause state. FaceInput keeps the drag in progress between calls, so a press,
 * its moves and the release must go to the same object in that order. Commands are turned into
 * short strings, which lets a whole gesture compare as one list. The last test checks the layout's
 * rectangles themselves.
 */
#include "controls/face_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

// A 560 x 200 face split at 0.75: the playlist slider 0..420, the track
// slider 420..560, both with their baseline at y 51; thumbs at 100 and 470.
FaceLayout layout() { return FaceLayout::forClient(560, 200, 0.75); }

// The places fit layout(): 280 is the middle of the 560 wide face. They stay fixed while a test
// drags, because nothing here moves the drawn thumbs along.
FaceFacts facts() {
    FaceFacts f;
    f.playlistThumbX = 100;
    f.trackThumbX = 470;
    f.lyricMarkX = 280;
    f.songTimed = true;
    return f;
}

// Prints the kind and the fields that go with it; "-" stands for a command that asks for nothing.
std::string text(const FaceCommand& c) {
    using Kind = FaceCommand::Kind;
    auto drag = [](FaceDrag d) -> std::string {
        switch (d) {
            case FaceDrag::None:
                return "none";
            case FaceDrag::PlaylistThumb:
                return "playlist";
            case FaceDrag::TrackThumb:
                return "track";
            case FaceDrag::Split:
                return "split";
            case FaceDrag::LyricMark:
                return "mark";
            case FaceDrag::Volume:
                return "volume";
        }
        // Reached by a value that is no enumerator. The switch has no default, so a compiler can
        // warn when a new enumerator is left out.
        return "?";
    };
    switch (c.kind) {
        case Kind::None:
            return "-";
        case Kind::nextBelow:
            return "next";
        case Kind::Previous:
            return "previous";
        case Kind::SeekForward:
            return "seek +";
        case Kind::SeekBack:
            return "seek -";
        case Kind::ModeThird:
            // The third counts from 0. The mode button spans x 451 to 515, so 452 falls in third 0
            // and 510, 59 of its 64 pixels in, falls in third 2.
            return "mode " + std::to_string(c.third);
        case Kind::ToggleTime:
            return "time";
        case Kind::DragStarted:
            return "drag " + drag(c.drag) + " " + std::string(c.status);
        case Kind::ThumbMoved:
            return "thumb " + std::to_string(c.x);
        case Kind::SplitMoved:
            // The cast cuts the percentage to a whole number; a split at 280 of 560 gives 50.
            return "split " + std::to_string(static_cast<int>(c.ratio * 100));
        case Kind::LyricMarkMoved:
            return "mark " + std::to_string(static_cast<int>(c.ratio * 100));
        case Kind::VolumeAt:
            return "volume " + std::to_string(c.x) + "," + std::to_string(c.y);
        case Kind::ThumbDropped:
            return "drop " + drag(c.drag) + " " + std::to_string(c.x);
        case Kind::VolumeReleased:
            return "volume released";
        case Kind::ChooseVolumeDevice:
            // The drag field tells whether the double click cut short a volume drag.
            return "choose device" + std::string(c.drag == FaceDrag::Volume ? " after drag" : "");
        case Kind::StageDisplay:
            return "stage";
    }
    return "?";
}

struct Point {
    int x, y;
};

// A press, moves with the button held, and the release: what each step asks for.
TEST(FaceInput, PressMoveReleaseTable) {
    const struct Case {
        const char* name;
        Point press;
        // A move off the ruler, or to the place the thumb already has, yields "-", and the drop
        // reports the last accepted place: after 555 and 549 the track thumb drops at 549. Split
        // and mark moves too near an edge are refused as well: 20 of 560 is a ratio of about 0.04.
        std::vector<Point> moves;
        // Needs moves.size() + 2 entries.
        std::vector<std::string> commands;  // press, each move, release
        bool paused = false;
        bool secondaryWindowOpen = false;
    } cases[] = {
        {"right of the playlist thumb", {300, 45}, {}, {"next", "-"}},
        {"left of it, inside the ruler", {12, 45}, {}, {"previous", "-"}},
        {"left of it, outside the ruler", {10, 45}, {}, {"-", "-"}},
        {"right of the track thumb", {520, 45}, {}, {"seek +", "-"}},
        {"left of the track thumb", {450, 45}, {}, {"seek -", "-"}},
        {"the strip's baseline still counts", {300, 51}, {}, {"next", "-"}},
        {"below the strip is the split only near the border", {300, 52}, {}, {"-", "-"}},
        {"playlist thumb dragged and dropped",
         {102, 40},
         {{150, 40}, {150, 40}, {5, 40}, {200, 40}},
         {"drag playlist REPOSITIONING", "thumb 150", "-", "-", "thumb 200", "drop playlist 200"}},
        {"track thumb dragged past the ruler's end",
         {470, 45},
         {{555, 45}, {549, 45}},
         {"drag track REPOSITIONING", "-", "thumb 549", "drop track 549"}},
        {"split dragged", {425, 58}, {{280, 58}, {20, 58}}, {"drag split REPOSITIONING", "split 50", "-", "-"}},
        {"now line dragged", {281, 100}, {{140, 100}, {555, 100}}, {"drag mark REPOSITIONING", "mark 25", "-", "-"}},
        {"volume knob", {540, 180}, {{530, 170}}, {"drag volume ADJUSTING VOLUME", "volume 530,170", "volume released"}},
        {"mode button thirds", {452, 10}, {}, {"mode 0", "-"}},
        {"mode button right third", {510, 10}, {}, {"mode 2", "-"}},
        {"time display", {50, 15}, {}, {"time", "-"}},
        {"nothing there", {300, 150}, {}, {"-", "-"}},
        {"paused: the sliders ignore presses", {300, 45}, {}, {"-", "-"}, true},
        {"paused: the thumbs too", {102, 40}, {{150, 40}}, {"-", "-", "-"}, true},
        {"paused: the time display still toggles", {50, 15}, {}, {"time", "-"}, true},
        {"an editor open: the playlist slider is inert", {300, 45}, {}, {"-", "-"}, false, true},
        {"an editor open: the track slider is not", {520, 45}, {}, {"seek +", "-"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceFacts f = facts();
        f.paused = c.paused;
        f.secondaryWindowOpen = c.secondaryWindowOpen;
        // A new object for each case, so no drag carries over from the one before.
        FaceInput input;
        std::vector<std::string> got{text(input.press(c.press.x, c.press.y, layout(), f))};
        // The two moves to x 150 pass the same arguments, yet the second must yield "-", so
        // FaceInput has to remember the last place itself.
        for (const Point& m : c.moves) got.push_back(text(input.move(m.x, m.y, layout(), f)));
        got.push_back(text(input.release()));
        EXPECT_EQ(got, c.commands);
        EXPECT_EQ(input.drag(), FaceDrag::None);
    }
}

// Hovering without the button: the sideways cursor over what drags sideways.
TEST(FaceInput, CursorWhileHovering) {
    const struct Case {
        const char* name;
        Point at;
        bool songTimed;
        FaceCursor cursor;
    } cases[] = {
        {"playlist thumb", {103, 40}, true, FaceCursor::SizeHorizontal},
        {"track thumb", {466, 51}, true, FaceCursor::SizeHorizontal},
        {"beside a thumb", {110, 40}, true, FaceCursor::Arrow},
        {"split", {411, 61}, true, FaceCursor::SizeHorizontal},
        {"now line of a timed song", {279, 79}, true, FaceCursor::SizeHorizontal},
        {"no now line without one", {279, 79}, false, FaceCursor::Arrow},
        {"the display", {50, 15}, true, FaceCursor::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceFacts f = facts();
        f.songTimed = c.songTimed;
        FaceInput input;
        // No press came first, so this is a hover. The grab zones reach a few pixels to the side:
        // 466 is 4 from the track thumb at 470 and 411 is 9 from the split at 420, while 110 is 10
        // from the playlist thumb at 100 and misses it.
        const FaceCommand got = input.move(c.at.x, c.at.y, layout(), f);
        EXPECT_EQ(got.kind, FaceCommand::Kind::None);
        // Stops the test here when no cursor was set, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(got.cursor.has_value());
        EXPECT_EQ(*got.cursor, c.cursor);
    }
}

TEST(FaceInput, DoubleClickOnTheKnobChoosesTheDeviceOnTheBandTheStage) {
    FaceInput input;
    EXPECT_EQ(text(input.doubleClick(300, 65, layout())), "-") << "between the sliders and the band";
    EXPECT_EQ(text(input.doubleClick(300, 79, layout())), "stage") << "the band's top row";
    EXPECT_EQ(text(input.doubleClick(300, 150, layout())), "stage");
    EXPECT_EQ(text(input.doubleClick(540, 180, layout())), "choose device");
    // The first press of the double click began a volume drag: it ends there.
    EXPECT_EQ(text(input.press(540, 180, layout(), facts())), "drag volume ADJUSTING VOLUME");
    EXPECT_EQ(text(input.doubleClick(540, 180, layout())), "choose device after drag");
    // The button still comes up after the double click; with the drag already over, it must not
    // report the volume as released a second time.
    EXPECT_EQ(text(input.release()), "-");
}

// The rectangles the window places and paints its parts at.
TEST(FaceLayout, PartsFollowTheClientSize) {
    const FaceLayout l = layout();
    // The strip ends at y 51, yet the press table expects a press on row 51 to reach the slider
    // and one on row 52 not to, so the hit test counts the bottom edge as inside.
    EXPECT_EQ(l.playlist.strip(), (Rect{0, 37, 420, 51}));
    EXPECT_EQ(l.track.ruler(), (Rect{420, 37, 560, 76}));
    EXPECT_EQ(l.lyricBand, (Rect{0, 79, 560, 161}));
    EXPECT_EQ(l.knob, (Rect{530, 170, 555, 195}));
    EXPECT_EQ(l.modeButton, (Rect{451, 3, 515, 27}));
    EXPECT_EQ(l.repeatButton, (Rect{518, 3, 556, 27}));
    EXPECT_EQ(l.trackList, (Rect{109, 2, 447, 29}));
    EXPECT_EQ(l.playButton, (Rect{74, 166, 144, 196}));
    // A face too low for the band must give a height of exactly 0, not a negative one.
    EXPECT_EQ(FaceLayout::forClient(300, 100, 0.5).lyricBand.height(), 0) << "no band below the minimum";
}

}  // namespace
}  // namespace karvo
