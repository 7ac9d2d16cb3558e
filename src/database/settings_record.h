#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/surface.h"
#include "skip/skip_detector.h"

namespace karvo {

// KARVO.DAT holds exactly one record of this size and nothing else.
constexpr size_t kSettingsRecordSize = 85;
// One window height per lyric part count 0..10.
constexpr int kWindowHeightCount = 11;

// The user's settings as KARVO.DAT stores them. The byte offsets of each
// field are in the comments; integers are little-endian. The defaults are
// those of a first start.
struct SettingsRecord {
    // Main window rectangle on the screen.
    int16_t windowLeft = 10;     // 0
    int16_t windowTop = 23;      // 2
    int16_t windowRight = 560;   // 4
    int16_t windowBottom = 212;  // 6
    // Height of the main window when the current track's song has k lyric
    // parts (0: no song, used at start-up).
    std::array<int16_t, kWindowHeightCount> windowHeights = {200, 200, 200, 200, 200, 200,
                                                             200, 200, 200, 200, 200};  // 8
    double sliderSplit = 0.75;  // 30, 6-byte real: client width share of the first slider
    double lyricMark = 0.5;     // 36, 6-byte real: now line as a fraction of the client width
    // Colours are stored as red, green, blue, 0.
    Color oddDuetColor{150, 0, 200};    // 42
    Color evenDuetColor{0, 150, 200};   // 46
    Color scrollBarColor{150, 0, 200};  // 50
    char lyricFontFace[21] = "";        // 54, at most 20 bytes; empty lets the system choose
    uint8_t lineSpacing = 3;            // 75, 1..4: parts lie font height / lineSpacing apart
    bool reshuffleAtEnd = false;        // 76, menu item 1014
    bool autoplayUnrecognized = true;   // 77, menu item 1026
    // skipDetectionOff 78, forwardSkipAction 79, circularSkipAction 80,
    // forwardSkipCount 81, circularSkipCount 83.
    SkipSettings skip;
};

using SettingsBytes = std::array<uint8_t, kSettingsRecordSize>;

// A real that no 6-byte real can hold (NaN, infinite, beyond about 1.7e38)
// is written as that field's default. Booleans are written as 0 or 1.
SettingsBytes encodeSettingsRecord(const SettingsRecord& record);

// Any non-zero Boolean byte reads as true. A font face without a zero in its
// 21 bytes is cut at 20. Values the program never writes read as that
// field's default: a line spacing outside 1..4 (the lyric layout divides by
// it), a window rectangle without width or height, a height of 0 or less, a
// fraction outside 0..1, a skip action above 2, a skip count outside 1..30.
SettingsRecord decodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize> bytes);

}  // namespace karvo
