/*
 * Feeds the detector pairs of clock time and play position and checks what it counts and what it
 * does when a count is full. Fixture::pass moves the manual clock and the position, then takes one
 * sample, so the drift is the position's movement less the clock's. Verdicts come back through two
 * fakes: ScriptedPrompts answers the question and Host records the mark. The first pass in a test
 * only sets the baseline; skips can be counted from the second on.
 */
#include "skip/skip_detector.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/prompts.h"

namespace karvo {
namespace {

// Answers message boxes from a script and records what was asked.
struct ScriptedPrompts : Prompts {
    // Used up from the front, one per box; once empty, further boxes are answered No, so an
    // unexpected question cannot mark a track.
    std::deque<MessageResult> answers;
    std::vector<std::string> asked;
    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons) override {
        asked.push_back(std::string(caption) + ": " + std::string(text));
        EXPECT_EQ(icon, MessageIcon::Exclamation);
        EXPECT_EQ(buttons, MessageButtons::YesNo);
        MessageResult r = answers.empty() ? MessageResult::No : answers.front();
        if (!answers.empty()) answers.pop_front();
        return r;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override { return {}; }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return {}; }
};

// Marks as the player does: the next track starts and clears the detector.
struct Host : SkipHost {
    // Not owned, and must be set before the first mark, because marking clears through it.
    SkipDetector* detector = nullptr;
    std::vector<std::string> marked;
    void markCurrentTrackDeleted(std::string_view word) override {
        marked.emplace_back(word);
        detector->clear();
    }
};

struct Fixture {
    ManualClock clock{1'000'000};
    SkipDetector detector;
    SkipSettings settings;
    ScriptedPrompts prompts;
    Host host;
    // Starts a minute in, so backward moves stay positive: six of -400 end at 57,600.
    int32_t positionMs = 60'000;
    // The host points at a sibling member, so a copied Fixture would still clear the original's
    // detector.
    Fixture() { host.detector = &detector; }

    // One idle pass after `clockMs` of clock time in which the position moved `movedMs`.
    void pass(int64_t clockMs, int32_t movedMs) {
        clock.advanceMs(clockMs);
        positionMs += movedMs;
        detector.sample(positionMs, clock, settings, prompts, host);
    }
};

TEST(SkipDetector, DriftAboveTwoHundredMillisecondsIsAForwardSkip) {
    struct Case { int32_t extraMs; uint16_t forward; uint16_t circular; };
    // The clock gap is 30 ms in each case, so an extra of 201 means the position moved 231. The
    // upper limit is exclusive (200 still counts nothing), while falling 50 ms behind is already a
    // circular skip.
    const Case cases[] = {{0, 0, 0}, {200, 0, 0}, {201, 1, 0}, {-50, 0, 1}, {-1000, 0, 1}};
    for (auto [extra, forward, circular] : cases) {
        Fixture f;
        f.pass(0, 0);          // first sample: nothing to compare with
        f.pass(30, 30 + extra);
        EXPECT_EQ(f.detector.forwardSkips(), forward) << "extra " << extra;
        EXPECT_EQ(f.detector.circularSkips(), circular) << "extra " << extra;
    }
}

TEST(SkipDetector, FirstSampleAfterClearCountsNothing) {
    Fixture f;
    f.pass(0, 0);
    f.detector.clear();
    f.pass(30, 5000);  // a seek: the detector was cleared, so no skip
    EXPECT_EQ(f.detector.forwardSkips(), 0);
}

TEST(SkipDetector, ThresholdsWithTheDefaults) {
    Fixture f;
    f.pass(0, 0);
    // Each pass drifts by 470 ms, well over the limit, and so adds one forward skip.
    for (int i = 1; i < 15; ++i) f.pass(30, 500);
    EXPECT_TRUE(f.host.marked.empty()) << "fourteen forward skips must not act";
    f.pass(30, 500);
    EXPECT_EQ(f.host.marked, std::vector<std::string>{"DELETING TRACK"});

    Fixture c;
    c.pass(0, 0);
    // The circular count acts only when it is exceeded: with the default of 5 the sixth skip
    // marks, whereas the forward count of 15 acts on the fifteenth.
    for (int i = 1; i <= 5; ++i) c.pass(30, -400);
    EXPECT_TRUE(c.host.marked.empty()) << "five circular skips must not act";
    c.pass(30, -400);
    EXPECT_EQ(c.host.marked, std::vector<std::string>{"DELETEING TRACK"});
}

TEST(SkipDetector, PromptNoRestartsTheCountYesMarks) {
    Fixture f;
    f.settings.forwardSkipAction = SkipAction::Prompt;
    f.settings.forwardSkipCount = 2;
    f.prompts.answers = {MessageResult::No, MessageResult::Yes};
    f.pass(0, 0);
    f.pass(30, 500);
    f.pass(30, 500);
    ASSERT_EQ(f.prompts.asked.size(), 1u);
    EXPECT_EQ(f.prompts.asked[0], "R Azov Ivevuzuzi: Excessive skipping detected. Mark track as deleted?");
    EXPECT_EQ(f.detector.forwardSkips(), 0);
    EXPECT_TRUE(f.host.marked.empty());
    f.pass(30, 500);
    EXPECT_EQ(f.prompts.asked.size(), 1u) << "the full count must gather again";
    f.pass(30, 500);
    EXPECT_EQ(f.prompts.asked.size(), 2u);
    EXPECT_EQ(f.host.marked, std::vector<std::string>{"DELETING TRACK"});
}

TEST(SkipDetector, NoneKeepsRestartingTheCount) {
    Fixture f;
    f.settings.circularSkipAction = SkipAction::None;
    f.settings.circularSkipCount = 1;
    f.pass(0, 0);
    for (int i = 0; i < 10; ++i) f.pass(30, -100);
    EXPECT_TRUE(f.host.marked.empty());
    EXPECT_TRUE(f.prompts.asked.empty());
    // Ten skips would leave 10 if None did not restart the count once it passes its limit of 1.
    EXPECT_LE(f.detector.circularSkips(), 1);
}

TEST(SkipDetector, WrappingClockStillMeasuresTheGap) {
    Fixture f;
    f.clock.advanceMs(0xFFFFFFFFLL - 1'000'000 - 10);  // ten ms before the 32-bit millisecond clock wraps
    f.pass(0, 0);
    // This gap straddles the wrap: 30 ms of clock against 30 ms of movement must give no skip.
    // Only the next pass, with a drift of 270, may count, hence the expected total of 1.
    f.pass(30, 30);
    f.pass(30, 300);
    EXPECT_EQ(f.detector.forwardSkips(), 1);
}

}  // namespace
}  // namespace karvo
