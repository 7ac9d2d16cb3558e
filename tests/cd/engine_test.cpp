/*
 * Drives CdDriver through its cd calls and checks both what it reports and which disc frames
 * reached the sink. The tests mostly follow one path: build a fixture, give a command, advance the
 * manual clock, then compare position, milliseconds and recording. They cover play, pause, cue,
 * ranges, scratches, tray changes, bad requests, failed opening and shutdown. The last test swaps
 * in a drive that gets stuck, to show that a command cuts a read short. Time in the fixture moves
 * only by advanceMs, so frame counts can be compared exactly.
 */
#include <gtest/gtest.h>

#include "cd/disc_position.h"
#include "engine_fixture.h"
#include "support/slow_drive.h"

namespace karvo {
namespace {

// Disc of 30, 40 and 50 seconds: track 2 starts at 30 s, track 3 at 70 s.
constexpr int64_t kTrack2 = 30 * 44100;
constexpr int64_t kTrack3 = 70 * 44100;

TEST(CdEngine, PlayTrackPlaysThatTrackFromItsStart) {
    EngineFixture f;
    f.cd->cdPlayTrack(2);
    f.cd->settle();
    EXPECT_TRUE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 0, 0));
    // One second is 44100 frames, heard from the first frame of track 2. The track position then
    // reads one second, while the disc time reads 30000 + 1000 ms.
    f.advanceMs(1000);
    EXPECT_TRUE(heardExactly(f, {{kTrack2, 44100}}));
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 1, 0));
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 31000);
    EXPECT_EQ(f.cd->cdTrackSeconds(), 1);
}

TEST(CdEngine, PlayRunsOnIntoTheNextTrackAndStopsAtTheEndOfTheDisc) {
    EngineFixture f;
    // Second 39 of the 40 second track 2 is disc second 69, so two seconds of play give one second
    // on each side of the border at 70 s, with no frame lost or repeated.
    f.cd->cdPlayFrom(makePosition(2, 0, 39, 0));
    f.advanceMs(2000);
    EXPECT_TRUE(heardExactly(f, {{kTrack3 - 44100, 2 * 44100}}));
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(3, 0, 1, 0));
    EXPECT_EQ(f.cd->cdTrackSeconds(), 1);

    // One second is left before the disc end at 120 s. Of the three seconds advanced only that one
    // is heard, which brings the recording to 3 * 44100 frames, and the time stays at the end of
    // the disc.
    f.cd->cdPlayFrom(makePosition(3, 0, 49, 0));
    f.advanceMs(3000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.sink->playedFrames(), 3 * 44100);
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 120000);
}

TEST(CdEngine, PlayStepsOverAGapBetweenAudioTracks) {
    // Track 2 at 20 s: ten seconds where a data track would be.
    EngineFixture f(SyntheticDisc::withTracks({{1, 0, 750}, {2, 1500, 750}}));
    EXPECT_EQ(f.cd->cdTrackLength(2), 10);
    f.cd->cdPlayFrom(makePosition(1, 0, 9, 0));
    f.advanceMs(2000);
    EXPECT_TRUE(heardExactly(f, {{9 * 44100, 44100}, {20 * 44100, 44100}}));
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 1, 0));
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 21000);
}

TEST(CdEngine, PositionsAreRelativeToTheTrackAndMillisecondsToTheDisc) {
    struct Case {
        DiscPosition from;
        int64_t afterMs;
        DiscPosition position;
        int32_t ms;
    };
    // Disc of 30 s, 200 s, 50 s: track 2 runs past a minute.
    const Case cases[] = {
        {makePosition(1, 0, 0, 0), 0, makePosition(1, 0, 0, 0), 0},
        {makePosition(1, 0, 10, 5), 100, makePosition(1, 0, 10, 12), 10166},  // 7.5 sectors on
        {makePosition(1, 0, 0, 0), 10, makePosition(1, 0, 0, 0), 10},         // inside sector 0
        {makePosition(2, 1, 2, 3), 0, makePosition(2, 1, 2, 3), 92040},
        {makePosition(2, 2, 59, 74), 20, makePosition(2, 3, 0, 0), 210006},
        {makePosition(1, 0, 29, 74), 20, makePosition(2, 0, 0, 0), 30006},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no case starts from the position another one left.
        EngineFixture f({30, 200, 50});
        f.cd->cdPlayFrom(c.from);
        f.advanceMs(c.afterMs);
        SCOPED_TRACE(testing::Message() << "from " << c.from.packed << " after " << c.afterMs << " ms");
        EXPECT_EQ(f.cd->cdGetPosition().packed, c.position.packed);
        EXPECT_EQ(f.cd->cdGetMilliseconds(), c.ms);
    }
}

