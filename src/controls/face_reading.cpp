/*
 * Puts what the face shows into words and numbers for a screen reader. readFace() works from the
 * FaceShown snapshot alone and keeps nothing between calls, so parts can be read in any order.
 * Each case fills in what its part has, and the rest keeps the defaults: the Text role, no toggle
 * state and no range.
 */
#include "controls/face_reading.h"

#include "controls/main_face.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// 65 gives "1:05" and 3725 gives "62:05", as minutes do not roll over into hours. Expects 0 or
// more seconds.
std::string minutesSeconds(int seconds) {
    const std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

}  // namespace

FaceReading readFace(FacePart part, const FaceShown& shown) {
    FaceReading r;
    // A track number left over without a loaded disc counts as no track.
    const bool current = shown.discLoaded && shown.track > 0;
    // There is no default case: a part added to the enum without a case here would come back with
    // an empty name.
    switch (part) {
        case FacePart::Display:
            r.name = KARVO_TEXT("karvo", "Display");
            // A status word hides the time, as on the display. Once its text is empty the time is
            // read, and with neither the value stays empty.
            if (shown.statusActive && !shown.statusText.empty())
                r.value = shown.statusText;
            else if (!shown.shownTime.empty())
                r.value = fillText(
                    shown.elapsedMode ? KARVO_TEXT("karvo", "%1 elapsed") : KARVO_TEXT("karvo", "%1 remaining"),
                    {shown.shownTime});
            break;
        case FacePart::TrackList:
            r.name = KARVO_TEXT("karvo", "Track");
            r.role = ReadingRole::List;
            r.value = shown.trackListText;
            r.valueIsWords = true;
            break;
        case FacePart::ModeButton:
            r.name = KARVO_TEXT("karvo", "Play order");
            r.role = ReadingRole::Button;
            r.value = shown.mode;
            break;
        case FacePart::RepeatButton:
            r.name = KARVO_TEXT("karvo", "Repeat");
            r.role = ReadingRole::Toggle;
            // The state is given both as a flag and as a word, from the same field so that they
            // agree.
            r.on = shown.repeat;
            r.value = shown.repeat ? KARVO_TEXT("karvo", "on") : KARVO_TEXT("karvo", "off");
            break;
        case FacePart::PlaylistSlider:
            r.name = KARVO_TEXT("karvo", "Play order position");
            r.role = ReadingRole::Slider;
            // A current track may have no place in the order, and then this slider has nothing to
            // tell.
            if (current && shown.orderIndex > 0) {
                r.value = fillText(
                    KARVO_TEXT("karvo", "track %1, %2 of %3"),
                    {std::to_string(shown.track), std::to_string(shown.orderIndex), std::to_string(shown.orderCount)});
                // The range counts places, not track numbers: track 7 as third of 12 reads "track
                // 7, 3 of 12" with 3 in 1 to 12.
                r.range = ReadingRange{shown.orderIndex, 1, shown.orderCount};
            } else {
                // No range is set, so no made-up number is reported.
                r.value = KARVO_TEXT("karvo", "no track");
            }
            break;
        case FacePart::TrackSlider:
            r.name = KARVO_TEXT("karvo", "Track position");
            r.role = ReadingRole::Slider;
            if (current) {
                r.value = fillText(KARVO_TEXT("karvo", "%1 of %2"),
                                   {minutesSeconds(shown.trackSeconds), minutesSeconds(shown.trackLength)});
                // The range stays in seconds while the text is in minutes: 65 of 200 reads "1:05
                // of 3:20".
                r.range = ReadingRange{shown.trackSeconds, 0, shown.trackLength};
            } else {
                r.value = KARVO_TEXT("karvo", "no track");
            }
            break;
        case FacePart::LyricBand:
            r.name = KARVO_TEXT("karvo", "Lyrics");
            r.value = shown.sungLine;
            r.valueIsWords = true;
            break;
        case FacePart::PlayButton:
            r.name = KARVO_TEXT("karvo", "Play or pause");
            r.role = ReadingRole::Button;
            // Anything but the two names tested, an empty one included, reads as stopped.
            r.value = shown.playBitmap == "PLAYING"  ? KARVO_TEXT("karvo", "playing")
                      : shown.playBitmap == "PAUSED" ? KARVO_TEXT("karvo", "paused")
                                                     : KARVO_TEXT("karvo", "stopped");
            break;
        case FacePart::PrevButton:
        case FacePart::StopButton:
        case FacePart::NextButton:
            // They do the same whatever the player does: their name says it all.
            r.name = part == FacePart::PrevButton   ? KARVO_TEXT("karvo", "Previous track")
                     : part == FacePart::StopButton ? KARVO_TEXT("karvo", "Stop")
                                                    : KARVO_TEXT("karvo", "Next track");
            r.role = ReadingRole::Button;
            break;
        case FacePart::VolumeKnob: {
            r.name = KARVO_TEXT("karvo", "Volume");
            r.role = ReadingRole::Dial;
            // Text and range share one rounded number, so 0x8000 in the high half is 50 in both.
            const int percent = face::volumePercent(shown.volume);
            r.value = std::to_string(percent) + "%";
            r.range = ReadingRange{percent, 0, 100};
            break;
        }
    }
    return r;
}

}  // namespace karvo
