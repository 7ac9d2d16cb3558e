/*
 * Keeps one song and its scrolling lines in step. Loads, clears and resets act on song_ and
 * singAlong_ together, while saves and imports go through files_ to the disc held by core_. What
 * needs the current track asks core_ for the linked track at that moment.
 */
#include "lyrics/song_lyrics.h"

#include <string>

#include "database/current_disc.h"
#include "lyrics/song_files.h"
#include "skip/skip_detector.h"

namespace karvo {

SongLyrics::SongLyrics(SongFiles& files, SkipDetector& skip, PlayerLink& core)
    : files_(files), skip_(skip), core_(core) {}

bool SongLyrics::loadSong(CurrentDisc& disc, int track) {
    singAlong_.reloadSong(song_, files_, disc, track);
    return singAlong_.songTimed();
}

void SongLyrics::clearSong() {
    // The contents go first, so the lines restart on an already empty song, with no track.
    clearSongContents(song_);
    singAlong_.reset(song_, nullptr);
}

void SongLyrics::resetDisplay() { singAlong_.reset(song_, currentTrack()); }

void SongLyrics::resetSkipCounts() { skip_.clear(); }

void SongLyrics::reloadSong() {
    const int track = core_.linkedTrack();
    singAlong_.reloadSong(song_, files_, core_.disc(), track);
}

CurrentDisc& SongLyrics::disc() { return core_.disc(); }

void SongLyrics::saveSong(int track) {
    // A track outside 1..kMaxTracks is ignored without a message.
    if (track >= 1 && track <= kMaxTracks) files_.saveSong(song_, core_.disc(), track);
}

void SongLyrics::refreshLyrics() { core_.refreshLyrics(); }

ExchangeResult SongLyrics::importSong(int track, const Song& song, bool replace) {
    ExchangeResult result = importSongIntoTrack(files_, core_.disc(), track, song, replace);
    // The disc in memory is stored and the files follow within a second, as
    // when an editor's save deletes a song file.
    if (result.ok) removeReplacedSong(files_, result.replaced);
    // Importing into another track leaves the shown song and its lines alone.
    if (result.ok && core_.linkedTrack() == track) {
        reloadSong();
        core_.refreshLyrics();
    }
    return result;
}

// Passes a copy, which stays intact if resuming changes the disc's lastPosition.
void SongLyrics::resumeAtLastPosition() { core_.resumeAt(std::string(core_.disc().lastPosition)); }

void SongLyrics::setSecondaryWindowOpen(bool open) { core_.setSecondaryWindowOpen(open); }

TrackEntry* SongLyrics::currentTrack() {
    const int track = core_.linkedTrack();
    // Without a valid linked track, resetDisplay restarts the lines with a null track.
    if (track < 1 || track > kMaxTracks) return nullptr;
    return &core_.disc().track(track);
}

}  // namespace karvo
