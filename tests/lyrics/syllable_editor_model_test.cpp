/*
 * Drives the syllable editor's model without a window: a fake view holds the control values, a
 * fake host holds the song, and scripted prompts answer its questions. Tests type by setting the
 * view's fields, then call a model method as a button would, and look at the song, the current
 * index and what the view now shows. The model reads the controls when it leaves a syllable and
 * fills them again for the one it arrives at. Edits go into host.current, while host.file stands
 * for the saved song that a reload brings back. Parts must be added before open(), which takes
 * that copy and sets the model up.
 */
#include "lyrics/syllable_editor_model.h"

#include <gtest/gtest.h>

#include "cd/cd_driver.h"
#include "lyrics/editor_fakes.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

using test::EditorHost;
using test::PlayingDisc;
using test::textsOf;
using test::timesOf;

// The dialog's controls; the user's typing is set straight into the fields.
struct Controls : SyllableEditorView {
    // Shared in both directions: the model writes them to show a syllable and reads text and kind
    // back to apply them. An empty `kind` means no radio button is checked.
    std::string caption, time, text;
    std::optional<SyllableKind> kind;
    int part = 0, closes = 0;
    void setCaption(std::string_view t) override { caption = t; }
    void showPartNumber(int p) override { part = p; }
    void showTime(std::string_view t) override { time = t; }
    void checkKind(std::optional<SyllableKind> k) override { kind = k; }
    std::optional<SyllableKind> checkedKind() override { return kind; }
    void setSyllableText(std::string_view t) override { text = t; }
    std::string syllableText() override { return text; }
    // Counts instead of closing, so a test has to call the model's closed() itself, as a real
    // dialog would on its way out.
    void closeDialog() override { ++closes; }
};

// One opened editor with its surroundings. The model is built from the other members, so it is
// declared last: members are built in the order of declaration, and it would otherwise receive
// objects that do not exist yet.
struct Editor {
    // Part `part` gets one word per time; the editor opens `openAfterMs` into track 1.
    explicit Editor(std::vector<int32_t> times, int64_t openAfterMs = 0) : Editor() {
        addPart(1, times);
        open(openAfterMs);
    }
    Editor() = default;
    void addPart(int part, const std::vector<int32_t>& times) {
        for (size_t i = 0; i < times.size(); ++i)
            appendSyllable(host.current, part, "s" + std::to_string(i), SyllableKind::EndWord, times[i]);
        // Raises the part count but does not lower it, so parts can be added in any order. Adding
        // parts 1 and 3 gives a count of 3 with part 2 empty.
        host.table.track(1).partCount = static_cast<uint8_t>(std::max<int>(host.table.track(1).partCount, part));
    }
    void open(int64_t afterMs) {
        // The saved copy is taken before the model runs, so later edits to host.current leave it
        // alone.
        host.file = host.current;
        // Playing comes before setUp(), which takes the opening clock from the disc and leaves it
        // stopped. With 0 the disc is not started and the clock is 0.
        if (afterMs > 0) disc.playFor(1, afterMs);
        model.setUp();
    }
    EditorHost host;
    PlayingDisc disc{{60, 40, 50}};
    test::ScriptedPrompts prompts;
    Controls controls;
    SyllableEditorModel model{1, host, *disc.cd, prompts, controls};
};

using Action = void (SyllableEditorModel::*)();

