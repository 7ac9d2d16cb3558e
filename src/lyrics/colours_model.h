#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace karvo {

class LyricsMessenger;
struct SettingsRecord;

// A colour as one value: red in the lowest byte, then green, then blue.
constexpr uint32_t composeColor(uint8_t red, uint8_t green, uint8_t blue) { return red + green * 256u + blue * 65536u; }
constexpr Color colorOf(uint32_t value) {
    return Color{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
}

// The colours dialog: three scroll bars edit one of three colours, which goes
// to the settings as the bars move. GUI thread.
class ColoursModel {
public:
    enum class Entry {
        OddDuets = 0,    // OddDuetColor: parts 1, 3, 5, 7, 9
        EvenDuets = 1,   // EvenDuetColor: parts 2, 4, 6, 8, 10
        ScrollBars = 2,  // ScrollBarColor: the slider rulers
    };
    static constexpr const char* kEntryNames[] = {"Odd Duets", "Even Duets", "Scroll Bars"};

    ColoursModel(SettingsRecord& settings, LyricsMessenger& messenger);

    // Starts on "Odd Duets" whatever was edited last.
    void setUp();
    // A bar moved: 0 red, 1 green, 2 blue; positions are clamped to 0..255.
    void scrolled(int bar, int position);
    // Another line of the list was chosen; out-of-range lines are ignored.
    void select(int entry);
    // "Ok": stores the colour and asks for a full repaint of the main window.
    void ok();

    int entry() const { return static_cast<int>(entry_); }
    int position(int bar) const { return positions_[bar]; }
    uint32_t composed() const { return composed_; }
    Color composedColor() const { return colorOf(composed_); }

private:
    Color& setting(Entry entry);
    void loadBars();
    void compose();

    SettingsRecord& settings_;
    LyricsMessenger& messenger_;
    Entry entry_ = Entry::OddDuets;
    int positions_[3] = {0, 0, 0};
    uint32_t composed_ = 0;
};

// The font dialog: the lyric font's face and the line spacing, each sent to
// the main window as it changes. GUI thread.
class FontModel {
public:
    static constexpr size_t kMaxFaceName = 20;  // LyricFontFace holds this many bytes
    static constexpr const char* kSpacingNames[] = {"1", "1/2", "1/3", "1/4"};

    FontModel(SettingsRecord& settings, LyricsMessenger& messenger);

    // `faces` in the order the toolkit enumerates them, kept as they are.
    void setUp(std::vector<std::string> faces);
    const std::vector<std::string>& faces() const { return faces_; }
    // The spacing line to select at opening: LineSpacing - 1.
    int spacingIndex() const;

    // A line of list 1010 / 1013 was chosen; out-of-range lines are ignored.
    void selectFace(int index);
    void selectSpacing(int index);

private:
    SettingsRecord& settings_;
    LyricsMessenger& messenger_;
    std::vector<std::string> faces_;
};

}  // namespace karvo