TEST(CdEngine, PauseHoldsAndPlayFromResumesAtTheSameSample) {
    EngineFixture f;
    f.cd->cdPlayTrack(1);
    // 44232 frames is 75 sectors and 132 frames, so the pause falls 132 frames into the sector
    // that position 0:01:00 names.
    f.advanceMs(1003);  // inside a sector
    f.cd->cdPause();
    const DiscPosition held = f.cd->cdGetPosition();
    const int64_t heard = f.sink->playedFrames();
    EXPECT_EQ(heard, msToFrames(1003));
    EXPECT_EQ(held, makePosition(1, 0, 1, 0));

    f.advanceMs(2000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.cd->cdGetPosition(), held);
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 1002);  // 44232 frames
    EXPECT_EQ(f.sink->playedFrames(), heard);

    // The held position can name only the start of the sector, frame 44100. Play from it must
    // still go on at frame 44232: the recording below is one unbroken stretch from 0, so replaying
    // the first 132 frames of the sector would fail the test.
    f.cd->cdPlayFrom(held);
    f.advanceMs(500);
    EXPECT_TRUE(f.cd->cdIsPlaying());
    EXPECT_TRUE(heardExactly(f, {{0, heard + msToFrames(500)}}));
}

TEST(CdEngine, CueHoldsPausedAtTheTrackStart) {
    EngineFixture f;
    f.cd->cdPlayTrack(1);
    f.advanceMs(500);
    // Cueing ends the play of track 1, so the second that follows adds nothing to the 500 ms
    // already recorded.
    f.cd->cdCueTrack(3);
    f.advanceMs(1000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(3, 0, 0, 0));
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 70000);
    EXPECT_EQ(f.sink->playedFrames(), msToFrames(500));

    // The start of track 3 comes directly after the 500 ms of track 1 in the recording, so the cue
    // itself left no sound behind.
    f.cd->cdPlayFrom(makePosition(3, 0, 0, 0));
    f.advanceMs(100);
    EXPECT_TRUE(heardExactly(f, {{0, msToFrames(500)}, {kTrack3, msToFrames(100)}}));
}

TEST(CdEngine, RangePlaysTheStretchThenStops) {
    EngineFixture f;
    f.cd->cdPlayRange(1000, 1500);
    // 400 ms lies inside the 500 ms range, so play must still be on. The next step goes well past
    // the end, which shows that the range stops by itself at 1500 ms and not one frame later.
    f.advanceMs(400);
    EXPECT_TRUE(f.cd->cdIsPlaying());
    f.advanceMs(1000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_TRUE(heardExactly(f, {{msToFrames(1000), msToFrames(500)}}));
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 1500);
}

TEST(CdEngine, StopHoldsThePositionAndLaterPlayStartsAfresh) {
    EngineFixture f;
    f.cd->cdPlayTrack(2);
    f.advanceMs(250);
    f.cd->cdStop();
    f.advanceMs(1000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    // 250 ms into track 2 is 30250 ms on the disc, and the second after the stop does not move it.
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 30250);
    f.cd->cdPause();  // nothing to pause
    EXPECT_FALSE(f.cd->cdIsPlaying());
    f.cd->cdPlayTrack(1);
    f.advanceMs(100);
    // After the stop the recording continues with track 1 from frame 0. Audio of track 2 that was
    // read ahead but not heard must not appear between the two stretches.
    EXPECT_TRUE(heardExactly(f, {{kTrack2, msToFrames(250)}, {0, msToFrames(100)}}));
}

