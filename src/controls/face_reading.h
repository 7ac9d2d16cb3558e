#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace karvo {

// The parts of the main window's face that the Tab key and a screen reader
// reach, in tab order. Some are child controls, some are only drawn.
enum class FacePart {
    Display,         // the dot-matrix display: the time or the status word
    TrackList,       // the drop-down of the order's tracks
    ModeButton,      // PROGRAM / NORMAL / SHUFFLE
    RepeatButton,    // repeat on or off
    PlaylistSlider,  // the whole play order
    TrackSlider,     // the current track
    LyricBand,       // the sing-along band
    PrevButton,
    PlayButton,  // play, pause and play on
    StopButton,
    NextButton,
    VolumeKnob,
};
inline constexpr FacePart kFaceParts[] = {
    FacePart::Display,        FacePart::TrackList,   FacePart::ModeButton, FacePart::RepeatButton,
    FacePart::PlaylistSlider, FacePart::TrackSlider, FacePart::LyricBand,  FacePart::PrevButton,
    FacePart::PlayButton,     FacePart::StopButton,  FacePart::NextButton, FacePart::VolumeKnob,
};

// What a screen reader is told a part is.
enum class ReadingRole {
    Text,    // read-only text that changes (the display, the band)
    List,    // a drop-down list
    Button,  // a push button
    Toggle,  // a button that stays on or off
    Slider,
    Dial,  // the round volume knob
};

// A part's numbers for a screen reader's value interface.
struct ReadingRange {
    int current = 0, minimum = 0, maximum = 0;
    bool operator==(const ReadingRange&) const = default;
};

struct FaceReading {
    std::string name;   // what the part is for
    std::string value;  // what it shows now
    bool valueIsWords = false;  // the user's words (a track's name, the song's line): read as they are, untranslated
    ReadingRole role = ReadingRole::Text;
    std::optional<bool> on;             // a toggle's state
    std::optional<ReadingRange> range;  // sliders and the knob
};

// What the face shows now, gathered by the window from the player.
struct FaceShown {
    bool statusActive = false;  // a status word is in the display
    std::string statusText;     // that word as far as it is still shown
    std::string shownTime;      // else the time text drawn
    bool elapsedMode = true;    // the time is elapsed (else remaining)
    bool discLoaded = false;
    int orderIndex = 0;      // 1-based place of the current track in the order; 0: none
    int orderCount = 0;      // tracks in the order
    int track = 0;           // the current track's number; 0: none
    int trackSeconds = 0;    // into the current track
    int trackLength = 0;     // the current track's length in seconds
    uint32_t volume = 0;     // cdGetVolume's value
    std::string mode;        // the mode button's text
    std::string playBitmap;  // "PLAY", "PLAYING" or "PAUSED"
    bool repeat = false;
    std::string sungLine;       // the band's line at the play position; empty without a timed song
    std::string trackListText;  // the entry the drop-down shows
};

// How a screen reader hears `part`.
FaceReading readFace(FacePart part, const FaceShown& shown);

}  // namespace karvo
