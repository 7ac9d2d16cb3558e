/*
 * Sets up a CD player whose lyrics come from real song files in a test folder, for tests of the
 * idle work that draws them. The fixture's idle action reads the player, the drive and the lyrics
 * source, and sends its drawing calls to a recording view instead of a window. A test reads the
 * disc first, then gives tracks their songs, then plays. The helpers at the end build timed songs
 * and turn the recorded calls into one string to compare.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lyrics/idle_action.h"
#include "lyrics/song.h"
#include "lyrics/song_files.h"
#include "lyrics/song_format.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/song_store.h"
#include "platform/text.h"
#include "player/player_fixture.h"
#include "skip/skip_detector.h"
#include "support/temp_dir.h"

namespace karvo::test {

struct QuietHost final : SongHost {
    void stopPollTimer() override {}
    void startPollTimer() override {}
    void storeCurrentDisc() override {}
    std::string caption() override { return "Karvo CD"; }
    void setCaption(std::string_view) override {}
};

// Records the idle work's calls to the window, in order.
struct RecordingIdleView final : IdleView, TextMeasure {
    std::vector<std::string> log;
    std::vector<LyricFrame> frames;
    bool tabMoving = false;
    bool dragging = false;
    bool iconic = false;
    DiscPosition trackShown;  // where the last showTrackPosition() put the thumb

    // The comma operator logs the call first and then returns tabMoving.
    bool tabStripStep() override { return log.push_back("tab"), tabMoving; }
    bool trackSliderDragging() override { return dragging; }
    void showTrackPosition(std::optional<int> track, const CurrentDisc&, DiscPosition position) override {
        trackShown = position;
        // A missing track is logged as "slider 0".
        log.push_back("slider " + std::to_string(track.value_or(0)));
    }
    bool minimised() override { return iconic; }
    TextMeasure& lyricMeasure() override { return *this; }
    void paintLyrics(const LyricFrame& frame) override {
        // Only a copy to the client area is marked. A frame copied to the whole window logs the
        // same as one not copied, so tests that care must look in `frames`.
        log.push_back("part " + std::to_string(frame.part) + (frame.copy == LyricCopy::ToClient ? " copy" : ""));
        frames.push_back(frame);
    }
    int textWidth(std::string_view text) override { return static_cast<int>(text.size()) * 10; }
};

// The player with real song files in a test folder, the lyrics source and the idle work.
struct SingAlongPlayer : PlayerFixture {
    SingAlongPlayer()
        : PlayerFixture({20, 15, 30}),
          dir(freshTestDir()),
          store(dir / "SONGS", host, prompts, *cd, clock, random),
          lyrics(store.files(), skip, *core),
          idle(*core, lyrics, skip, *core, *cd, clock, prompts, idleView) {
        // The folder must exist before giveSong writes, since an ofstream creates the file but not
        // its directory.
        std::filesystem::create_directories(dir / "SONGS");
        registerSongTypes();
        core->setLyricsSource(&lyrics);
    }

    // Writes `song` as the track's file; call once the disc has been read.
    void giveSong(int track, const Song& song, const std::string& name) {
        const auto bytes = encodeSong(song);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the track is given its name.
        std::ofstream(dir / "SONGS" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        copyBounded(core->disc().track(track).file, name);
    }
    void readDisc() {
        setUp();
        tick();
    }
    void play() {
        core->playPause();
        settle();
        tick();
    }

    // The order of these members matters: the store is built from dir and host, the lyrics from
    // the store and skip, and the idle action from lyrics, skip and the view.
    std::filesystem::path dir;
    QuietHost host;
    SongStore store;
    SkipDetector skip;
    SongLyrics lyrics;
    RecordingIdleView idleView;
    IdleAction idle;
};

inline std::string join_log(const std::vector<std::string>& log) {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : ", ") + e;
    return s;
}

// A song whose parts each hold syllables at these times (ms since sector 0).
inline Song timedSong(const std::vector<std::vector<int32_t>>& parts) {
    // The outer index gives the part, counted from 1, and an empty inner list skips that number.
    // {{100, 200}, {}, {300}} gives "la0" and "la1" in part 1 and "la0" in part 3.
    Song song;
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < parts[p].size(); ++i)
            appendSyllable(song, static_cast<int>(p) + 1, "la" + std::to_string(i), SyllableKind::EndWord, parts[p][i]);
    return song;
}

}  // namespace karvo::test
