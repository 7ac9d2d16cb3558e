#pragma once
#include "lyrics/sing_along.h"
#include "lyrics/song.h"
#include "player/player_services.h"

namespace karvo {

class PlayerCore;
class SkipDetector;
class SongFiles;
struct TrackEntry;

// The song of the current track and its scrolling lines, as the player loads
// and restarts them. The editors reach the song through song() and call
// ReloadSong when they discard their changes. All references must outlive
// it. GUI thread.
class SongLyrics final : public LyricsSource {
public:
    SongLyrics(SongFiles& files, SkipDetector& skip, PlayerCore& core);

    bool loadSong(CurrentDisc& disc, int track) override;
    void clearSong() override;
    void resetDisplay() override;
    void resetSkipCounts() override;

    // Loads the current track's song file again and restarts the lines.
    void ReloadSong();

    Song& song() { return song_; }
    const Song& song() const { return song_; }
    SingAlong& singAlong() { return singAlong_; }
    const SingAlong& singAlong() const { return singAlong_; }

private:
    TrackEntry* currentTrack();

    SongFiles& files_;
    SkipDetector& skip_;
    PlayerCore& core_;
    Song song_;
    SingAlong singAlong_;
};

}  // namespace karvo
