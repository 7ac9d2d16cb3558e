// The skip detector on the whole path: a scratched synthetic disc played by
// the real engine, the player core acting on the verdicts.
#include <gtest/gtest.h>

#include "player/player_fixture.h"
#include "skip/skip_detector.h"

namespace karvo::test {
namespace {

// Restarts the detector where the player restarts the lyrics display.
struct DetectorReset final : LyricsSource {
    // Not owned; SkipPath sets it before handing this object to the core, which reports a restart
    // through resetSkipCounts.
    SkipDetector* detector = nullptr;
    bool loadSong(CurrentDisc&, int) override { return false; }
    void clearSong() override {}
    void resetDisplay() override {}
    void resetSkipCounts() override { detector->clear(); }
};

constexpr int kIdleMs = 30;  // the idle work samples far more often than this

// Joins the detector to the player fixture: run() does the sampling, the core receives the verdict
// as the host, and the core's reset call comes back through DetectorReset to clear the counts.
struct SkipPath : PlayerFixture {
    SkipDetector detector;
    DetectorReset reset;
    explicit SkipPath(std::vector<int> seconds) : PlayerFixture(std::move(seconds)) {
        reset.detector = &detector;
        core->setLyricsSource(&reset);
    }
    // Idle passes for `ms` with a tick every 333 ms, as the program runs.
    void run(int ms) {
        // Grows by 30 a pass and starts over at zero, so a period of 333 ms is reached on the
        // twelfth pass, at 360 ms.
        int sinceTick = 0;
        // Whole passes only, so the time is rounded up: 3500 ms takes 117 passes, which is 3510
        // ms.
        for (int t = 0; t < ms; t += kIdleMs) {
            advanceMs(kIdleMs);
            sinceTick += kIdleMs;
            if (sinceTick >= kTickMs) {
                sinceTick = 0;
                core->tick();
                settle();
            }
            // Tested again on each pass and after the tick, so a pause, a stop or an opened window
            // takes effect before the next sample. The settings are also read afresh, which lets a
            // test change them while playing.
            if (core->discLoaded() && core->playStarted() && !core->paused() && core->order().hasCurrent() &&
                !core->secondaryWindowOpen() && !core->settings().skip.skipDetectionOff)
                detector.sample(cd->cdGetMilliseconds(), clock, core->settings().skip, prompts, *core);
        }
    }
    // Forward jumps every second of track `track` (disc ms from its start).
    void scratchTrack(int track, int count, Scratch::Kind kind = Scratch::Kind::ForwardJump) {
        // The scratches lie 700 ms apart, the first one second into the track: 1000, 1700, 2400
        // and so on. Twenty of them end at 14,300 ms, so the run length and the track length must
        // leave room for as many as the threshold needs.
        std::vector<Scratch> s;
        const int32_t start = trackStartMs(track);
        for (int i = 0; i < count; ++i)
            s.push_back({kind, start + 1000 + i * 700, kind == Scratch::Kind::ForwardJump ? 400 : 500, 1});
        drive->setScratches(s);
    }
    // Converts the track's first sector at 75 sectors a second, rounding down: sector 2250 gives
    // 30,000 ms. The product is formed in 64 bits before the division. A number not on the disc
    // gives 0.
    int32_t trackStartMs(int track) const {
        int32_t ms = 0;
        for (const auto& t : drive->tracks())
            if (t.number == track) ms = static_cast<int32_t>(int64_t(t.firstSector) * 1000 / 75);
        return ms;
    }
};

TEST(SkipPath, AutoMarksTheTrackDeletedStoresItAndPlaysTheNext) {
    SkipPath f({30, 30, 30});
    // Twenty jumps leave a margin over the default threshold of fifteen.
    f.scratchTrack(1, 20);
    f.playing();
    f.run(15000);
    EXPECT_FALSE(f.core->disc().track(1).play);
    // Must be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(f.db.track(f.core->disc().discKey, 1), nullptr);
    EXPECT_FALSE(f.db.track(f.core->disc().discKey, 1)->play) << "the flag reaches the database";
    EXPECT_EQ(f.currentTrack(), 2);
    EXPECT_TRUE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.core->order().find(1), PlayOrder::kNone) << "the rebuilt order leaves the track out";
}

TEST(SkipPath, LastTrackDeletedStopsOrRepeats) {
    for (bool repeat : {false, true}) {
        SkipPath f({20, 20});
        // The scratches are on the last track, so once it is marked nothing follows it in the
        // order; repeat decides between going back to track 1 and stopping.
        f.scratchTrack(2, 20);
        f.playing();
        if (repeat) f.core->repeat();
        f.core->next();
        f.settle();
        f.run(14000);
        EXPECT_FALSE(f.core->disc().track(2).play) << "repeat " << repeat;
        if (repeat) {
            EXPECT_EQ(f.currentTrack(), 1);
            EXPECT_TRUE(f.cd->cdIsPlaying());
        } else {
            EXPECT_FALSE(f.core->playStarted());
            EXPECT_FALSE(f.cd->cdIsPlaying()) << "the drive stops with the order";
        }
    }
}

TEST(SkipPath, PromptNoAndNoneKeepPlayingTheTrack) {
    for (SkipAction action : {SkipAction::Prompt, SkipAction::None}) {
        SkipPath f({40, 30});
        f.scratchTrack(1, 30);
        f.playing();
        f.core->settings().skip.forwardSkipAction = action;
        f.core->settings().skip.forwardSkipCount = 5;
        // Spare answers: the test asks for at least two boxes and leaves the exact number open.
        f.prompts.answers = {MessageResult::No, MessageResult::No, MessageResult::No};
        f.run(16000);
        EXPECT_TRUE(f.core->disc().track(1).play);
        EXPECT_EQ(f.currentTrack(), 1);
        if (action == SkipAction::Prompt) {
            EXPECT_GE(f.prompts.boxes.size(), 2u) << "the count gathers again after No";
            EXPECT_EQ(f.prompts.boxes[0], "R Azov Ivevuzuzi: Excessive skipping detected. Mark track as deleted?");
        } else {
            EXPECT_TRUE(f.prompts.boxes.empty());
        }
    }
}

TEST(SkipPath, CircularSkipsActOnTheSixthUnlessAnEditorIsOpen) {
    for (bool editorOpen : {true, false}) {
        SkipPath f({40, 30});
        f.scratchTrack(1, 8, Scratch::Kind::CircularSkip);
        f.playing();
        // An open window makes run() skip sampling, so the eight circular skips pass unseen and
        // the track keeps its play flag. With it closed, the sixth skip marks the track.
        f.core->setSecondaryWindowOpen(editorOpen);
        f.run(12000);
        f.core->setSecondaryWindowOpen(false);
        EXPECT_EQ(f.core->disc().track(1).play, editorOpen) << "editor open " << editorOpen;
        if (!editorOpen) EXPECT_EQ(f.currentTrack(), 2);
    }
}

TEST(SkipPath, ASeekRestartsTheCounts) {
    SkipPath f({40, 30});
    // The three jumps, at 1000, 1700 and 2400 ms, are all behind the 3500 ms run, so none is left
    // ahead to be counted after the forward seek.
    f.scratchTrack(1, 3);
    f.playing();
    f.run(3500);
    // Without a count to lose, the zero after the seek would prove nothing.
    ASSERT_GT(f.detector.forwardSkips(), 0);
    f.core->seek(+1);
    EXPECT_EQ(f.detector.forwardSkips(), 0);
    f.run(600);
    EXPECT_EQ(f.detector.forwardSkips(), 0) << "the seek itself is not a skip";
}

}  // namespace
}  // namespace karvo::test
