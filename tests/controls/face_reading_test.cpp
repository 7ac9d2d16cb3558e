/*
 * Checks that readFace turns a FaceShown snapshot into the name, role, value text and numeric
 * range of each face part, and that face::steppedVolume moves the volume by 5 % steps. playing()
 * supplies a fresh snapshot of a running track. The first test reads it unchanged, and the second
 * alters copies of it field by field and also uses a default-built snapshot with no track. The
 * volume test needs no snapshot and works on packed 32-bit volumes.
 */
#include "controls/face_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/main_face.h"

namespace karvo {
namespace {

const char* roleName(ReadingRole r) {
    switch (r) {
        case ReadingRole::Text:
            return "text";
        case ReadingRole::List:
            return "list";
        case ReadingRole::Button:
            return "button";
        case ReadingRole::Toggle:
            return "toggle";
        case ReadingRole::Slider:
            return "slider";
        case ReadingRole::Dial:
            return "dial";
    }
    return "?";
}

// The values are kept apart so that a wrong source field shows up: the display text 0:07 differs
// from trackSeconds 67, and order position 2 from track 3. Fields left at their defaults matter
// too, as the tests expect elapsed time and no active status word from this snapshot.
FaceShown playing() {
    FaceShown s;
    s.shownTime = "0:07";
    s.discLoaded = true;
    s.orderIndex = 2;
    s.orderCount = 4;
    s.track = 3;
    s.trackSeconds = 67;
    s.trackLength = 185;
    // 0x7FFF is 32767 of 65535, or 49.999 %, so the expected 50 % holds only with rounding, not
    // truncation.
    s.volume = 0x7FFF7FFF;
    s.mode = "SHUFFLE";
    s.playBitmap = "PLAYING";
    s.repeat = true;
    s.sungLine = "hello world";
    return s;
}

// Every part with its name, role and what it says while a track plays.
TEST(FaceReading, EachPartNamedWithItsRoleAndValue) {
    const struct Case {
        FacePart part;
        const char* name;
        ReadingRole role;
        const char* value;
    } cases[] = {
        {FacePart::Display, "Display", ReadingRole::Text, "0:07 elapsed"},
        {FacePart::ModeButton, "Play order", ReadingRole::Button, "SHUFFLE"},
        {FacePart::RepeatButton, "Repeat", ReadingRole::Toggle, "on"},
        {FacePart::PlaylistSlider, "Play order position", ReadingRole::Slider, "track 3, 2 of 4"},
        {FacePart::TrackSlider, "Track position", ReadingRole::Slider, "1:07 of 3:05"},
        {FacePart::LyricBand, "Lyrics", ReadingRole::Text, "hello world"},
        {FacePart::PrevButton, "Previous track", ReadingRole::Button, ""},
        {FacePart::PlayButton, "Play or pause", ReadingRole::Button, "playing"},
        {FacePart::StopButton, "Stop", ReadingRole::Button, ""},
        {FacePart::NextButton, "Next track", ReadingRole::Button, ""},
        {FacePart::VolumeKnob, "Volume", ReadingRole::Dial, "50%"},
    };
    for (const Case& c : cases) {
        const FaceReading r = readFace(c.part, playing());
        SCOPED_TRACE(std::string(c.name) + ": got \"" + r.name + "\", " + roleName(r.role) + ", \"" + r.value + "\"");
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(r.value, c.value);
    }
    // The toggle's state is also carried as a flag, separate from the text "on".
    EXPECT_EQ(readFace(FacePart::RepeatButton, playing()).on, true);
    const ReadingRange knob = readFace(FacePart::VolumeKnob, playing()).range.value();
    EXPECT_EQ(knob.current, 50);
    EXPECT_EQ(knob.maximum, 100);
    // The range is in whole seconds, the same 67 and 185 that the value text prints as 1:07 and
    // 3:05.
    const ReadingRange track = readFace(FacePart::TrackSlider, playing()).range.value();
    EXPECT_EQ(track.current, 67);
    EXPECT_EQ(track.maximum, 185);
}

// What the parts say in the other states: a status word, remaining time, no track.
TEST(FaceReading, StatusWordRemainingTimeAndNoTrack) {
    FaceShown s = playing();
    s.statusActive = true;
    s.statusText = "PAUSED";
    s.playBitmap = "PAUSED";
    // shownTime still holds 0:07 here, so the status word takes precedence over the time and gets
    // no "elapsed" suffix.
    EXPECT_EQ(readFace(FacePart::Display, s).value, "PAUSED");
    EXPECT_EQ(readFace(FacePart::PlayButton, s).value, "paused");
    // statusText keeps its old word; clearing the flag alone must bring the time back.
    s.statusActive = false;
    s.elapsedMode = false;
    s.shownTime = "-1:58";
    EXPECT_EQ(readFace(FacePart::Display, s).value, "-1:58 remaining");

    FaceShown idle;
    idle.playBitmap = "PLAY";
    EXPECT_EQ(readFace(FacePart::Display, idle).value, "");
    EXPECT_EQ(readFace(FacePart::PlayButton, idle).value, "stopped");
    EXPECT_EQ(readFace(FacePart::RepeatButton, idle).value, "off");
    for (FacePart slider : {FacePart::PlaylistSlider, FacePart::TrackSlider}) {
        EXPECT_EQ(readFace(slider, idle).value, "no track");
        // Without a track the range is absent, not a range from 0 to 0.
        EXPECT_FALSE(readFace(slider, idle).range);
    }
}

// Up and Down meet the same twenty levels and stop at the ends.
TEST(FaceReading, VolumeStepsInTwentiethsWithinTheRange) {
    const struct {
        uint32_t from;
        int direction;
        int percent;
    } cases[] = {
        {0, -1, 0},           {0, +1, 5},           {0x7FFF7FFF, +1, 55}, {0x7FFF7FFF, -1, 45}, {0xFFFFFFFF, +1, 100},
        {0xFFFFFFFF, -1, 95}, {0x10001000, +1, 10},  // 6 %: from the nearest step, 5 %
    };
    for (const auto& c : cases) {
        const uint32_t to = face::steppedVolume(c.from, c.direction);
        SCOPED_TRACE(std::to_string(c.from) + (c.direction > 0 ? " up" : " down") + " -> " + std::to_string(to));
        // Comparing percentages leaves the rounding of a level free: 5 % of 65535 is 3276.75,
        // which no 16-bit channel can hold exactly.
        EXPECT_EQ(face::volumePercent(to), c.percent);
        EXPECT_EQ(to >> 16, to & 0xFFFF) << "both channels";
    }
}

}  // namespace
}  // namespace karvo
