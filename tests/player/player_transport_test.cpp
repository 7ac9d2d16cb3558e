/*
 * Drives PlayerCore through its transport commands against a simulated drive and checks both sides
 * of the result: where the drive stands and what the recording view, prompts and lyrics were told.
 * A test first calls setUp() and tick() so that the disc is read, then gives a command and calls
 * settle() before it asks the drive for its position. Time moves only when a test calls tick() or
 * advanceMs(), which makes positions exact. Effects on the view and the lyrics are measured as
 * differences from a count taken just before the command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/disc_time.h"
#include "player_fixture.h"

namespace karvo::test {
namespace {

// Taken before and after a command, the count shows whether the command touched the status display
// at all.
int clearedStatus(const RecordingPlayerView& view) {
    return static_cast<int>(std::count(view.log.begin(), view.log.end(), "clear status"));
}

// Returns a copy, so that the order from before a reshuffle can still be compared after the core
// has built a new one.
std::vector<int> orderOf(const PlayerCore& core) {
    return {core.order().tracks().begin(), core.order().tracks().end()};
}

TEST(Transport, WithoutADisc) {
    struct Case {
        const char* name;
        std::function<void(PlayerCore&)> command;
        bool complains;
    };
    const Case cases[] = {
        {"PLAY", [](PlayerCore& c) { c.playPause(); }, true},
        {"STOP", [](PlayerCore& c) { c.stop(); }, true},
        {"NEXT", [](PlayerCore& c) { c.next(); }, true},
        {"PREV", [](PlayerCore& c) { c.prev(); }, true},
        {"REPEAT", [](PlayerCore& c) { c.repeat(); }, false},
        {"mode left", [](PlayerCore& c) { c.modeButton(ModeThird::Left); }, false},
        {"mode middle", [](PlayerCore& c) { c.modeButton(ModeThird::Middle); }, false},
        {"mode right", [](PlayerCore& c) { c.modeButton(ModeThird::Right); }, false},
        {"track list", [](PlayerCore& c) { c.trackChosen(1); }, false},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        // Set before setUp(), so that the player finds the drive empty from the start.
        f.drive->setDiscPresent(false);
        f.setUp();
        f.tick();
        // Start-up writes to the view as well, so the length is noted here and only what the
        // command adds is judged.
        const size_t logged = f.view.log.size();
        c.command(*f.core);
        f.settle();
        // Commands that need a disc beep once and show one box. The others do nothing and stay
        // quiet: no repeat, no program window, no line in the view's log.
        EXPECT_EQ(f.prompts.beeps, c.complains ? 1 : 0) << c.name;
        EXPECT_EQ(f.prompts.boxes,
                  c.complains ? std::vector<std::string>{"Error: Please Insert A CD"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(f.view.log.size(), logged) << c.name;
        EXPECT_FALSE(f.core->disc().repeat) << c.name;
        EXPECT_FALSE(f.core->secondaryWindowOpen()) << c.name;
        EXPECT_FALSE(f.cd->cdIsPlaying()) << c.name;
    }
}

TEST(Transport, PlayPauseResumeStop) {
    PlayerFixture f;
    f.setUp();
    f.tick();
    f.core->playPause();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "PLAYING");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAYING");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Stop], "STOP");
    EXPECT_TRUE(f.cd->cdIsPlaying());
    f.tick(6);
    const std::string written = f.lastPosition();

    // Play runs on for 100 ms without a tick, so the drive is now past the position last written.
    // This makes the check after resuming able to tell the two positions apart.
    f.advanceMs(100);
    f.core->playPause();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "PAUSED");
    EXPECT_TRUE(f.core->paused());
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PAUSED");
    EXPECT_FALSE(f.cd->cdIsPlaying());
    // Ticks during a pause must not start the drive again.
    f.tick(3);
    EXPECT_FALSE(f.cd->cdIsPlaying());

    // Play goes on from the position of the last tick.
    f.core->playPause();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "RESUMING");
    EXPECT_FALSE(f.core->paused());
    EXPECT_EQ(f.cd->cdGetPosition(), positionFromText(written));
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAYING");
    f.tick();

    f.core->stop();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "STOPPED");
    EXPECT_FALSE(f.cd->cdIsPlaying());
    EXPECT_FALSE(f.core->playStarted());
    EXPECT_FALSE(f.core->order().hasCurrent());
    EXPECT_EQ(f.lastPosition(), "0");
    EXPECT_EQ(f.view.selected, std::nullopt);
    EXPECT_EQ(f.view.bitmaps[ButtonId::Play], "PLAY");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Stop], "STOPPED");
    EXPECT_TRUE(f.core->layoutPending());

    // STOP while stopped shows nothing.
    const int shown = clearedStatus(f.view);
    f.core->stop();
    EXPECT_EQ(clearedStatus(f.view), shown);
}

TEST(Transport, NextWalksTheOrderAndRepeatsAtItsEnd) {
    PlayerFixture f;
    f.setUp();
    f.tick();
    std::vector<int> played;
    for (int i = 0; i < 4; ++i) {
        f.core->next();
        f.settle();
        // 0 stands for a silent drive, which no track number can be mistaken for.
        played.push_back(f.cd->cdIsPlaying() ? f.cd->cdGetPosition().track() : 0);
    }
    // No current node: the first; at the last node without Repeat: nothing.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(f.currentTrack(), 3);

    f.core->repeat();
    EXPECT_EQ(f.core->statusText(), "REPEAT ON");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Repeat], "REPEAT");
    // With Repeat on, NEXT at node 3 wraps to the first node and plays it from its start; the
    // order itself stays 1, 2, 3, as checked below.
    f.core->next();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "REPEATING");
    EXPECT_EQ(f.currentTrack(), 1);
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(1, 0, 0, 0));

    f.core->repeat();
    EXPECT_EQ(f.core->statusText(), "REPEAT OFF");
    EXPECT_EQ(f.view.bitmaps[ButtonId::Repeat], "NOTREPEAT");
    EXPECT_EQ(orderOf(*f.core), (std::vector<int>{1, 2, 3}));
}

TEST(Transport, NextAtTheEndWithReshuffleBuildsANewOrder) {
    // Six tracks have 720 possible orders, so a new shuffle seldom equals the old one, which the
    // EXPECT_NE below would take for no reshuffle.
    PlayerFixture f({5, 5, 5, 5, 5, 5});
    f.setUp();
    f.tick();
    f.core->settings().reshuffleAtEnd = true;
    f.core->modeButton(ModeThird::Right);
    f.core->repeat();
    const std::vector<int> before = orderOf(*f.core);
    // A shuffled order holds a track once, so choosing its last track lands on the last node, and
    // next() then meets the end of the order.
    f.core->trackChosen(before.back());
    f.core->next();
    f.settle();
    EXPECT_EQ(f.core->statusText(), "REPEATING");
    EXPECT_NE(orderOf(*f.core), before);
    EXPECT_EQ(f.core->order().current(), 0);
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(orderOf(*f.core).front(), 0, 0, 0));
}

TEST(Transport, Prev) {
    struct Case {
        const char* name;
        int track;       // the node playing
        int64_t intoMs;  // how far into it
        // When paused, PREV goes back a node without looking at the time: 5 s into track 2 gives
        // track 1, where a playing disc at 3 s restarts track 2.
        bool paused;
        int expected;  // the node played or cued after PREV
    };
    const Case cases[] = {
        {"three seconds into the second restarts it", 2, 3000, false, 2},
        {"within two seconds plays the previous", 2, 1500, false, 1},
        {"the first node restarts", 1, 1000, false, 1},
        {"the first node later restarts", 1, 5000, false, 1},
        {"paused goes back whatever the time", 2, 5000, true, 1},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        f.setUp();
        f.tick();
        f.core->trackChosen(c.track);
        f.settle();
        f.advanceMs(c.intoMs);
        if (c.paused) f.core->playPause();
        f.core->prev();
        f.settle();
        EXPECT_EQ(f.currentTrack(), c.expected) << c.name;
        EXPECT_EQ(f.cd->cdGetPosition(), makePosition(c.expected, 0, 0, 0)) << c.name;
        // PREV keeps the pause: the drive is placed at the start of the track but stays silent.
        EXPECT_EQ(f.cd->cdIsPlaying(), !c.paused) << c.name;
    }
}

TEST(Transport, ModeButtonThirds) {
    PlayerFixture f({5, 5, 5, 5, 5, 5});
    f.setUp();
    f.tick();
    f.core->trackChosen(4);
    f.settle();

    f.core->modeButton(ModeThird::Middle);  // already normal: nothing
    EXPECT_EQ(f.core->statusText(), "");

    f.core->modeButton(ModeThird::Right);
    EXPECT_EQ(f.core->statusText(), "SHUFFLE MODE");
    EXPECT_EQ(f.view.mode, ModeState::Shuffle);
    EXPECT_EQ(orderOf(*f.core).front(), 4);  // the playing track stays first
    EXPECT_EQ(f.currentTrack(), 4);

    f.core->modeButton(ModeThird::Right);
    EXPECT_EQ(f.core->statusText(), "RESHUFFLING");
    EXPECT_EQ(orderOf(*f.core).front(), 4);

    f.core->modeButton(ModeThird::Middle);
    EXPECT_EQ(f.core->statusText(), "NORMAL MODE");
    EXPECT_EQ(f.view.mode, ModeState::Normal);
    EXPECT_FALSE(f.core->disc().shuffle);
    EXPECT_EQ(orderOf(*f.core), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Node 0 of the shuffled order and node 3 of the normal one are both track 4, so the current
    // node has to be looked up again for play to go on in the same track.
    EXPECT_EQ(f.currentTrack(), 4);
    EXPECT_TRUE(f.cd->cdIsPlaying());

    f.core->modeButton(ModeThird::Left);
    EXPECT_EQ(f.view.mode, ModeState::Program);
    EXPECT_EQ(f.view.programWindows, 1);
    EXPECT_TRUE(f.core->secondaryWindowOpen());
    // The left third shows Program and opens the window, but the disc's own program flag stays off
    // at this point.
    EXPECT_FALSE(f.core->disc().program);
}

TEST(Transport, TrackListChoosesTheFirstNodeOfThatTrack) {
    PlayerFixture f({3, 3, 3, 3});
    // Stored before the disc is read, under the key that joins the track lengths: four times 3 s
    // gives "3333". The program plays 2, 4, 2, 4, so track 4 is found at node 1 and not at node 3.
    f.store("3333", "0", false, true, "02040204");
    f.setUp();
    f.tick();
    f.core->trackChosen(4);
    f.settle();
    EXPECT_EQ(f.core->order().current(), 1);
    f.core->trackChosen(3);  // not in the order: the first node
    f.settle();
    EXPECT_EQ(f.core->order().current(), 0);
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(2, 0, 0, 0));
    // A track that the order plays twice is listed once.
    EXPECT_EQ(f.view.trackList, (std::vector<int>{2, 4}));
}

TEST(Transport, seek) {
    struct Case {
        int64_t playMs;
        int direction;
        DiscPosition expected;
    };
    // A seek drops the fraction of the second and moves by two: 61.5 s back is 61 - 2 = 59 s, and
    // 59.5 s forward is 61 s, shown as 1:01. Less than two seconds in, going back stops at the
    // start of the track.
    const Case cases[] = {
        {1000, -1, makePosition(1, 0, 0, 0)},  {1500, -1, makePosition(1, 0, 0, 0)},
        {1000, +1, makePosition(1, 0, 3, 0)},  {61500, -1, makePosition(1, 0, 59, 0)},
        {59500, +1, makePosition(1, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        PlayerFixture f({245, 198, 301});
        f.setUp();
        f.tick();
        f.core->trackChosen(1);
        f.settle();
        f.advanceMs(c.playMs);
        const int resets = f.lyrics.resets;
        f.core->seek(c.direction);
        f.settle();
        EXPECT_EQ(f.cd->cdGetPosition(), c.expected) << c.playMs << " ms, " << c.direction;
        // A seek resets the lyrics exactly once, counted from after the track was started.
        EXPECT_EQ(f.lyrics.resets, resets + 1);
    }
}

TEST(PlayerTransport, ADiscWithItsDataTrackFirstPlaysEveryAudioTrack) {
    // Disc track 1 is 20 s of data; audio tracks 2 (10 s) and 3 (20 s).
    PlayerFixture f(SyntheticDisc::withTracks({{2, 1500, 750}, {3, 2250, 1500}}));
    f.playing();
    // The key and the track count leave the data track out, and the player numbers the audio
    // tracks from 1, so disc track 2 is its track 1.
    EXPECT_STREQ(f.core->disc().discKey, "1020");
    EXPECT_EQ(f.core->disc().trackCount, 2);
    EXPECT_EQ(f.currentTrack(), 1);
    EXPECT_EQ(f.core->position().track(), 1);
    int lastTrack = 0;
    // The audio lasts 30 s; 31 s at three ticks a second is enough to finish it and bounds the
    // loop if play does not stop.
    for (int i = 0; i < 31 * 3 && f.cd->cdIsPlaying(); ++i) {
        f.tick();
        // The highest track is kept because no track is current once the order has ended.
        lastTrack = std::max(lastTrack, f.currentTrack());
    }
    EXPECT_EQ(lastTrack, 2) << "play ran into the last audio track";
    EXPECT_FALSE(f.cd->cdIsPlaying());
    // The drive counts from the start of the disc, data track included: 20 + 10 + 20 s.
    EXPECT_EQ(f.cd->cdGetMilliseconds(), 50'000) << "to the end of disc track 3";
}

}  // namespace
}  // namespace karvo::test
