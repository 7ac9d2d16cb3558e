/*
 * Runs the player core tick by tick over a simulated drive and a clock that the tests move
 * themselves. The usual path is setUp(), one tick that reads the disc, a track choice or
 * playPause(), and then a tick placed at an exact play time, after which the core, the drive, the
 * view and the database are compared. Changes to the drive, such as an opened tray, take effect in
 * the core at the next tick. Tables use a new fixture for each case, so no state carries over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/disc_time.h"
#include "player_fixture.h"

namespace karvo::test {
namespace {

constexpr const char* kKey = "201530";  // the fixture's disc of 20, 15 and 30 seconds

// Ticks so that the tick after the wait lands `playMs` after `startMs`.
void tickAtPlayMs(PlayerFixture& f, int64_t startMs, int64_t playMs) {
    // f.tick() moves the clock on by kTickMs itself, so the wait ends one tick early.
    const int64_t wait = startMs + playMs - kTickMs - f.clock.nowMs();
    // A negative wait means that the ticks already run have passed the wanted play time.
    ASSERT_GE(wait, 0);
    f.advanceMs(wait);
    f.tick();
}

// Starts the node of `track` by choosing it in the track list, as the user
// does; returns the clock then.
int64_t choose(PlayerFixture& f, int track) {
    // The list shows the new selection before the core hears of it.
    f.view.selected = track;
    f.core->trackChosen(track);
    f.settle();
    // Play time counts from here, after the drive has had time to start.
    return f.clock.nowMs();
}

TEST(PlayerTick, DriveStatesAndCaptions) {
    PlayerFixture f;
    f.drive->openTray();
    f.setUp();
    // With the tray open there is no disc to read yet.
    EXPECT_FALSE(f.core->readPending());
    f.tick();
    EXPECT_EQ(f.view.caption, "Karvo CD: Drive Open");

    f.drive->setDiscPresent(false);
    f.drive->closeTray();
    f.tick();
    // One tick sets both captions and the view keeps the last, so the first can be found only in
    // the log.
    EXPECT_TRUE(f.view.logged("caption Karvo CD: Reading Drive"));
    EXPECT_EQ(f.view.caption, "Karvo CD: No CD");
    EXPECT_FALSE(f.core->discLoaded());

    f.drive->setDiscPresent(true);
    f.tick();  // finds the disc
    EXPECT_TRUE(f.core->readPending());
    f.tick();  // reads it
    EXPECT_TRUE(f.core->discLoaded());
    EXPECT_EQ(f.view.caption, "No Artist: No Title");
    EXPECT_EQ(f.view.trackList, (std::vector<int>{1, 2, 3}));

    f.drive->setNotReady(true);
    f.tick();
    EXPECT_EQ(f.view.caption, "Karvo CD: Drive Not Ready");
    EXPECT_FALSE(f.core->discLoaded());
    EXPECT_TRUE(f.view.trackList.empty());
    // Losing the disc clears its data as well as the list, so nothing of the old disc stays
    // behind.
    EXPECT_EQ(f.core->disc().trackCount, 0);

    f.drive->setNotReady(false);
    // A single tick brings the disc back here, against two after the empty drive above.
    f.tick();
    EXPECT_TRUE(f.core->discLoaded());
}

struct ReadCase {
    const char* name;
    bool autoplay;
    const char* stored;  // the stored LastPosition; null: a new disc
    bool plays;
    const char* status;
    int viewers;
    const char* storedAfter;
};

// What happens on reading depends on the stored position: "None" or an empty text means never
// played, so autoplay may start; "0" means stopped, so the disc stays silent even with autoplay
// on; a real position resumes even with autoplay off.
TEST(PlayerTick, ReadingADisc) {
    // The table keeps a pointer into this string, so it must outlive the cases.
    const std::string resumeAt = positionToText(makePosition(2, 0, 5, 0));
    const ReadCase cases[] = {
        {"new disc", false, nullptr, false, "", 0, "None"},
        {"new disc, autoplay", true, nullptr, true, "AUTOPLAYING", 1, "None"},
        {"never played, autoplay", true, "None", true, "AUTOPLAYING", 1, "None"},
        {"empty position counts as never played", true, "", true, "AUTOPLAYING", 1, ""},
        {"nothing to resume", true, "0", false, "", 0, "0"},
        {"resume", false, resumeAt.c_str(), true, "RESUMING", 0, resumeAt.c_str()},
    };
    for (const ReadCase& c : cases) {
        PlayerFixture f({20, 15, 30}, c.autoplay);
        // Without this call the database does not know the disc, and the read adds it with the
        // position "None".
        if (c.stored) f.store(kKey, c.stored);
        f.setUp();
        f.tick();
        ASSERT_TRUE(f.core->discLoaded()) << c.name;
        EXPECT_EQ(f.cd->cdIsPlaying(), c.plays) << c.name;
        EXPECT_EQ(f.core->statusText(), c.status) << c.name;
        EXPECT_EQ(f.view.viewersOpened, c.viewers) << c.name;
        ASSERT_NE(f.db.disc(kKey), nullptr) << c.name;
        EXPECT_EQ(f.db.disc(kKey)->lastPosition, c.storedAfter) << c.name;
    }
}

TEST(PlayerTick, ResumeStartsAtThePositionAndHoldsOneTick) {
    PlayerFixture f;
    f.store(kKey, positionToText(makePosition(2, 0, 5, 0)));
    f.setUp();
    f.tick();
    // The reading tick does not supervise play: the stored position stays.
    EXPECT_FALSE(f.core->resumeHold());
    EXPECT_EQ(f.lastPosition(), positionToText(makePosition(2, 0, 5, 0)));
    EXPECT_EQ(f.currentTrack(), 2);
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 5, 0));
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAYING");
    f.tick();
    EXPECT_EQ(f.core->disc().lastPosition, positionToText(f.core->position()));
    EXPECT_EQ(f.core->position().track(), 2);
    // One tick of play after the resume point: 24 frames at 75 a second are 0.32 s.
    EXPECT_EQ(f.core->position(), makePosition(2, 0, 5, 24));
}

TEST(PlayerTick, ResumeOfATrackNotInTheOrderStaysStopped) {
    PlayerFixture f;
    // The disc has three tracks, so no node matches track 9 and nothing is started in its place.
    f.store(kKey, positionToText(makePosition(9, 0, 5, 0)));
    f.setUp();
    f.tick();
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_FALSE(f.core->order().hasCurrent());
}

TEST(PlayerTick, DiscWithNothingToResumeStopsAPlayingDrive) {
    PlayerFixture f({20, 15, 30}, true);
    f.store(kKey, "0");
    f.setUp();
    // The drive is set playing behind the core's back, before the tick that reads the disc.
    ASSERT_TRUE(f.cd->cdOpen());
    f.cd->cdPlayTrack(1);
    f.settle();
    ASSERT_TRUE(f.cd->cdIsPlaying());
    f.tick();
    // The stored "0" wins over both the running drive and autoplay.
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_FALSE(f.core->playStarted());
}

TEST(PlayerTick, OpeningTheDoorStoresTheDiscAndClosingResumes) {
    PlayerFixture f;
    f.playing();
    f.tick(10);
    const std::string before = f.lastPosition();
    const int saves = f.files.databaseSaves;
    f.drive->openTray();
    f.tick();
    EXPECT_EQ(f.view.caption, "Karvo CD: Drive Open");
    // The position goes into the database when the door opens, before the core drops the disc,
    // with a single save.
    EXPECT_EQ(f.db.disc(kKey)->lastPosition, before);
    EXPECT_EQ(f.files.databaseSaves, saves + 1);
    EXPECT_TRUE(f.view.trackList.empty());
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAY");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Stop], "STOPPED");
    EXPECT_TRUE(f.core->order().empty());

    f.drive->closeTray();
    f.tick();
    EXPECT_EQ(f.core->statusText(), "RESUMING");
    // The disc is read afresh, so play goes on from the position stored at the opening and not
    // from the start.
    EXPECT_EQ(f.cd->cdGetPosition(), positionFromText(before));
    EXPECT_TRUE(f.cd->cdIsPlaying());
}

// Track 1 lasts 20 s and a second has 75 frames, so 20067 ms is 67 ms into track 2, which is frame
// 5 and still counts as track 1. At 20080 ms the drive is at frame 6 and the order moves on.
TEST(PlayerTick, TrackChangeCountsFromFrameSix) {
    struct Case {
        int64_t playMs;
        DiscPosition seen;
        bool changes;
    };
    const Case cases[] = {
        {20040, makePosition(2, 0, 0, 3), false},
        {20067, makePosition(2, 0, 0, 5), false},
        {20080, makePosition(2, 0, 0, 6), true},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        f.setUp();
        f.tick();
        const int64_t start = choose(f, 1);
        f.tick(2);
        tickAtPlayMs(f, start, c.playMs);
        EXPECT_EQ(f.core->position(), c.seen) << "at " << c.playMs << " ms";
        EXPECT_EQ(f.currentTrack(), c.changes ? 2 : 1) << "at " << c.playMs << " ms";
        // The next node starts over from its beginning.
        if (c.changes) EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 0, 0)) << "at " << c.playMs << " ms";
        EXPECT_EQ(f.view.selected, f.currentTrack());
    }
}

// One tick that comes long after the one before, as when the program was held up, and the node
// that must be current afterwards.
struct LateCase {
    const char* name;
    int deselect;    // 0: none
    int from;        // the node started
    int ticksFirst;  // ticks on time before the late one
    int64_t tickMs;  // play time of the late tick
    int ticksAfter;  // ticks on time after it
    int current;     // 0: none
    bool playing;
};

// The order moves on by one node, wherever the drive has got to. At 40000 ms the drive is past
// tracks 1 and 2 (20 + 15 = 35 s) and inside track 3, yet node 2 plays next. With track 2
// deselected, 20500 ms finds the drive in track 2 and node 3 is started instead.
TEST(PlayerTick, LateTickStillAdvancesThroughTheOrder) {
    const LateCase cases[] = {
        {"next track, two seconds in", 0, 1, 2, 22000, 0, 2, true},
        {"next node elsewhere on the disc", 2, 1, 2, 20500, 0, 3, true},
        {"two tracks on, the next node is still next", 0, 1, 2, 40000, 0, 2, true},
        {"the disc ended during the wait", 0, 3, 2, 31000, 0, 0, false},
        {"the first tick after the request is late", 0, 1, 0, 22000, 1, 2, true},
    };
    for (const LateCase& c : cases) {
        PlayerFixture f;
        f.setUp();
        f.tick();
        if (c.deselect) {
            f.core->disc().track(c.deselect).play = false;
            // The play flag is read when an order is built, so the change needs a rebuild before a
            // track is chosen.
            f.core->rebuildOrder({.reloadLyrics = false});
        }
        const int64_t start = choose(f, c.from);
        f.tick(c.ticksFirst);
        tickAtPlayMs(f, start, c.tickMs);
        f.tick(c.ticksAfter);
        EXPECT_EQ(f.currentTrack(), c.current) << c.name;
        EXPECT_EQ(f.cd->cdIsPlaying(), c.playing) << c.name;
        // The new node started from its beginning at the tick that saw the change.
        if (c.current) {
            const DiscPosition now = f.cd->cdGetPosition();
            EXPECT_EQ(now.track(), c.current) << c.name;
            // In hundredths of a second, with up to 34 for each tick after the change. With
            // ticksAfter 0 the node must stand exactly at its beginning.
            EXPECT_LE(positionToHundredths(now), c.ticksAfter * 34) << c.name;
        }
    }
}

// What happens after the last node, with the two ways to get there: the disc itself ends, or the
// drive runs on into a track that the order leaves out.
struct EndCase {
    const char* name;
    bool repeat;
    bool lastOnDisc;  // the last node is the disc's last track (else track 3 is deselected)
    bool iconic;
    const char* status;
    int current;  // 0: none
};

TEST(PlayerTick, EndOfTheOrder) {
    const EndCase cases[] = {
        {"disc ends", false, true, true, "", 0},
        {"drive runs on past the order", false, false, false, "STOPPED", 0},
        {"repeat after the disc ended", true, true, false, "", 1},
        {"repeat while the drive plays on", true, false, false, "REPEATING", 1},
    };
    for (const EndCase& c : cases) {
        PlayerFixture f;
        f.setUp();
        f.tick();
        if (!c.lastOnDisc) {
            f.core->disc().track(3).play = false;
            f.core->rebuildOrder({.reloadLyrics = false});
        }
        if (c.repeat) f.core->repeat();
        f.core->setIconic(c.iconic);
        const int last = c.lastOnDisc ? 3 : 2;
        const int64_t start = choose(f, last);
        f.tick(20);  // the status word of REPEAT ON is gone
        // Half a second past the end of the last node: 30500 ms for track 3, where the disc is
        // over, or 15500 ms for track 2, where the drive is already in track 3.
        tickAtPlayMs(f, start, f.core->disc().track(last).length * 1000 + 500);
        EXPECT_EQ(f.currentTrack(), c.current) << c.name;
        // A word no longer on display counts as no status.
        EXPECT_EQ(f.core->statusActive() ? f.core->statusText() : "", c.status) << c.name;
        EXPECT_EQ(f.core->playStarted(), c.repeat) << c.name;
        EXPECT_EQ(f.cd->cdIsPlaying(), c.repeat) << c.name;
        // A minimized window is brought back when play ends.
        EXPECT_EQ(f.view.windowRestores, c.iconic ? 1 : 0) << c.name;
        if (!c.repeat) {
            // The stored "0" keeps a finished disc from resuming at its next read.
            EXPECT_EQ(f.lastPosition(), "0") << c.name;
            EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAY") << c.name;
            EXPECT_EQ(f.view.selected, std::nullopt) << c.name;
        }
    }
}

TEST(PlayerTick, RepeatWithReshuffleRebuildsTheOrder) {
    // Six tracks of equal length, so whichever the shuffle puts last ends after 5 s.
    PlayerFixture f({5, 5, 5, 5, 5, 5});
    f.setUp();
    f.tick();
    f.core->settings().reshuffleAtEnd = true;
    // Turns shuffle on; the order copied below is already the shuffled one.
    f.core->modeButton(ModeThird::Right);
    f.core->repeat();
    const std::vector<int> first(f.core->order().tracks().begin(), f.core->order().tracks().end());
    const int last = first.back();
    const int64_t start = choose(f, last);
    f.tick(2);
    tickAtPlayMs(f, start, 5500);
    // The repeat starts at the first node of the new order, and the drive must be at the beginning
    // of that track.
    EXPECT_EQ(f.core->order().current(), 0);
    EXPECT_TRUE(f.cd->cdIsPlaying());
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(f.currentTrack(), 0, 0, 0));
    EXPECT_NE(std::vector<int>(f.core->order().tracks().begin(), f.core->order().tracks().end()), first);
    // The list on screen stays in disc order, whatever order the shuffle plays.
    EXPECT_EQ(f.view.trackList, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(PlayerTick, ProgramWithSideMarkers) {
    PlayerFixture f({3, 3, 3, 3, 3, 3, 4, 3});
    // The program gives three nodes: 2 with a mark, 7 without and 7 with one. A marked node is
    // cued and waits for playPause(), an unmarked one plays at once.
    f.store("33333343", "0", false, true, "SI0207SI07");
    f.setUp();
    f.tick();
    ASSERT_EQ(f.core->order().size(), 3);

    f.core->playPause();  // the first node is cued, not played
    f.settle();
    EXPECT_TRUE(f.core->paused());
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PAUSED");
    // A cued node is stored as its bare track number, with no time.
    EXPECT_EQ(f.lastPosition(), "2");
    EXPECT_FALSE(f.cd->cdIsPlaying());

    f.core->playPause();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "RESUMING");
    EXPECT_TRUE(f.cd->cdIsPlaying());
    int64_t start = f.clock.nowMs();
    f.tick();
    // Track 2 lasts 3 s, so at 3500 ms the drive has run into track 3, which the program does not
    // name.
    tickAtPlayMs(f, start, 3500);  // into track 3: the next node, 7, plays
    EXPECT_EQ(f.core->order().current(), 1);
    start = f.clock.nowMs();
    f.tick();
    // Track 7 lasts 4 s, so 4500 ms is past its end.
    tickAtPlayMs(f, start, 4500);  // into track 8: the second 7 is cued
    EXPECT_EQ(f.core->order().current(), 2);
    EXPECT_TRUE(f.core->paused());
    EXPECT_EQ(f.lastPosition(), "7");
    // Further ticks must not take the waiting node for a finished one and move on.
    f.tick(3);
    EXPECT_EQ(f.core->order().current(), 2);

    f.core->playPause();  // resumes the cued node, not the first 7
    f.settle();
    EXPECT_EQ(f.core->order().current(), 2);
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(7, 0, 0, 0));
    start = f.clock.nowMs();
    f.tick();
    tickAtPlayMs(f, start, 4500);
    // After the third node the program is over: no node is current and the cue is not repeated.
    EXPECT_FALSE(f.core->order().hasCurrent());
    EXPECT_EQ(f.core->statusText(), "STOPPED");
}

TEST(PlayerTick, SecondaryWindowStopsTheTick) {
    PlayerFixture f;
    f.playing();
    f.core->setSecondaryWindowOpen(true);
    const std::string before = f.lastPosition();
    const size_t logged = f.view.log.size();
    // Long enough to leave track 1, which lasts 20 s, so a tick that did its work would change the
    // track and draw.
    f.advanceMs(25000);
    f.tick();
    EXPECT_EQ(f.lastPosition(), before);
    EXPECT_EQ(f.currentTrack(), 1);
    EXPECT_EQ(f.view.log.size(), logged);
}

TEST(PlayerTick, TimeText) {
    struct Case {
        bool elapsed;
        const char* text;
    };
    for (Case c : {Case{true, "1:05"}, Case{false, "-3:00"}}) {
        PlayerFixture f({245, 198, 301});
        f.setUp();
        f.tick();
        // Elapsed time is the mode at the start; one toggle gives the remaining time.
        if (!c.elapsed) f.core->toggleElapsedMode();
        const int64_t start = choose(f, 1);
        f.tick(30);  // the status word of the choice is gone
        // 65 s into a track of 245 s shows "1:05" elapsed, or 245 - 65 = 180 s left as "-3:00".
        tickAtPlayMs(f, start, 65000);
        EXPECT_EQ(f.view.timeText, c.text) << "elapsed " << c.elapsed;
        EXPECT_EQ(f.core->shownTime(), c.text);
    }
}

TEST(PlayerTick, StatusWordSlidesInThenShrinks) {
    PlayerFixture f;
    f.playing();
    f.tick(12);
    // Drops the draws of earlier status words, so the comparison starts with this one.
    f.view.statusDraws.clear();
    f.core->showStatus("OFF");
    // The word takes twelve draws: nine while it moves left from 102 to 6 in steps of 12, then
    // three that each cut off its first letter. The thirteenth tick draws the time.
    f.tick(13);
    const std::vector<std::pair<std::string, int>> expected = {
        {"OFF", 102}, {"OFF", 90}, {"OFF", 78}, {"OFF", 66}, {"OFF", 54}, {"OFF", 42},
        {"OFF", 30},  {"OFF", 18}, {"OFF", 6},  {"FF", 6},   {"F", 6},    {"", 6},
    };
    EXPECT_EQ(f.view.statusDraws, expected);
    EXPECT_FALSE(f.core->statusActive());
    // The tick after the word draws the time in full again.
    EXPECT_FALSE(f.core->shownTime().empty());
    std::string lastTime;
    for (const std::string& entry : f.view.log)
        if (entry.rfind("time ", 0) == 0) lastTime = entry;
    // "cleared" marks the draw that also wipes the area the word was in.
    EXPECT_EQ(lastTime, "time " + f.core->shownTime() + " cleared");
}

TEST(PlayerTick, PausedTickDrawsNothing) {
    PlayerFixture f;
    f.playing();
    f.core->playPause();
    // Twenty ticks let the status word of the pause run out, so the tick counted below has nothing
    // left to animate.
    f.tick(20);
    const int draws = f.view.drawCalls;
    f.tick();
    EXPECT_EQ(f.view.drawCalls, draws);
}

TEST(PlayerTick, LayoutFollowsThePartCount) {
    PlayerFixture f;
    f.files.stored.windowHeights[2] = 300;
    f.lyrics.timedParts[2] = 2;
    f.setUp();
    f.tick();
    // The lyrics file is named before the track is chosen, since the choice loads the song.
    std::strcpy(f.core->disc().track(2).file, "SONG2.KCD");
    choose(f, 2);
    EXPECT_TRUE(f.core->songTimed());
    // Choosing a timed song resizes the window at once, to the height of 300 set above.
    EXPECT_EQ(f.view.windowPlacement, (std::vector<int>{10, 23, 550, 300}));
    f.core->stop();
    // Stopping only notes that the layout must change; the next tick brings the window back to
    // 200.
    EXPECT_TRUE(f.core->layoutPending());
    f.tick();
    EXPECT_TRUE(f.view.logged("size 550x200"));
    EXPECT_FALSE(f.core->songTimed());
}

}  // namespace
}  // namespace karvo::test
