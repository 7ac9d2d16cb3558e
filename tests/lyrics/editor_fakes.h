#pragma once
#include <string>
#include <vector>

#include "cd/engine_fixture.h"
#include "database/current_disc.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/song.h"
#include "platform/text.h"

namespace karvo::test {

// The player's side of the editors: the song in memory and a copy standing
// for its file, so that saving and reloading can be told apart.
struct EditorHost : LyricsHost {
    Song current;
    Song file;
    CurrentDisc table;
    bool secondaryOpen = true;  // the player sets it before it opens an editor
    std::vector<std::string> calls;

    EditorHost() {
        for (int t = 1; t <= 3; ++t) copyBounded(table.track(t).name, "Track " + std::to_string(t));
        table.trackCount = 3;
    }
    Song& song() override { return current; }
    CurrentDisc& disc() override { return table; }
    void saveSong(int track) override {
        calls.push_back("SaveSong " + std::to_string(track));
        file = current;
    }
    void refreshLyrics() override { calls.push_back("RefreshLyrics"); }
    void reloadSong() override {
        calls.push_back("ReloadSong");
        current = file;
    }
    void resumeAtLastPosition() override { calls.push_back("ResumeAt"); }
    void setSecondaryWindowOpen(bool open) override {
        calls.push_back(open ? "open" : "closed");
        secondaryOpen = open;
    }
};

// A disc of three tracks (30, 40 and 50 s; track 2 starts at 30000 ms) on a
// manual clock, already opened.
struct PlayingDisc : EngineFixture {
    explicit PlayingDisc(std::vector<int> seconds = {30, 40, 50}) : EngineFixture(seconds) {
        cd->cdOpen();
        cd->settle();
    }
    // Plays `track` and lets `ms` of it be heard.
    void playFor(int track, int64_t ms) {
        cd->cdPlayTrack(static_cast<int16_t>(track));
        cd->settle();
        advanceMs(ms);
    }
};

inline std::vector<int32_t> timesOf(const Song& song, int part) {
    std::vector<int32_t> out;
    if (song.part(part))
        for (const auto& s : song.part(part)->items) out.push_back(s.time);
    return out;
}

inline std::vector<std::string> textsOf(const Song& song, int part) {
    std::vector<std::string> out;
    if (song.part(part))
        for (const auto& s : song.part(part)->items) out.emplace_back(textOf(song, s));
    return out;
}

}  // namespace karvo::test