// An insert goes 1000 ms before the first syllable but not below 0: 1500 gives 500 and 800 gives
// 0. An add goes halfway to the next, cut to a whole number, (5000 + 5801) / 2 = 5400, or 1000 ms
// after the last. The arrows shift by 10: "<" needs a time above 10, and ">" leaves 0 and 1 where
// they are but takes 2 to 12. An inserted or added syllable becomes the current one.
TEST(SyllableEditor, Arithmetic) {
    struct Case {
        const char* what;
        std::vector<int32_t> times;
        int moveTo;  // "Next" this often first
        Action action;
        std::optional<MessageResult> answer;
        std::vector<int32_t> want;
        int wantCurrent;
    };
    const Case cases[] = {
        {"insert 1000 ms before the first",
         {1500, 3000},
         0,
         &SyllableEditorModel::prev,
         MessageResult::Yes,
         {500, 1500, 3000},
         0},
        {"insert before a first under 1000 lands on 0",
         {800, 3000},
         0,
         &SyllableEditorModel::prev,
         MessageResult::Yes,
         {0, 800, 3000},
         0},
        {"insert refused", {800, 3000}, 0, &SyllableEditorModel::prev, MessageResult::No, {800, 3000}, 0},
        {"add halfway to the next", {5000, 5801}, 0, &SyllableEditorModel::add, {}, {5000, 5400, 5801}, 1},
        {"add after the last", {1000, 9000}, 1, &SyllableEditorModel::add, {}, {1000, 9000, 10000}, 2},
        {"< at 10 stays", {10}, 0, &SyllableEditorModel::earlier, {}, {10}, 0},
        {"< at 25", {25}, 0, &SyllableEditorModel::earlier, {}, {15}, 0},
        {"> at 1 stays", {1}, 0, &SyllableEditorModel::later, {}, {1}, 0},
        {"> at 2", {2}, 0, &SyllableEditorModel::later, {}, {12}, 0},
        {"> at 0 stays", {0, 5}, 0, &SyllableEditorModel::later, {}, {0, 5}, 0},
        {"prev moves back", {100, 200}, 1, &SyllableEditorModel::prev, {}, {100, 200}, 0},
        {"next at the last stays", {100, 200}, 1, &SyllableEditorModel::next, {}, {100, 200}, 1},
    };
    for (const auto& c : cases) {
        Editor e(c.times);
        for (int i = 0; i < c.moveTo; ++i) e.model.next();
        // Queued before the action, because the question is asked and answered inside that one
        // call.
        if (c.answer) e.prompts.answers.push_back(*c.answer);
        (e.model.*c.action)();
        EXPECT_EQ(timesOf(e.host.current, 1), c.want) << c.what;
        EXPECT_EQ(e.model.current(), c.wantCurrent) << c.what;
        EXPECT_EQ(e.controls.time, std::to_string(c.want[c.wantCurrent])) << c.what;
    }
}

