/*
 * Drives the player's idle work by hand and checks what a pass does, in which order, and how soon
 * the next one is wanted. SingAlongPlayer joins the core, a simulated drive, a manual clock and
 * views that log what they are asked to draw; a test moves the clock, settles the drive and then
 * calls tick(), pass() or frame(). The core has to see play start through tick() before the idle
 * work is tried. FrameSchedule is tested apart from all that, as it turns the answer and the
 * present time into the time of the next pass.
 */
#include "lyrics/idle_action.h"

#include <gtest/gtest.h>

#include <functional>

#include "lyrics/sing_along_player.h"

#include <map>

namespace karvo {
namespace {

using test::SingAlongPlayer;
using test::timedSong;
using Log = std::vector<std::string>;

std::string join(const Log& log) {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : ", ") + e;
    return s;
}

// Track 1 plays a timed duet; the tick has seen it start.
void duetPlaying(SingAlongPlayer& p) {
    // The order counts: the song is attached to a track of a disc already read, and the tick comes
    // after play so that the request is no longer pending when a test begins.
    p.readDisc();
    p.giveSong(1, timedSong({{9000, 9500}, {9200}}), "11111111.KCD");
    p.play();
    p.tick();
}

TEST(IdleActionTest, ARoundRunsEveryStepInOrderForEachPart) {
    SingAlongPlayer p;
    duetPlaying(p);
    ASSERT_FALSE(p.core->playRequested());
    EXPECT_EQ(p.idle.frame(), IdleNeed::Frame);
    // The tab strip and the slider get a turn before each of the two parts, so they keep moving
    // while a band with two voices is drawn.
    EXPECT_EQ(join(p.idleView.log), "tab, slider 1, part 1, tab, slider 1, part 2 copy");
    EXPECT_EQ(p.idle.clockMs(), p.cd->cdGetMilliseconds());
    EXPECT_EQ(p.idle.position().track(), 1);
}

TEST(IdleActionTest, WhatRunsAndHowSoonTheNextPassIsWanted) {
    struct Case {
        const char* name;
        std::function<void(SingAlongPlayer&)> setUp;
        IdleNeed need;
        const char* log;
    };
    // Frame is wanted while a band is drawn or the tab strip slides, Poll while a track plays with
    // no band to draw, and Sleep when nothing moves. An open secondary window therefore lowers a
    // playing duet from Frame to Poll.
    const Case cases[] = {
        {"stopped", [](SingAlongPlayer& p) { p.readDisc(); }, IdleNeed::Sleep, "tab"},
        {"stopped, tab strip sliding",
         [](SingAlongPlayer& p) {
             p.readDisc();
             p.idleView.tabMoving = true;
         },
         IdleNeed::Frame, "tab"},
        {"paused: the thumb stands where play stopped",
         [](SingAlongPlayer& p) {
             duetPlaying(p);
             p.core->playPause();
         },
         IdleNeed::Sleep, "tab, slider 1"},
        {"playing without a song",
         [](SingAlongPlayer& p) {
             p.readDisc();
             p.play();
             p.tick();
         },
         IdleNeed::Poll, "tab, slider 1"},
        {"slider dragged", [](SingAlongPlayer& p) { duetPlaying(p), p.idleView.dragging = true; }, IdleNeed::Frame,
         "tab, part 1, tab, part 2 copy"},
        {"secondary window open: the slider follows, the band rests",
         [](SingAlongPlayer& p) {
             duetPlaying(p);
             p.idleView.dragging = true;
             p.core->setSecondaryWindowOpen(true);
         },
         IdleNeed::Poll, "tab, slider 1"},
        {"minimised: part 1 only",
         [](SingAlongPlayer& p) {
             duetPlaying(p);
             p.idleView.iconic = true;
         },
         IdleNeed::Frame, "tab, slider 1, part 1"},
    };
    for (const Case& c : cases) {
        SingAlongPlayer p;
        c.setUp(p);
        // The set-up may have logged drawing of its own; what is compared is this one frame.
        p.idleView.log.clear();
        const IdleNeed need = p.idle.frame();
        EXPECT_EQ(need, c.need) << c.name;
        EXPECT_EQ(join(p.idleView.log), c.log) << c.name;
    }
}

TEST(IdleActionTest, PausedBothThumbsMoveOnToWherePlayStoppedAsARepaintShowsThem) {
    SingAlongPlayer p;
    duetPlaying(p);
    p.idle.frame();
    // Play runs on past the last frame and tick, then PAUSE.
    p.clock.advanceMs(400);
    // The drive has to catch up with the 400 ms before the pause, or the place where play stopped
    // would equal the last frame's and the test would prove nothing.
    p.settle();
    p.core->playPause();
    const std::optional<DiscPosition> at = p.core->pausedAt();
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, p.core->position());
    // At this point the track slider still shows the older position while the playlist already
    // shows the new one; the next frame has to bring the slider level.
    ASSERT_NE(p.idleView.trackShown, *at);
    EXPECT_EQ(p.view.playlistShown, *at);
    p.idle.frame();
    EXPECT_EQ(p.idleView.trackShown, *at);
    // Dragged, the thumb stays under the mouse.
    p.idleView.trackShown = {};
    p.idleView.dragging = true;
    p.idle.frame();
    EXPECT_EQ(p.idleView.trackShown, DiscPosition{});
}

