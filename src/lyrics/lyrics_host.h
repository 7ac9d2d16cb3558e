#pragma once
#include <cstdint>
#include <string>

namespace karvo {

struct CurrentDisc;
struct Song;

// What the lyric editors need from the player window, which owns the song of
// the current track and the disc table. GUI thread only.
class LyricsHost {
public:
    virtual ~LyricsHost() = default;
    // The current track's song; the editors change it in place.
    virtual Song& song() = 0;
    // Track names, song file names and part counts.
    virtual CurrentDisc& disc() = 0;
    // Writes the song to the track's file (deleting it when no part is left),
    // sets the track's PartCount and stores the disc into the database.
    virtual void saveSong(int track) = 0;
    // Restarts the sing-along display for the song in memory.
    virtual void refreshLyrics() = 0;
    // Discards the song in memory and loads the current track's file again.
    virtual void reloadSong() = 0;
    // Plays on from the disc's LastPosition.
    virtual void resumeAtLastPosition() = 0;
    // Set while an editor owns the drive: the poll tick, the skip detector
    // and the sing-along display rest.
    virtual void setSecondaryWindowOpen(bool open) = 0;
};

// Messages of the player's message interface that these windows send.
enum class LyricsMessage : int32_t {
    Repaint = 5010,        // the whole main window, erased
    RebuildLyrics = 5011,  // the lyric font and band after a font or spacing change
    OpenDiscViewer = 5012,
    OpenLyrics = 5013,
    OpenTiming = 5014,
    OpenSyllables = 5015,
};

// Sends a message to the main window and waits for it to be handled. GUI thread.
class LyricsMessenger {
public:
    virtual ~LyricsMessenger() = default;
    virtual void send(LyricsMessage message) = 0;
};

// The track's name for a caption; empty for a track number the disc table lacks.
std::string trackName(const CurrentDisc& disc, int track);
// The track's PartCount, 0 for a track number the disc table lacks.
int trackPartCount(const CurrentDisc& disc, int track);

}  // namespace karvo
