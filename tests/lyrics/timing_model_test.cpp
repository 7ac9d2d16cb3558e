/*
 * Times lyrics by taps against a fake playing disc and checks the labels, the stored times and the
 * spot that playback goes back to. A tap takes the drive's time, stores it in the host's current
 * song and moves the labels on. The host holds a second song for the saved file, which a close
 * without keeping leaves alone. Oops has nothing to go back to until start has run.
 */
#include "lyrics/timing_model.h"

#include <gtest/gtest.h>

#include "cd/cd_driver.h"
#include "lyrics/editor_fakes.h"
#include "lyrics/lyric_text.h"

namespace karvo {
namespace {

using test::EditorHost;
using test::PlayingDisc;
using test::timesOf;

// Keeps the last text of each label and counts focus and close requests, so a test can read the
// dialog's state without a window. closeDialog() closes nothing here; the tests report the end
// themselves through closed().
struct Labels : TimingView {
    std::string caption, upcoming, tapped;
    int part = 0, hitMeFocus = 0, closes = 0;
    void setCaption(std::string_view t) override { caption = t; }
    void showUpcoming(std::string_view t) override { upcoming = t; }
    void showTapped(std::string_view t) override { tapped = t; }
    void showPartNumber(int p) override { part = p; }
    void focusHitMe() override { ++hitMeFocus; }
    void closeDialog() override { ++closes; }
};

// Track 2 of the disc, timed from its part 1.
struct Timing {
    // The file copy is taken after the text goes in, so both songs begin equal, with times of 0.
    // The body may call setUp() because all members are built by then.
    explicit Timing(std::string_view lyrics, int partWithText = 1) {
        textToPart(host.current, partWithText, lyrics);
        host.file = host.current;
        model.setUp();
    }
    void tapAfter(int64_t ms) {
        disc.advanceMs(ms);
        model.hitMe();
    }
    DiscPosition heardPosition() {
        disc.cd->settle();
        return disc.cd->cdGetPosition();
    }
    EditorHost host;
    PlayingDisc disc;
    Labels labels;
    // Declared last since it takes references to the members above: they are built before it and
    // outlive it.
    TimingModel model{2, host, *disc.cd, labels};
};

TEST(TimingRun, LabelsAndTimesAfterEachTap) {
    Timing t("one two\nthree");
    EXPECT_EQ(t.labels.caption, "Track 2");
    t.model.start();
    t.disc.cd->settle();
    EXPECT_EQ(t.labels.upcoming, "one two");
    EXPECT_EQ(t.labels.tapped, "");
    EXPECT_GT(t.labels.hitMeFocus, 0);

    // Track 2 starts at 30000 ms. A tap stores the drive's millisecond as it
    // comes; the odd gaps show it is not the start of its frame (of 13.3 ms).
    struct Tap {
        int64_t afterMs;
        const char* upcoming;
        const char* tapped;
        int32_t timeMs;
    };
    const Tap taps[] = {
        {1007, "one two", "one ", 31007},
        {499, "three", "one two", 31506},
        {701, "End", "three ", 32207},
    };
    int index = 0;
    for (const auto& tap : taps) {
        t.disc.advanceMs(tap.afterMs);
        // The exact check uses the drive's own reading from just before the tap. The table's
        // figure, 30000 + 1007 = 31007 for the first tap, gets 1 ms of slack.
        const int32_t atTap = t.disc.cd->cdGetMilliseconds();
        t.model.hitMe();
        EXPECT_EQ(t.labels.upcoming, tap.upcoming) << "tap " << index;
        EXPECT_EQ(t.labels.tapped, tap.tapped) << "tap " << index;
        EXPECT_EQ(timesOf(t.host.current, 1).at(index), atTap) << "tap " << index;
        EXPECT_NEAR(atTap, tap.timeMs, 1) << "tap " << index;
        ++index;
    }
    // A tap past the last syllable changes nothing.
    t.tapAfter(500);
    EXPECT_EQ(t.model.nextTap(), 3);
    EXPECT_EQ(t.labels.upcoming, "End");
    EXPECT_EQ(t.labels.tapped, "three ");
    EXPECT_EQ(t.model.tappedText(), "three ");
    EXPECT_NEAR(timesOf(t.host.current, 1).back(), 32207, 1);
}

TEST(TimingRun, TapsFollowTheSoundTheSingerHearsLate) {
    Timing t("one two");
    t.model.setHeardDelay(200);
    t.model.start();
    t.disc.advanceMs(1000);
    const int32_t atTap = t.disc.cd->cdGetMilliseconds();
    t.model.hitMe();
    EXPECT_EQ(timesOf(t.host.current, 1).at(0), atTap - 200) << "what was heard at the tap played 200 ms earlier";
}

TEST(TimingRun, OopsOnTheThirdLinePlaysFromTheSecondLinesFirstTap) {
    Timing t("a\nb c\nd e");
    t.model.start();
    t.tapAfter(1000);  // a, line 1 at 0:01
    t.tapAfter(1000);  // b, line 2 at 0:02
    t.tapAfter(500);   // c
    t.tapAfter(1000);  // d, line 3 at 0:03.5
    // The four taps lie 1000, 2000, 2500 and 3500 ms into the track, and e, at index 4, is still
    // to come.
    ASSERT_EQ(t.model.nextTap(), 4);

    t.model.oops();
    EXPECT_EQ(t.model.nextTap(), 3);
    EXPECT_EQ(t.labels.upcoming, "d e");
    EXPECT_EQ(t.labels.tapped, "");
    EXPECT_EQ(t.heardPosition(), makePosition(2, 0, 2, 0));
    EXPECT_TRUE(t.disc.cd->cdIsPlaying());

    // Tapping the line again keeps its recorded start and run-up.
    t.tapAfter(1200);
    EXPECT_EQ(t.model.runUpPosition(), makePosition(2, 0, 2, 0));
    // A CD second has 75 frames, so the first tap on d at 3500 ms falls in frame 37 of second 3
    // (500 * 75 / 1000 = 37.5). The new tap comes at 2000 + 1200 ms and is stored as 33200.
    EXPECT_EQ(t.model.lineStartPosition(), makePosition(2, 0, 3, 37));
    EXPECT_EQ(timesOf(t.host.current, 1)[3], 33200);
    EXPECT_EQ(timesOf(t.host.current, 1)[4], 0);  // not tapped again yet
}

TEST(TimingRun, OopsRightAfterStartReplaysTheTrackStartAndOopsBeforeStartDoesNothing) {
    Timing early("a\nb");
    early.model.oops();
    EXPECT_EQ(early.model.lineStart(), -1);
    EXPECT_FALSE(early.disc.cd->cdIsPlaying());
    EXPECT_EQ(early.labels.upcoming, "");

    Timing t("a\nb");
    t.model.start();
    t.disc.advanceMs(2500);
    // The first line has no earlier line to run up from, so play falls back to the start of the
    // track.
    t.model.oops();
    EXPECT_EQ(t.model.nextTap(), 0);
    EXPECT_EQ(t.labels.upcoming, "a");
    EXPECT_EQ(t.heardPosition(), makePosition(2, 0, 0, 0));
}

TEST(TimingParts, ArrowsStepOverPartsWithoutAListAndStopPlay) {
    Timing t("one", 1);
    // Part 2 stays without a list, so the arrows go from 1 to 3 and back.
    textToPart(t.host.current, 3, "three");
    t.model.start();
    t.disc.cd->settle();
    ASSERT_TRUE(t.disc.cd->cdIsPlaying());

    t.model.prevPart();
    EXPECT_EQ(t.model.part(), 1);
    EXPECT_TRUE(t.disc.cd->cdIsPlaying());  // nothing happened

    t.model.nextPart();
    EXPECT_EQ(t.model.part(), 3);
    EXPECT_EQ(t.labels.part, 3);
    EXPECT_FALSE(t.disc.cd->cdIsPlaying());
    // A change of part ends the run: -1 is also the value before any start.
    EXPECT_EQ(t.model.lineStart(), -1);
    t.model.nextPart();
    EXPECT_EQ(t.model.part(), 3);
    t.model.prevPart();
    EXPECT_EQ(t.model.part(), 1);
}

TEST(TimingParts, APartWithoutAListIsNeverTouched) {
    Timing t("two", 2);  // part 1 has no list
    t.model.start();
    t.model.hitMe();
    t.model.oops();
    EXPECT_FALSE(t.host.current.part(1).has_value());
    EXPECT_FALSE(t.disc.cd->cdIsPlaying());
    EXPECT_EQ(timesOf(t.host.current, 2), (std::vector<int32_t>{0}));
}

TEST(TimingLabels, LongLinesAreCutAndTheNextLineStillFollows) {
    std::string lyrics;
    // Ten words take 6 characters with their blank, eighteen plus one take 7 and the last takes 6:
    // 60 + 133 + 6 = 199, more than the label holds. Cutting the text must not drop syllables, so
    // 30 taps still finish the line.
    for (int i = 0; i < 30; ++i) lyrics += "word" + std::to_string(i) + (i < 29 ? " " : "\n");
    lyrics += "next";
    Timing t(lyrics);
    t.model.start();
    EXPECT_EQ(t.labels.upcoming.size(), TimingModel::kMaxLineText);
    EXPECT_EQ(t.labels.upcoming.substr(0, 12), "word0 word1 ");
    for (int i = 0; i < 30; ++i) t.tapAfter(100);
    EXPECT_LE(t.labels.tapped.size(), TimingModel::kMaxLineText);
    EXPECT_EQ(t.labels.upcoming, "next");
}

TEST(TimingClose, KeepSavesAndCloseKeepsTimesInMemoryOnly) {
    Timing kept("a b");
    kept.model.start();
    kept.tapAfter(1000);
    // keep() saves and refreshes before it asks the dialog to close; the host hears of the close
    // when the dialog is gone.
    kept.model.keep();
    kept.model.closed();  // the dialog reports its destruction
    EXPECT_EQ(kept.host.calls, (std::vector<std::string>{"SaveSong 2", "RefreshLyrics", "closed"}));
    EXPECT_EQ(kept.labels.closes, 1);
    EXPECT_EQ(timesOf(kept.host.file, 1), (std::vector<int32_t>{31000, 0}));

    Timing dropped("a b");
    dropped.model.start();
    dropped.tapAfter(1000);
    dropped.model.closed();
    EXPECT_EQ(dropped.host.calls, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(dropped.host.secondaryOpen);
    EXPECT_EQ(timesOf(dropped.host.current, 1), (std::vector<int32_t>{31000, 0}));
    EXPECT_EQ(timesOf(dropped.host.file, 1), (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace karvo