TEST(IdleActionTest, SkipsAreCountedUnlessSwitchedOffOrAnEditorIsOpen) {
    struct Case {
        bool off;
        bool secondary;
        int forwardSkips;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SingAlongPlayer p;
        p.readDisc();
        p.play();
        p.tick();
        p.core->settings().skip.skipDetectionOff = c.off;
        p.core->setSecondaryWindowOpen(c.secondary);
        // A skip is found by comparing two passes, so this one supplies the position to compare
        // with.
        p.idle.pass();
        // The command goes to the drive past the core, so the core has asked for no jump. From the
        // start of the track to 12 s within 20 ms is far more than play can cover.
        p.cd->cdPlayFrom(makePosition(1, 0, 12, 0));  // the drive jumps ahead by itself
        p.advanceMs(20);
        p.idle.pass();
        EXPECT_EQ(p.skip.forwardSkips(), c.forwardSkips) << "off " << c.off << " secondary " << c.secondary;
    }
}

TEST(IdleActionTest, EnoughForwardSkipsMarkTheTrackDeletedAndPlayGoesOn) {
    SingAlongPlayer p;
    p.readDisc();
    p.play();
    p.tick();
    // With a limit of one, the single jump below is already enough to mark the track.
    p.core->settings().skip.forwardSkipCount = 1;
    p.idle.pass();
    p.cd->cdPlayFrom(makePosition(1, 0, 12, 0));
    p.advanceMs(20);
    p.idle.pass();
    EXPECT_EQ(p.core->statusText(), "DELETING TRACK");
    EXPECT_FALSE(p.core->disc().track(1).play);
    ASSERT_NE(p.db.track(p.core->disc().discKey, 1), nullptr);
    EXPECT_FALSE(p.db.track(p.core->disc().discKey, 1)->play) << "stored at once";
    // Play moves on to track 2 in the core first; the drive follows once it has settled, which is
    // why its own position is checked further down.
    EXPECT_EQ(p.currentTrack(), 2);
    for (int track : p.core->order().tracks()) EXPECT_NE(track, 1) << "out of the order";
    p.settle();
    EXPECT_EQ(p.cd->cdGetPosition().track(), 2);
    EXPECT_EQ(p.skip.forwardSkips(), 0) << "the next track starts counting afresh";
}

TEST(IdleActionTest, MarkingTheLastTrackDeletedStops) {
    SingAlongPlayer p;
    p.readDisc();
    p.play();
    // Two steps from track 1 reach track 3, the last of the disc, so there is no track left for
    // play to go on to.
    p.core->next();
    p.core->next();
    p.tick();
    ASSERT_EQ(p.currentTrack(), 3);
    p.core->markCurrentTrackDeleted("DELETING TRACK");
    EXPECT_FALSE(p.core->playStarted());
    p.settle();
    EXPECT_FALSE(p.cd->cdIsPlaying());
    EXPECT_EQ(p.idle.pass(), IdleNeed::Sleep);
}

