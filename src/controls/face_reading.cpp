#include "controls/face_reading.h"

#include "controls/main_face.h"

namespace karvo {
namespace {

std::string minutesSeconds(int seconds) {
    const std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

}  // namespace

FaceReading readFace(FacePart part, const FaceShown& shown) {
    FaceReading r;
    const bool current = shown.discLoaded && shown.track > 0;
    switch (part) {
        case FacePart::Display:
            r.name = "Display";
            if (shown.statusActive && !shown.statusText.empty())
                r.value = shown.statusText;
            else if (!shown.shownTime.empty())
                r.value = shown.shownTime + (shown.elapsedMode ? " elapsed" : " remaining");
            break;
        case FacePart::TrackList:
            r.name = "Track";
            r.role = ReadingRole::List;
            r.value = shown.trackListText;
            break;
        case FacePart::ModeButton:
            r.name = "Play order";
            r.role = ReadingRole::Button;
            r.value = shown.mode;
            break;
        case FacePart::RepeatButton:
            r.name = "Repeat";
            r.role = ReadingRole::Toggle;
            r.on = shown.repeat;
            r.value = shown.repeat ? "on" : "off";
            break;
        case FacePart::PlaylistSlider:
            r.name = "Play order position";
            r.role = ReadingRole::Slider;
            if (current && shown.orderIndex > 0) {
                r.value = "track " + std::to_string(shown.track) + ", " + std::to_string(shown.orderIndex) + " of " +
                          std::to_string(shown.orderCount);
                r.range = ReadingRange{shown.orderIndex, 1, shown.orderCount};
            } else {
                r.value = "no track";
            }
            break;
        case FacePart::TrackSlider:
            r.name = "Track position";
            r.role = ReadingRole::Slider;
            if (current) {
                r.value = minutesSeconds(shown.trackSeconds) + " of " + minutesSeconds(shown.trackLength);
                r.range = ReadingRange{shown.trackSeconds, 0, shown.trackLength};
            } else {
                r.value = "no track";
            }
            break;
        case FacePart::LyricBand:
            r.name = "Lyrics";
            r.value = shown.sungLine;
            break;
        case FacePart::PlayButton:
            r.name = "Play or pause";
            r.role = ReadingRole::Button;
            r.value = shown.playBitmap == "PLAYING" ? "playing" : shown.playBitmap == "PAUSED" ? "paused" : "stopped";
            break;
        case FacePart::PrevButton:
        case FacePart::StopButton:
        case FacePart::NextButton:
            // They do the same whatever the player does: their name says it all.
            r.name = part == FacePart::PrevButton   ? "Previous track"
                     : part == FacePart::StopButton ? "Stop"
                                                    : "Next track";
            r.role = ReadingRole::Button;
            break;
        case FacePart::VolumeKnob: {
            r.name = "Volume";
            r.role = ReadingRole::Dial;
            const int percent = face::volumePercent(shown.volume);
            r.value = std::to_string(percent) + "%";
            r.range = ReadingRange{percent, 0, 100};
            break;
        }
    }
    return r;
}

}  // namespace karvo
