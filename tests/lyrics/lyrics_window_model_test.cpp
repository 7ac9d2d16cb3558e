/*
 * Drives the model of the lyrics editing window without a real window: the tests call what its
 * buttons would call, then look at a fake editor, a fake host and a simulated CD. Typed text goes
 * from the editor into the host's song in memory when a part is left, and reaches the host's file
 * only on save. The model also pauses, steps back and resumes the drive, so tests settle the disc
 * before they check where it stands. setUp() has to come first, and destroyed() stands for the end
 * of the window.
 */
#include "lyrics/lyrics_window_model.h"

#include <gtest/gtest.h>

#include "cd/cd_driver.h"
#include "lyrics/editor_fakes.h"
#include "lyrics/lyric_text.h"

namespace karvo {
namespace {

using test::EditorHost;
using test::PlayingDisc;
using test::textsOf;
using test::timesOf;

// The editor control: `typed` stands for the user changing its text.
struct Editor : LyricsWindowView {
    std::string caption, text;
    bool modified = false;
    int part = 0, sets = 0, reads = 0, scrolled = 0, focus = 0, closes = 0;
    void setCaption(std::string_view t) override { caption = t; }
    // Text set by the model counts as unmodified, which lets the model tell it from typing;
    // without the reset, every change of part would look like an edit and cost the part its times.
    void setEditorText(std::string_view t) override {
        text = t;
        modified = false;
        ++sets;
    }
    std::string editorText() override {
        ++reads;
        return text;
    }
    bool editorModified() override { return modified; }
    // Counts line ends plus one, so an empty text is still one line.
    int editorLineCount() override { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
    void scrollEditor(int lines) override { scrolled = lines; }
    void showPartNumber(int p) override { part = p; }
    void focusEditor() override { ++focus; }
    void closeWindow() override { ++closes; }
    // Sets the modified flag and leaves `sets` alone, so that counter shows only what the model
    // wrote.
    void typed(std::string t) {
        text = std::move(t);
        modified = true;
    }
};

struct Window {
    // Opens on track 1 of a 200-second disc, `playingMs` into it, playing or paused there.
    explicit Window(int64_t playingMs = 5000, bool paused = false) {
        textToPart(host.current, 1, "one two");
        textToPart(host.current, 2, "duet part");
        // Marks other than 0 show whether a part was rebuilt from text, which sets its times to 0,
        // or left as it was.
        for (auto& s : host.current.part(1)->items) s.time = 7000;
        for (auto& s : host.current.part(2)->items) s.time = 9000;
        // Starts the file as a copy of the song in memory; from here on a difference between the
        // two shows what was or was not saved.
        host.file = host.current;
        // The disc is brought to its place, and paused if asked, before setUp(), because the model
        // takes over the state it finds on opening.
        disc.playFor(1, playingMs);
        if (paused) disc.cd->cdPause();
        disc.cd->settle();
        model.setUp();
    }
    DiscPosition heard() {
        disc.cd->settle();
        return disc.cd->cdGetPosition();
    }
    EditorHost host;
    PlayingDisc disc{{200, 40}};
    Editor editor;
    // Declared last because it is built from host, disc and editor, and members are constructed in
    // the order of their declaration.
    LyricsWindowModel model{1, host, *disc.cd, editor};
};

TEST(LyricsWindow, OpensOnPartOneAtTheEndOfItsText) {
    Window w;
    EXPECT_EQ(w.editor.caption, "Track 1");
    EXPECT_EQ(w.editor.text, "one two");
    // The scroll is the line count less the visible lines. With one line of text the result is 1 -
    // kVisibleLines.
    EXPECT_EQ(w.editor.scrolled, 1 - LyricsWindowModel::kVisibleLines);
    EXPECT_EQ(w.editor.part, 1);
    EXPECT_FALSE(w.model.paused());
    EXPECT_GT(w.editor.focus, 0);
}

// Going to part 2 and back without typing leaves 7000 and 9000 in place. After typing, the part
// being left is parsed again: "new^ly typed" gives three syllables at 0, while the part arrived at
// keeps its times.
TEST(LyricsWindow, PartButtonsKeepTimesUnlessTheTextWasTyped) {
    Window w;
    w.model.nextPart();
    EXPECT_EQ(w.editor.text, "duet part");
    EXPECT_EQ(w.editor.part, 2);
    w.model.prevPart();
    EXPECT_EQ(timesOf(w.host.current, 1), (std::vector<int32_t>{7000, 7000}));
    EXPECT_EQ(timesOf(w.host.current, 2), (std::vector<int32_t>{9000, 9000}));

    w.editor.typed("new^ly typed");
    w.model.nextPart();
    EXPECT_EQ(textsOf(w.host.current, 1), (std::vector<std::string>{"new", "ly", "typed"}));
    EXPECT_EQ(timesOf(w.host.current, 1), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(timesOf(w.host.current, 2), (std::vector<int32_t>{9000, 9000}));
}

// A press that cannot move must not even read the editor, so the typed text stays out of the song.
// Nine of the twelve presses reach part 10 and the other three do nothing.
TEST(LyricsWindow, PartButtonsStopAtOneAndTen) {
    Window w;
    const int sets = w.editor.sets;
    w.editor.typed("not taken");
    w.model.prevPart();
    EXPECT_EQ(w.editor.sets, sets);
    EXPECT_EQ(w.editor.reads, 0);
    EXPECT_EQ(textsOf(w.host.current, 1), (std::vector<std::string>{"one", "two"}));

    for (int i = 0; i < 12; ++i) w.model.nextPart();
    EXPECT_EQ(w.model.part(), 10);
    EXPECT_EQ(w.editor.part, 10);
    EXPECT_EQ(w.editor.text, "");
}

// Goes back two whole seconds, drops the fraction and lands on frame 1: 180 s becomes 2:58, and
// 61.5 s becomes 0:59. One second into the track there is no room for two, so it stops at 0:00.
TEST(LyricsWindow, StepBackLandsOnFrameOne) {
    struct Case {
        int64_t playingMs;
        DiscPosition want;
    };
    const Case cases[] = {
        {1000, makePosition(1, 0, 0, 1)},
        {180000, makePosition(1, 2, 58, 1)},
        {61500, makePosition(1, 0, 59, 1)},
    };
    for (const auto& c : cases) {
        Window w(c.playingMs);
        w.model.stepBack();
        EXPECT_EQ(w.heard(), c.want) << "at " << c.playingMs << " ms";
        EXPECT_TRUE(w.disc.cd->cdIsPlaying()) << "at " << c.playingMs << " ms";
    }
}

// A second press resumes at the stored position. Stepping back uses up the pause, so destroyed()
// has nothing to resume: the disc stays at 0:03, two seconds before the 0:05 of the old pause.
TEST(LyricsWindow, PauseTogglesAndStepBackEndsThePause) {
    Window w(5000);
    w.model.pause();
    EXPECT_TRUE(w.model.paused());
    EXPECT_EQ(w.model.resumePosition(), makePosition(1, 0, 5, 0));
    w.disc.cd->settle();
    EXPECT_FALSE(w.disc.cd->cdIsPlaying());
    w.model.pause();
    EXPECT_FALSE(w.model.paused());
    EXPECT_EQ(w.heard(), makePosition(1, 0, 5, 0));
    EXPECT_TRUE(w.disc.cd->cdIsPlaying());

    w.model.pause();
    w.model.stepBack();
    EXPECT_FALSE(w.model.paused());
    w.model.destroyed();
    EXPECT_EQ(w.heard(), makePosition(1, 0, 3, 1));  // closing does not resume the old pause
}

// A pause made before the window opened counts as the window's own: closing plays on from the same
// place, and nothing is saved.
TEST(LyricsWindow, OpenedWhilePausedResumesOnClose) {
    Window w(5000, true);
    EXPECT_TRUE(w.model.paused());
    EXPECT_EQ(w.model.resumePosition(), makePosition(1, 0, 5, 0));
    w.model.destroyed();
    EXPECT_TRUE(w.disc.cd->cdIsPlaying());
    EXPECT_EQ(w.heard(), w.model.resumePosition());
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(w.host.secondaryOpen);
}

TEST(LyricsWindow, SaveTakesTheTextResumesAndCloses) {
    Window w(5000);
    w.model.pause();
    w.editor.typed("saved text");
    w.model.save();
    // closeWindow() of the fake editor only counts, so the test reports the destruction itself.
    // The log then holds a single "closed", after the save and the refresh.
    w.model.destroyed();  // the window reports its destruction
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"SaveSong 1", "RefreshLyrics", "closed"}));
    EXPECT_EQ(textsOf(w.host.file, 1), (std::vector<std::string>{"saved", "text"}));
    EXPECT_EQ(w.editor.closes, 1);
    EXPECT_EQ(w.heard(), makePosition(1, 0, 5, 0));
    EXPECT_TRUE(w.disc.cd->cdIsPlaying());
}

// Part 1 was taken into memory when it was left. The text on screen in part 2 was not, and closing
// drops it; the file keeps both parts as they were.
TEST(LyricsWindow, ClosingWithoutSaveKeepsLeftPartsInMemoryOnly) {
    Window w;
    w.editor.typed("left behind");
    w.model.nextPart();
    w.editor.typed("on screen");
    w.model.destroyed();
    EXPECT_EQ(textsOf(w.host.current, 1), (std::vector<std::string>{"left", "behind"}));
    EXPECT_EQ(textsOf(w.host.current, 2), (std::vector<std::string>{"duet", "part"}));
    EXPECT_EQ(textsOf(w.host.file, 1), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"closed"}));
}

// Part 1 is emptied on leaving it and part 2 on saving. Both must then be missing from the file,
// not present as empty lists.
TEST(LyricsWindow, ErasingEveryPartLeavesNoList) {
    Window w;
    w.editor.typed("");
    w.model.nextPart();
    w.editor.typed("");
    w.model.save();
    EXPECT_FALSE(w.host.file.part(1).has_value());
    EXPECT_FALSE(w.host.file.part(2).has_value());
}

}  // namespace
}  // namespace karvo
