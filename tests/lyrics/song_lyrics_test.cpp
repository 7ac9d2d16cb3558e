/*
 * Follows a song through the player: from its file on disk into the lyrics object when a track
 * starts, and out again on stop. The fixture stores songs for tracks 1 and 2 and leaves track 3
 * without one, then the tests drive the core and look at the lyrics, the track record and the
 * view's log. Saving and reloading go through the LyricsHost interface, as the editors do it. A
 * song counts as timed only when its first syllable has a time, and this decides whether a track
 * gets any lyric lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lyrics/lyric_text.h"
#include "lyrics/sing_along_player.h"
#include "lyrics/timing_model.h"

namespace karvo {
namespace {

using test::SingAlongPlayer;
using test::timedSong;

// Each test starts with a disc already read. The inner lists given to timedSong are parts, so song
// 1 has two parts and song 2 one part that starts at time 0.
class SongLyricsTest : public ::testing::Test, public SingAlongPlayer {
protected:
    void SetUp() override {
        readDisc();
        // Every line count gets a height of its own, so a placed height tells which entry was
        // used: 302 means two lines.
        for (int k = 0; k <= 10; ++k) core->settings().windowHeights[k] = static_cast<int16_t>(300 + k);
        giveSong(1, timedSong({{5000, 6000}, {5500}}), "11111111.KCD");
        giveSong(2, timedSong({{0, 6000}}), "22222222.KCD");
    }
    // Gives -1 as long as the window has not been placed, a value no entry of windowHeights has.
    int placedHeight() const { return view.windowPlacement.empty() ? -1 : view.windowPlacement[3]; }
};

TEST_F(SongLyricsTest, ReloadLyricsLoadsTheSongOfEachNewTrack) {
    struct Case {
        int track;
        bool timed;
        int partCount;
    };
    // The order matters: track 1 is reached with play() and each later one with next() from the
    // track before.
    const Case cases[] = {
        {1, true, 2},   // a duet
        {2, false, 0},  // its first syllable has no time: no band
        {3, false, 0},  // "No File"
    };
    for (const Case& c : cases) {
        // Without this, a "surface" entry from the previous track would satisfy the last check.
        view.log.clear();
        if (c.track == 1)
            play();
        else
            core->next();
        settle();
        SCOPED_TRACE("track " + std::to_string(c.track));
        ASSERT_EQ(currentTrack(), c.track);
        EXPECT_EQ(core->songTimed(), c.timed);
        EXPECT_EQ(lyrics.singAlong().songTimed(), c.timed);
        EXPECT_EQ(core->disc().track(c.track).partCount, c.partCount);
        EXPECT_EQ(lyrics.singAlong().lyricLines(&core->disc().track(c.track)), c.partCount);
        EXPECT_EQ(placedHeight(), 300 + c.partCount) << "the window makes room for the lines";
        EXPECT_TRUE(view.logged("surface")) << "the band is rebuilt";
    }
}

TEST_F(SongLyricsTest, RefreshRestartsTheLinesOfTheSongInMemory) {
    play();
    ASSERT_TRUE(lyrics.singAlong().songTimed());
    // These values stand for lines that have already moved. The seek below has to set them back to
    // 0.
    lyrics.singAlong().line(1).firstShown = 1;
    lyrics.singAlong().line(2).lastX = 40;
    // The first argument jumps from 0 to 1000 while the clock moves only 10 ms, which counts as
    // one forward skip. The seek must clear that count.
    SkipSettings counting;
    skip.sample(0, clock, counting, prompts, *core);
    clock.advanceMs(10);
    skip.sample(1000, clock, counting, prompts, *core);
    ASSERT_EQ(skip.forwardSkips(), 1);
    // With the file gone, a seek that read the song again would lose it. The reloadSong() at the
    // end shows exactly that loss.
    std::filesystem::remove(dir / "SONGS" / "11111111.KCD");

    view.log.clear();
    core->seek(+1);
    EXPECT_TRUE(lyrics.singAlong().songTimed()) << "the song stays in memory";
    EXPECT_EQ(lyrics.singAlong().line(1).firstShown, 0);
    EXPECT_EQ(lyrics.singAlong().line(2).lastX, 0);
    EXPECT_EQ(skip.forwardSkips(), 0) << "a seek is never a skip";
    EXPECT_TRUE(view.logged("surface"));

    lyrics.reloadSong();  // the file is gone now
    EXPECT_FALSE(lyrics.singAlong().songTimed());
    EXPECT_FALSE(lyrics.song().part(1).has_value());
}

TEST_F(SongLyricsTest, StopDiscardsTheSong) {
    play();
    ASSERT_TRUE(lyrics.song().part(1).has_value());
    core->stop();
    EXPECT_FALSE(lyrics.song().part(1).has_value());
    EXPECT_FALSE(lyrics.singAlong().songTimed());
}

// What the lyric editors do through the lyrics host: type a song for an
// unsung track, save it, time it, save and refresh, then discard an edit.
TEST_F(SongLyricsTest, EditorsSaveTimeAndReloadTheSongOfThePlayingTrack) {
    play();
    core->next();
    core->next();
    ASSERT_EQ(currentTrack(), 3);
    LyricsHost& host = lyrics;
    host.setSecondaryWindowOpen(true);
    EXPECT_TRUE(core->secondaryWindowOpen());

    // Typed text has no times yet, so after saving and refreshing the track has a file but no
    // timed song, and its part count stays 0.
    textToPart(host.song(), 1, "Hel^lo world");
    host.saveSong(3);
    const std::string file = core->disc().track(3).file;
    ASSERT_NE(file, "No File") << "a new file name";
    EXPECT_TRUE(std::filesystem::exists(dir / "SONGS" / file));
    host.refreshLyrics();
    EXPECT_FALSE(lyrics.singAlong().songTimed()) << "typed, not timed yet";
    EXPECT_EQ(core->disc().track(3).partCount, 0);

    int32_t t = 41000;
    // The step is added before the time is assigned, so the first syllable gets 41400 and the next
    // 41800.
    for (Syllable& s : host.song().part(1)->items) s.time = t += 400;
    host.saveSong(3);
    host.refreshLyrics();
    EXPECT_TRUE(lyrics.singAlong().songTimed());
    EXPECT_EQ(lyrics.singAlong().lyricLines(&core->disc().track(3)), 1);

    // Changes only the song in memory. Since saveSong is not called, the file still holds 41400
    // and reloadSong() brings it back.
    host.song().part(1)->items[0].time = 0;  // an edit the user throws away
    host.reloadSong();
    ASSERT_TRUE(host.song().part(1));
    EXPECT_EQ(host.song().part(1)->items[0].time, 41400) << "as saved";
    EXPECT_TRUE(lyrics.singAlong().songTimed());
    host.setSecondaryWindowOpen(false);
}

// Ignores everything the timing model shows and counts only closeDialog(), so the test can check
// that Keep closes the dialog exactly once.
struct SilentTimingView final : TimingView {
    int closes = 0;
    void setCaption(std::string_view) override {}
    void showUpcoming(std::string_view) override {}
    void showTapped(std::string_view) override {}
    void showPartNumber(int) override {}
    void focusHitMe() override {}
    void closeDialog() override { ++closes; }
};

// The timing dialog opens on an empty song when the track's file could not be
// read; Keep must neither delete nor overwrite that file.
TEST_F(SongLyricsTest, KeepInTheTimingDialogSetsADamagedFileAside) {
    const auto songs = dir / "SONGS";
    const std::string cut = "\x32\x00\x05";  // a list header cut short
    std::ofstream(songs / "33333333.KCD", std::ios::binary) << cut;
    // The plain ".damaged" name is taken from the start, so the file has to go to ".damaged.1".
    // The end of the test checks that this older file was not overwritten.
    std::ofstream(songs / "33333333.KCD.damaged", std::ios::binary) << "set aside before";
    copyBounded(core->disc().track(3).file, "33333333.KCD");
    struct Case {
        const char* what;
        std::string typed;  // lyrics typed before Keep; empty: none
    };
    // The order matters: the message about the damaged file appears once a session, so the first
    // case expects one box and the second none.
    const Case cases[] = {{"nothing typed", ""}, {"a song typed", "new song"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keep moved the file away and changed the track's file name in the case before, so both
        // are put back for each case.
        std::ofstream(songs / "33333333.KCD", std::ios::binary | std::ios::trunc) << cut;
        copyBounded(core->disc().track(3).file, "33333333.KCD");
        prompts.boxes.clear();
        lyrics.loadSong(core->disc(), 3);
        if (c.typed.empty()) {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].find("33333333.KCD is damaged"), std::string::npos) << prompts.boxes[0];
        } else {
            EXPECT_TRUE(prompts.boxes.empty()) << "told once a session";
        }

        LyricsHost& host = lyrics;
        if (!c.typed.empty()) textToPart(host.song(), 1, c.typed);
        SilentTimingView view;
        TimingModel timing(3, host, *cd, view);
        timing.setUp();
        timing.keep();
        EXPECT_EQ(view.closes, 1);

        std::ifstream aside(songs / "33333333.KCD.damaged.1", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), cut) << "the damaged bytes, numbered aside";
        EXPECT_FALSE(std::filesystem::exists(songs / "33333333.KCD"));
        // With nothing typed there is no song to store and the track goes back to "No File". Typed
        // lyrics are saved under a new name, so the damaged file's name is not used again.
        const std::string file = core->disc().track(3).file;
        if (c.typed.empty()) {
            EXPECT_EQ(file, "No File");
        } else {
            EXPECT_NE(file, "33333333.KCD") << "a new name";
            EXPECT_TRUE(std::filesystem::exists(songs / file)) << file;
        }
        // Frees the name ".damaged.1", which the next case expects to be given again.
        std::filesystem::remove(songs / "33333333.KCD.damaged.1");
        if (!c.typed.empty()) std::filesystem::remove(songs / file);
        host.setSecondaryWindowOpen(false);
    }
    std::ifstream before(songs / "33333333.KCD.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "set aside before");
}

}  // namespace
}  // namespace karvo