TEST(SyllableEditor, InsertedSyllablesAndTheInsertQuestion) {
    Editor e({1500, 3000});
    e.prompts.answers.push_back(MessageResult::Yes);
    e.model.prev();
    ASSERT_EQ(e.prompts.asked.size(), 1u);
    EXPECT_EQ(e.prompts.asked[0].text, "Do you want to insert a new syllable at the beginning of the song?");
    EXPECT_EQ(e.prompts.asked[0].caption, "Beginning of Song");
    EXPECT_EQ(e.prompts.asked[0].icon, MessageIcon::Question);
    EXPECT_EQ(e.prompts.asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(e.controls.text, "-NEW-");
    // The new syllable does not take its kind from its neighbours, which are both EndWord.
    EXPECT_EQ(e.controls.kind, SyllableKind::Syllable);
}

TEST(SyllableEditor, MovesApplyTheControls) {
    Editor e({1000, 2000});
    e.controls.text = "";
    e.controls.kind = SyllableKind::EndLine;
    e.model.next();
    // An empty text is stored as a single space, so a syllable is not left without text.
    EXPECT_EQ(textsOf(e.host.current, 1), (std::vector<std::string>{" ", "s1"}));
    EXPECT_EQ(e.host.current.part(1)->items[0].kind, SyllableKind::EndLine);
    EXPECT_EQ(e.controls.text, "s1");

    // No radio button checked keeps the kind; long texts are cut.
    e.controls.kind.reset();
    e.controls.text = std::string(120, 'x');
    // Applies the controls to syllable 1, the one being left, before moving to syllable 0; that is
    // why the checks below look at item 1.
    e.model.prev();
    EXPECT_EQ(e.host.current.part(1)->items[1].kind, SyllableKind::EndWord);
    EXPECT_EQ(textsOf(e.host.current, 1)[1], std::string(SyllableEditorModel::kMaxAppliedText, 'x'));
}

TEST(SyllableEditor, StartsAtTheSyllableDueWhenOpened) {
    struct Case {
        int64_t openAfterMs;
        int want;
    };
    // The first syllable not yet reached is chosen: at 10000 that is the one at 12000, index 2. At
    // 20000 they are all past, so the last one is taken and the index stays in range.
    const Case cases[] = {{10000, 2}, {20000, 3}, {0, 0}};
    for (auto [after, want] : cases) {
        Editor e({4000, 8000, 12000, 15000}, after);
        EXPECT_EQ(e.model.openClock(), after) << "open after " << after;
        EXPECT_EQ(e.model.current(), want) << "open after " << after;
        EXPECT_FALSE(e.disc.cd->cdIsPlaying()) << "open after " << after;
    }
}

// A part keeps at least one syllable: removing the last one brings a message and changes nothing.
// Otherwise the syllable goes without a question, and the controls are refilled without being
// applied first, or "typed" would land on a neighbour.
TEST(SyllableEditor, RemoveKeepsTheLastSyllable) {
    Editor one({1000});
    one.model.remove();
    ASSERT_EQ(one.prompts.asked.size(), 1u);
    EXPECT_EQ(one.prompts.asked[0].text,
              "Last remaining syllable.  To completely delete song, erase all words from the Lyrics Window and "
              "select Save.");
    EXPECT_EQ(one.prompts.asked[0].caption, "Can't Delete");
    EXPECT_EQ(one.prompts.asked[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(timesOf(one.host.current, 1), (std::vector<int32_t>{1000}));

    Editor two({1000, 2000});
    two.model.next();
    two.controls.text = "typed";  // dropped with the syllable
    two.model.remove();
    EXPECT_EQ(timesOf(two.host.current, 1), (std::vector<int32_t>{1000}));
    EXPECT_EQ(two.model.current(), 0);
    EXPECT_EQ(two.controls.text, "s0");
}

TEST(SyllableEditor, SamplePlaysToTheNextSyllable) {
    struct Case {
        int moveTo;
        int64_t wantEndMs;
    };
    // Syllable 0 plays from 1000 to its neighbour at 2500; syllable 1 has none after it, so it
    // ends at 2500 + 1000 = 3500.
    const Case cases[] = {{0, 2500}, {1, 3500}};  // the last plays one second
    for (auto [moveTo, wantEnd] : cases) {
        Editor e({1000, 2500});
        for (int i = 0; i < moveTo; ++i) e.model.next();
        e.model.sample();
        e.disc.cd->settle();
        EXPECT_TRUE(e.disc.cd->cdIsPlaying()) << "syllable " << moveTo;
        // Longer than either sample, 1500 and 1000 ms, so a player that has stopped did so at the
        // sample's own end.
        e.disc.advanceMs(3000);
        EXPECT_FALSE(e.disc.cd->cdIsPlaying()) << "syllable " << moveTo;
        EXPECT_EQ(e.disc.cd->cdGetMilliseconds(), wantEnd) << "syllable " << moveTo;
    }
}

TEST(SyllableEditor, PartArrowsSkipPartsWithoutSyllablesUpToPartCount) {
    Editor e;
    e.addPart(1, {1000, 30000});
    e.addPart(3, {5000, 12000, 20000});
    e.open(10000);
    e.controls.text = "changed";
    // Applies the typed text to part 1 before leaving it, then passes over the empty part 2. In
    // part 3 the first syllable after the opening clock of 10000 is the one at 12000, index 1.
    e.model.nextPart();
    EXPECT_EQ(e.model.part(), 3);
    EXPECT_EQ(e.controls.part, 3);
    EXPECT_EQ(e.model.current(), 1);  // by the opening time again
    EXPECT_EQ(textsOf(e.host.current, 1)[1], "changed");
    e.model.nextPart();
    EXPECT_EQ(e.model.part(), 3);
    e.model.prevPart();
    EXPECT_EQ(e.model.part(), 1);
    e.model.prevPart();
    EXPECT_EQ(e.model.part(), 1);

    // Part 3 still has its syllables, so the limit is the part count, read again at the press and
    // not remembered from opening.
    e.host.table.track(1).partCount = 1;  // parts above PartCount are out of reach
    e.model.nextPart();
    EXPECT_EQ(e.model.part(), 1);
}

TEST(SyllableEditor, ClosingWithoutUpdateDiscardsAndUpdateSaves) {
    Editor dropped({1000, 2000});
    dropped.model.later();
    dropped.controls.text = "gone";
    dropped.model.add();
    dropped.model.closed();
    // No save appears in the list. The reload brings back the saved song, which undoes both the 10
    // ms shift and the added syllable.
    EXPECT_EQ(dropped.host.calls, (std::vector<std::string>{"ResumeAt", "ReloadSong", "closed"}));
    EXPECT_EQ(timesOf(dropped.host.current, 1), (std::vector<int32_t>{1000, 2000}));
    EXPECT_EQ(textsOf(dropped.host.current, 1), (std::vector<std::string>{"s0", "s1"}));

    Editor kept({1000, 2000});
    kept.model.later();
    kept.controls.text = "kept";
    kept.model.update();
    kept.model.closed();  // the dialog reports its destruction
    // The save has to come before the reload: closing reloads the song here too, and the edit
    // survives because the file already holds it.
    EXPECT_EQ(kept.host.calls,
              (std::vector<std::string>{"SaveSong 1", "RefreshLyrics", "ResumeAt", "ReloadSong", "closed"}));
    EXPECT_EQ(kept.controls.closes, 1);
    EXPECT_EQ(timesOf(kept.host.current, 1), (std::vector<int32_t>{1010, 2000}));
    EXPECT_EQ(textsOf(kept.host.current, 1), (std::vector<std::string>{"kept", "s1"}));
}

}  // namespace
}  // namespace karvo
