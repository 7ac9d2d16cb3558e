#pragma once
#include <optional>
#include <string_view>

#include "controls/face_layout.h"

namespace karvo {

// What is being dragged on the face.
enum class FaceDrag {
    None,
    PlaylistThumb,  // the first slider's thumb
    TrackThumb,     // the second slider's thumb
    Split,          // the border between the sliders
    LyricMark,      // the sing-along now line
    Volume,         // the knob's pointer
};

enum class FaceCursor {
    Arrow,
    SizeHorizontal,  // over something that drags sideways
};

// What the player is like when a gesture comes.
struct FaceFacts {
    bool paused = false;               // a held track ignores presses on the sliders
    bool secondaryWindowOpen = false;  // an editing window owns the play order: the first slider is inert
    bool songTimed = false;            // the band has a now line to drag
    int lyricMarkX = 0;                // where that line is
    int playlistThumbX = 0;            // the thumbs' centres as last drawn
    int trackThumbX = 0;
};

// What a gesture asks for.
struct FaceCommand {
    enum class Kind {
        None,
        nextBelow,            // a press right of the first thumb
        Previous,        // left of it
        SeekForward,     // right of the second thumb: two seconds on
        SeekBack,        // left of it
        ModeThird,       // the mode button, in third 0 (left), 1 or 2
        ToggleTime,      // the display: elapsed or remaining time
        DragStarted,     // `drag` began; `status` is the word the display shows
        ThumbMoved,      // the dragged thumb follows the pointer to x
        SplitMoved,      // `ratio` is the playlist slider's new share of the width
        LyricMarkMoved,  // `ratio` is the now line's new place in the width
        VolumeAt,        // the pointer is at (x, y) around the knob
        ThumbDropped,    // `drag`'s thumb was let go at x
        VolumeReleased,  // the knob was let go
        ChooseVolumeDevice,  // a double click on the knob; `drag` is Volume when that drag ended with it
        StageDisplay,        // a double click on the sing-along band: the stage display on or off
    };
    Kind kind = Kind::None;
    FaceDrag drag = FaceDrag::None;
    int x = 0, y = 0;
    int third = 0;
    double ratio = 0;
    std::string_view status;
    std::optional<FaceCursor> cursor;  // the pointer to show from now on; none keeps it
};

// Turns the left button's presses, moves, releases and double clicks on the
// face into commands, and keeps the drag in progress. Coordinates are client
// pixels. GUI thread only.
class FaceInput {
public:
    FaceCommand press(int x, int y, const FaceLayout& layout, const FaceFacts& facts);
    // A move with or without the button held.
    FaceCommand move(int x, int y, const FaceLayout& layout, const FaceFacts& facts);
    FaceCommand release();
    // The second press of a double click (the first came through press()).
    FaceCommand doubleClick(int x, int y, const FaceLayout& layout);

    FaceDrag drag() const { return drag_; }
    // The dragged thumb's centre.
    int dragX() const { return dragX_; }

private:
    FaceCommand startDrag(FaceDrag drag, std::string_view status, int thumbX = 0);

    FaceDrag drag_ = FaceDrag::None;
    int dragX_ = 0;
};

}  // namespace karvo
