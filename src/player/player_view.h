#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "cd/disc_position.h"
#include "player/commands.h"

namespace karvo {

enum class ButtonId { Play = 101, Stop = 102, nextBelow = 103, Prev = 126, Repeat = 141 };

// What the mode button shows; the values are its 1-based states.
enum class ModeState {
    Program = 1,  // the play order follows PrgList
    Normal = 2,   // tracks in increasing order
    Shuffle = 3,  // shuffled order
};

// System-menu items that carry a check mark.
enum class MenuCheck { ReshuffleAtEnd = kCmdReshuffleAtEnd, AutoplayUnrecognized = kCmdAutoplayUnrecognized };

// What the player shows. Implemented by the main window and, in tests, by a
// recorder. The core calls only when something changed (a caption, a bitmap,
// a list, a time text). Every call comes from the GUI thread. Coordinates are
// client pixels of the main window.
class PlayerView {
public:
    virtual ~PlayerView() = default;

    // The window caption: a text of the program, translated where it is shown.
    virtual void setCaption(std::string_view text) = 0;
    // The caption made of the disc's names ("Artist: Title"): shown as they
    // are, whatever text of the program they read like. A view that shows
    // texts untranslated shows it as a caption.
    virtual void setNamesCaption(std::string_view names) { setCaption(names); }
    // `bitmapName` is a button picture: "PLAY", "PLAYING", "PAUSED", "STOP", ...
    virtual void setButtonBitmap(ButtonId button, std::string_view bitmapName) = 0;
    virtual void setModeButton(ModeState state) = 0;
    virtual void setMenuCheck(MenuCheck item, bool checked) = 0;
    virtual void enableImportDatabase(bool enabled) = 0;

    // Track list 107: one item per track number, in this order.
    virtual void setTrackList(std::span<const int> tracks) = 0;
    // Selects the item of that track; none removes the selection. Only the
    // user's own choices go back to the core (PlayerCore::trackChosen).
    virtual void selectTrack(std::optional<int> track) = 0;

    // The time display: `text` centred on x 53 at y 5; with `clearFirst` the
    // time area is cleared before (the new text has another drawn width).
    virtual void showTimeText(std::string_view text, bool clearFirst) = 0;
    // The status word: clears the status area before a new word slides in.
    virtual void clearStatusArea() = 0;
    // Draws the word with its left edge at x (a multiple of 3) at y 5,
    // clipped at x 99, after clearing the area right of its end up to x 98.
    virtual void drawStatusWord(std::string_view text, int x) = 0;
    virtual void redrawVolumeKnob(bool blinkPhase) = 0;

    // The whole window, with or without erasing the background.
    virtual void invalidate(bool erase) = 0;
    // The lyric band from y 79 to `bottomInset` pixels above the client's bottom.
    virtual void invalidateLyrics(int bottomInset) = 0;
    // Recreates the lyric font and the off-screen band for the current song.
    virtual void rebuildLyricsSurface() = 0;

    // Window size in screen pixels, keeping its place, z-order and activation.
    virtual void setWindowSize(int width, int height) = 0;
    virtual void placeWindow(int left, int top, int width, int height) = 0;
    // Restores the minimised window.
    virtual void restoreWindow() = 0;

    // The position sliders. `order` holds the play order's tracks from its
    // head; `currentIndex` the current node's place in it.
    virtual void drawPlaylistRuler(std::span<const int> order, bool erase) = 0;
    virtual void drawTrackRuler(std::optional<int> track) = 0;
    virtual void showPlaylistPosition(std::span<const int> order, int currentIndex, DiscPosition position) = 0;

    // Secondary windows. Each is modeless; the ones that own the drive clear
    // the core's SecondaryWindowOpen when they close.
    virtual void openProgramWindow() = 0;  // "Custom Playlist"
    virtual void openDiscViewer() = 0;     // a new one each time
    virtual void openLyricsWindow(int track) = 0;
    virtual void openTimingDialog(int track) = 0;
    virtual void openSyllableDialog(int track) = 0;
};

// A view that shows nothing, for programs without a window (tools, test
// hosts); they override what they want to see.
class QuietPlayerView : public PlayerView {
public:
    void setCaption(std::string_view) override {}
    void setButtonBitmap(ButtonId, std::string_view) override {}
    void setModeButton(ModeState) override {}
    void setMenuCheck(MenuCheck, bool) override {}
    void enableImportDatabase(bool) override {}
    void setTrackList(std::span<const int>) override {}
    void selectTrack(std::optional<int>) override {}
    void showTimeText(std::string_view, bool) override {}
    void clearStatusArea() override {}
    void drawStatusWord(std::string_view, int) override {}
    void redrawVolumeKnob(bool) override {}
    void invalidate(bool) override {}
    void invalidateLyrics(int) override {}
    void rebuildLyricsSurface() override {}
    void setWindowSize(int, int) override {}
    void placeWindow(int, int, int, int) override {}
    void restoreWindow() override {}
    void drawPlaylistRuler(std::span<const int>, bool) override {}
    void drawTrackRuler(std::optional<int>) override {}
    void showPlaylistPosition(std::span<const int>, int, DiscPosition) override {}
    void openProgramWindow() override {}
    void openDiscViewer() override {}
    void openLyricsWindow(int) override {}
    void openTimingDialog(int) override {}
    void openSyllableDialog(int) override {}
};

}  // namespace karvo
