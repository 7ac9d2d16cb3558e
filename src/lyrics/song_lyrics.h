#pragma once
#include "lyrics/lyrics_exchange.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/sing_along.h"
#include "lyrics/song.h"
#include "lyrics/player_link.h"

namespace karvo {

class SkipDetector;
class SongFiles;
struct TrackEntry;

// The song of the current track and its scrolling lines, as the player loads
// and restarts them, and as the lyric editors change, save and restart them.
// All references must outlive it. GUI thread.
class SongLyrics final : public LyricsSource, public LyricsHost {
public:
    SongLyrics(SongFiles& files, SkipDetector& skip, PlayerLink& core);

    bool loadSong(CurrentDisc& disc, int track) override;
    void clearSong() override;
    void resetDisplay() override;
    void resetSkipCounts() override;

    // LyricsHost. reloadSong loads the current track's song file again and
    // restarts the lines; a save's problems are shown by the song files.
    Song& song() override { return song_; }
    CurrentDisc& disc() override;
    void saveSong(int track) override;
    void refreshLyrics() override;
    void reloadSong() override;
    void resumeAtLastPosition() override;
    void setSecondaryWindowOpen(bool open) override;

    // A song from a lyrics file or the library as the track's song, in a new
    // song file (lyrics_exchange.h); the lines restart when it is the current track's.
    ExchangeResult importSong(int track, const Song& song, bool replace);

    const Song& song() const { return song_; }
    SingAlong& singAlong() { return singAlong_; }
    const SingAlong& singAlong() const { return singAlong_; }

private:
    TrackEntry* currentTrack();

    SongFiles& files_;
    SkipDetector& skip_;
    PlayerLink& core_;
    Song song_;
    SingAlong singAlong_;
};

}  // namespace karvo