TEST(CdEngine, DefectsShowAsPositionJumpsWhenHeard) {
    struct Case {
        const char* name;
        std::vector<Scratch> scratches;
        int32_t badSector;         // a sector the drive itself cannot read; -1 for none
        std::vector<Heard> heard;  // in the first 4 s
    };
    using K = Scratch::Kind;
    // 2000 ms is sector 150; 480 ms is 36 sectors.
    const int64_t at = msToFrames(2000), len = msToFrames(480);
    // The forward jump loses its length: after frame 88200 comes 109368. The circular skip goes
    // back by its length twice; the third stretch covers the second repeat and then runs on, so
    // 2000 + 480 + 1520 ms make up the four seconds. The unreadable sector on the drive costs just
    // its own 588 frames. A negative length or a repeat count of 0 leaves play unchanged.
    const Case cases[] = {
        {"forward jump", {{K::ForwardJump, 2000, 480, 1}}, -1, {{0, at}, {at + len, msToFrames(2000)}}},
        {"circular skip twice",
         {{K::CircularSkip, 2000, 480, 2}},
         -1,
         {{0, at}, {at - len, len}, {at - len, msToFrames(2000) - len}}},
        {"unreadable scratch", {{K::Unreadable, 2000, 480, 1}}, -1, {{0, at}, {at + len, msToFrames(2000)}}},
        {"unreadable sectors on the drive", {}, 150, {{0, at}, {at + 588, msToFrames(2000)}}},
        {"negative forward jump is ignored", {{K::ForwardJump, 2000, -480, 1}}, -1, {{0, msToFrames(4000)}}},
        {"circular skip with no repeats", {{K::CircularSkip, 2000, 480, 0}}, -1, {{0, msToFrames(4000)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        // Both kinds of damage are set before play begins, so the reads ahead of the sound already
        // meet them.
        f.disc->setScratches(c.scratches);
        if (c.badSector >= 0) f.disc->setBadSectors(c.badSector, 1);
        f.cd->cdPlayTrack(1);
        // Ten milliseconds before the defect the time must still be 1990. Data past the jump may
        // already have been read, but the reported time follows what is heard.
        f.advanceMs(1990);
        EXPECT_EQ(f.cd->cdGetMilliseconds(), 1990);
        f.advanceMs(2010);
        EXPECT_TRUE(heardExactly(f, c.heard));
        const Heard& last = c.heard.back();
        // The time follows the last stretch heard, not the time elapsed. For the circular skip it
        // ends at frame 67032 + 67032 = 134064, which is 3040 ms after four seconds of play.
        EXPECT_EQ(f.cd->cdGetMilliseconds(), (last.from + last.frames) * 1000 / 44100);
    }
}

TEST(CdEngine, DefectsFireAgainOnEachPlayButNotWhenASeekLandsOnThem) {
    EngineFixture f;
    f.disc->setScratches({{Scratch::Kind::CircularSkip, 2000, 480, 1}});
    // The range meets the skip after 100 ms (4410 frames), goes back 480 ms (21168 frames) and
    // then plays the last 100 ms, 29988 frames in all. The repeat does not shorten the range: its
    // end is a place on the disc and not a length of time.
    f.cd->cdPlayRange(1900, 2100);
    f.advanceMs(1000);
    const int64_t at = msToFrames(2000), len = msToFrames(480);
    EXPECT_TRUE(heardExactly(f, {{msToFrames(1900), at - msToFrames(1900)}, {at - len, len}, {at, msToFrames(100)}}));
    f.cd->cdPlayRange(2000, 2100);  // lands on the skip: plays straight through
    f.advanceMs(1000);
    EXPECT_TRUE(heardExactly(
        f, {{msToFrames(1900), at - msToFrames(1900)}, {at - len, len}, {at, msToFrames(100)}, {at, msToFrames(100)}}));
    f.cd->cdPlayRange(1900, 2100);  // a new play: the skip repeats afresh
    f.advanceMs(1000);
    // Two plays through the skip and one that landed on it: 2 * 29988 + 4410 = 64386 frames.
    EXPECT_EQ(f.sink->playedFrames(), 2 * (at - msToFrames(1900) + len + msToFrames(100)) + msToFrames(100));
}

TEST(CdEngine, TrayStatesAsThePlayerPollsThem) {
    struct Case {
        const char* name;
        bool open, present, notReady;
        bool doorOpen, notReadyResult, discPresent;
        int16_t trackCount;
    };
    // An open door counts as not ready too, and hides the disc that is still in the tray. With no
    // usable disc the track count and track lengths are 0.
    const Case cases[] = {
        {"loaded", false, true, false, false, false, true, 3},
        {"door open", true, true, false, true, true, false, 0},
        {"empty", false, false, false, false, true, false, 0},
        {"not ready", false, true, true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.cd->cdPlayTrack(1);
        f.advanceMs(100);
        if (c.open) f.disc->openTray();
        f.disc->setDiscPresent(c.present);
        f.disc->setNotReady(c.notReady);
        // Nothing is advanced or settled after the tray changes, so the status calls have to tell
        // the new state at once, and play counts as ended with it.
        EXPECT_EQ(f.cd->cdDoorOpen(), c.doorOpen);
        EXPECT_EQ(f.cd->cdNotReady(), c.notReadyResult);
        EXPECT_EQ(f.cd->cdDiscPresent(), c.discPresent);
        EXPECT_EQ(f.cd->cdTrackCount(), c.trackCount);
        EXPECT_EQ(f.cd->cdIsPlaying(), c.discPresent);
        EXPECT_EQ(f.cd->cdTrackLength(1), c.discPresent ? 30 : 0);
    }
}

TEST(CdEngine, ADiscThatGoesAwayDuringAReadStopsPlay) {
    EngineFixture f;
    f.cd->cdPlayTrack(1);
    f.advanceMs(100);
    // No status call comes between opening the tray and the advance, so here the end of play has
    // to come from the failing read and not from a poll.
    f.disc->openTray();
    f.advanceMs(3000);  // the ring runs dry and the next read fails
    EXPECT_FALSE(f.cd->cdIsPlaying());
    // Only an upper bound: audio already buffered may still be heard, and its amount is no part of
    // what is tested.
    EXPECT_LT(f.sink->playedFrames(), msToFrames(3100));
}

TEST(CdEngine, RequestsForWhatTheDiscLacksPlayNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the driver of
        // each case is passed in.
        void (*request)(CdDriver&);
    };
    const Case cases[] = {
        {"play track 0", [](CdDriver& cd) { cd.cdPlayTrack(0); }},
        {"play track 100", [](CdDriver& cd) { cd.cdPlayTrack(100); }},
        {"play track 4 of 3", [](CdDriver& cd) { cd.cdPlayTrack(4); }},
        {"play track -1", [](CdDriver& cd) { cd.cdPlayTrack(-1); }},
        {"cue track 0", [](CdDriver& cd) { cd.cdCueTrack(0); }},
        {"play from track 9", [](CdDriver& cd) { cd.cdPlayFrom(makePosition(9, 0, 0, 0)); }},
        {"play from position 0", [](CdDriver& cd) { cd.cdPlayFrom(DiscPosition{}); }},
        {"play from past the disc end", [](CdDriver& cd) { cd.cdPlayFrom(makePosition(3, 5, 0, 0)); }},
        {"range past the disc end", [](CdDriver& cd) { cd.cdPlayRange(200000, 300000); }},
        {"range ending before it starts", [](CdDriver& cd) { cd.cdPlayRange(5000, 4000); }},
        {"empty range", [](CdDriver& cd) { cd.cdPlayRange(5000, 5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.cd->cdPlayTrack(1);
        f.advanceMs(100);
        // Track 1 is playing when the request comes. A request that cannot be met also ends that
        // play, so the recording stays at its first 100 ms.
        c.request(*f.cd);
        f.advanceMs(1000);
        EXPECT_FALSE(f.cd->cdIsPlaying());
        EXPECT_EQ(f.sink->playedFrames(), msToFrames(100));
    }
    EngineFixture f;
    EXPECT_EQ(f.cd->cdTrackLength(0), 0);
    EXPECT_EQ(f.cd->cdTrackLength(4), 0);
    EXPECT_EQ(f.cd->cdTrackLength(3), 50);
}

TEST(CdEngine, RangesAndSeeksPastATrackEndPlayOnAsTheDiscAllows) {
    EngineFixture f;
    // A range that starts on the disc is cut at the disc end, here after 500 ms. One that starts
    // past the end plays nothing at all, as the test above shows.
    f.cd->cdPlayRange(119500, 200000);  // runs into the disc end
    f.advanceMs(1000);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_TRUE(heardExactly(f, {{msToFrames(119500), msToFrames(500)}}));

    EngineFixture g;
    g.cd->cdPlayFrom(makePosition(1, 0, 45, 0));  // track 1 is 30 s: 15 s into track 2
    g.advanceMs(10);
    EXPECT_EQ(g.cd->cdGetPosition(), makePosition(2, 0, 15, 0));
}

// A drive with no disc that refuses to open, and gives a name and a reason the test can look for
// in the driver's error text.
class FailingDrive final : public Drive {
public:
    TrayState trayState() override { return TrayState::Empty; }
    std::vector<TrackInfo> tracks() override { return {}; }
    ReadStatus readSectors(int32_t, int, std::span<int16_t>) override { return ReadStatus::NoDisc; }
    std::string name() const override { return "/dev/sr7"; }
    // Writes the reason straight through error, so the caller has to pass a string.
    bool open(std::string* error) override {
        *error = "no such device";
        return false;
    }
};

TEST(CdEngine, OpenFailsNamingTheDriveAndTheReason) {
    ManualClock clock;
    CdDriver cd(std::make_unique<FailingDrive>(), std::make_unique<RecordingSink>(clock), clock);
    EXPECT_FALSE(cd.cdOpen());
    // The error text is the drive's name, a colon and the reason. After this failure the track
    // calls must still be harmless: no play and no tracks.
    EXPECT_EQ(cd.lastError(), "/dev/sr7: no such device");
    cd.cdPlayTrack(1);
    EXPECT_FALSE(cd.cdIsPlaying());
    EXPECT_EQ(cd.cdTrackCount(), 0);

    EngineFixture f;
    EXPECT_TRUE(f.cd->cdOpen());
    EXPECT_EQ(f.cd->lastError(), "");
}

TEST(CdEngine, CloseAndDestructionWhilePlayingEndCleanly) {
    EngineFixture f;
    f.cd->cdPlayTrack(1);
    f.advanceMs(100);
    f.cd->cdClose();
    EXPECT_FALSE(f.cd->cdIsPlaying());
    f.cd->cdPlayTrack(2);  // after close: nothing
    f.cd->settle();
    EXPECT_FALSE(f.cd->cdIsPlaying());

    // A second fixture, because the first driver is already closed and would not show what
    // destruction during play does.
    EngineFixture g;
    g.cd->cdPlayTrack(1);
    g.advanceMs(100);
    g.cd.reset();  // joins both threads while the player sleeps on the clock
    // Getting here is the test: a thread that did not end would keep the reset above from
    // returning.
    SUCCEED();
}

TEST(CdEngine, CommandsWinOverADriveRetryingADamagedStretch) {
    // Track 1 is damaged from 5 s for 200 sectors; each bad sector holds the
    // drive for two seconds unless the read is cancelled.
    struct Case {
        const char* name;
        void (*command)(CdDriver&);
        bool playing;
        int track;  // heard after the command, 0: nothing
    };
    const Case cases[] = {
        {"track change", [](CdDriver& cd) { cd.cdPlayTrack(2); }, true, 2},
        {"seek", [](CdDriver& cd) { cd.cdPlayFrom(makePosition(1, 0, 20, 0)); }, true, 1},
        {"stop", [](CdDriver& cd) { cd.cdStop(); }, false, 0},
        {"quit", [](CdDriver& cd) { cd.cdClose(); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        auto slow = std::make_unique<test::SlowDrive>(SyntheticDisc::withSeconds({30, 40}));
        test::SlowDrive& drive = *slow;
        // Sectors 375 to 574 are bad. The seek at 20 s goes to sector 1500 and the track change to
        // another track, so both targets lie outside the stretch and can be read without delay.
        drive.setBadStretch(5 * 75, 200, std::chrono::seconds(2));
        auto recording = std::make_unique<RecordingSink>(clock);
        // References to the drive and the sink are taken before the driver becomes their owner,
        // since the checks below still need both.
        RecordingSink& sink = *recording;
        CdDriver cd(std::move(slow), std::move(recording), clock);
        // Play starts on the first bad sector, so no sound can come before the command and the
        // frame counts below belong to the command alone.
        cd.cdPlayFrom(makePosition(1, 0, 5, 0));
        // Makes sure the command arrives while a read is held up. Without this wait it could come
        // before the read begins, and nothing would be there to cancel.
        drive.waitUntilStuck();
        c.command(cd);
        cd.settle();
        clock.advanceMs(500);
        cd.settle();
        EXPECT_GE(drive.cancelledReads(), 1) << "the stuck read was not cut short";
        EXPECT_EQ(cd.cdIsPlaying(), c.playing);
        if (c.track) {
            EXPECT_EQ(cd.cdGetPosition().track(), c.track);
            // Exactly 500 ms: the new play starts at its target without waiting out the bad
            // sector.
            EXPECT_EQ(sink.playedFrames(), msToFrames(500));
        } else {
            EXPECT_EQ(sink.playedFrames(), 0);
        }
    }
}

}  // namespace
}  // namespace karvo