TEST(IdleActionTest, TheLyricsDelayMovesEveryCrossingOfTheNowLine) {
    // The play clock of the first frame that draws each syllable at or left
    // of the now line, with a frame every 5 ms.
    auto crossings = [](int delayMs) {
        SingAlongPlayer p;
        p.readDisc();
        Song song;
        for (auto [text, time] : {std::pair{"a", 2000}, {"b", 2300}, {"c", 2900}, {"d", 3400}})
            appendSyllable(song, 1, text, SyllableKind::EndWord, time);
        p.giveSong(1, song, "11111111.KCD");
        p.play();
        p.tick();
        LyricGeometry g;
        g.nowX = 400;
        g.clientWidth = 800;
        g.fontWidth = 10;
        p.lyrics.singAlong().setGeometry(g, 5);
        p.idle.setLyricsDelay(delayMs);
        std::map<std::string, int32_t> crossed;
        // 800 steps of 5 ms cover 4000 ms, enough for the last syllable at 3400 ms even with the
        // 200 ms delay, which puts it at about 3600.
        for (int step = 0; step < 800; ++step) {
            p.clock.advanceMs(5);
            p.settle();
            // Frames are dropped before each pass, so a text found left of the line belongs to the
            // present clock.
            p.idleView.frames.clear();
            p.idle.frame();
            for (const LyricFrame& f : p.idleView.frames)
                for (const LyricText& t : f.texts)
                    if (t.x <= 400) crossed.emplace(t.text, p.idle.clockMs());
        }
        return crossed;
    };
    const auto plain = crossings(0), late = crossings(200), early = crossings(-150);
    ASSERT_EQ(plain.size(), 4u);
    for (const auto& [text, clock] : plain) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(late.count(text) && early.count(text));
        // A positive delay makes the text cross later and a negative one earlier; the tolerance is
        // the 5 ms step at which crossings are sampled.
        EXPECT_NEAR(late.at(text) - clock, 200, 5);
        EXPECT_NEAR(early.at(text) - clock, -150, 5);
    }
}

TEST(FrameScheduleTest, FramesKeepTheirPhasePollsAreSpacedAndNothingPlayingSleeps) {
    struct Step {
        IdleNeed need;
        int64_t nowUs;
        std::optional<int64_t> due;
    };
    struct Case {
        const char* name;
        double refreshHz;
        std::vector<Step> steps;
    };
    // Times are in microseconds. At 60 Hz a period is 16667, and due times stay on multiples of it
    // from the first frame: a pass at 18667 is followed by 33334, not 35334. After a gap to 60000
    // the next multiple is 66668, so the missed ones are left out. A 30 Hz display is still given
    // the 60 Hz period, and a poll comes 50000 after the pass that asked for it.
    const Case cases[] = {
        {"60 Hz, a pass 2 ms late keeps the phase",
         60,
         {{IdleNeed::Frame, 0, 16667}, {IdleNeed::Frame, 18667, 33334}, {IdleNeed::Frame, 33400, 50001}}},
        {"a slow display still gets 60 frames", 30, {{IdleNeed::Frame, 1000, 17667}}},
        {"144 Hz", 144, {{IdleNeed::Frame, 0, 6944}, {IdleNeed::Frame, 6944, 13888}}},
        {"frames missed are dropped, not caught up",
         60,
         {{IdleNeed::Frame, 0, 16667}, {IdleNeed::Frame, 60000, 66668}}},
        {"play without a band, then nothing",
         60,
         {{IdleNeed::Poll, 100, 50100}, {IdleNeed::Sleep, 50100, std::nullopt}}},
        {"after a sleep the phase starts again",
         60,
         {{IdleNeed::Frame, 0, 16667}, {IdleNeed::Sleep, 16667, std::nullopt}, {IdleNeed::Frame, 90000, 106667}}},
    };
    for (const Case& c : cases) {
        FrameSchedule schedule(c.refreshHz);
        for (const Step& s : c.steps) EXPECT_EQ(schedule.next(s.need, s.nowUs), s.due) << c.name << " at " << s.nowUs;
    }
}

}  // namespace
}  // namespace karvo
