#include "lyrics/song_lyrics.h"

#include <string>

#include "database/current_disc.h"
#include "lyrics/song_files.h"
#include "skip/skip_detector.h"

namespace karvo {

SongLyrics::SongLyrics(SongFiles& files, SkipDetector& skip, PlayerLink& core)
    : files_(files), skip_(skip), core_(core) {}

bool SongLyrics::loadSong(CurrentDisc& disc, int track) {
    singAlong_.ReloadSong(song_, files_, disc, track);
    return singAlong_.songTimed();
}

void SongLyrics::clearSong() {
    ClearSong(song_);
    singAlong_.Reset(song_, nullptr);
}

void SongLyrics::resetDisplay() { singAlong_.Reset(song_, currentTrack()); }

void SongLyrics::resetSkipCounts() { skip_.clear(); }

void SongLyrics::ReloadSong() {
    const int track = core_.linkedTrack();
    singAlong_.ReloadSong(song_, files_, core_.disc(), track);
}

CurrentDisc& SongLyrics::disc() { return core_.disc(); }

void SongLyrics::SaveSong(int track) {
    if (track >= 1 && track <= kMaxTracks) files_.SaveSong(song_, core_.disc(), track);
}

void SongLyrics::RefreshLyrics() { core_.RefreshLyrics(); }

ExchangeResult SongLyrics::importSong(int track, const Song& song, bool replace) {
    ExchangeResult result = ImportSong(files_, core_.disc(), track, song, replace);
    // The disc in memory is stored and the files follow within a second, as
    // when an editor's save deletes a song file.
    if (result.ok) RemoveReplacedSong(files_, result.replaced);
    if (result.ok && core_.linkedTrack() == track) {
        ReloadSong();
        core_.RefreshLyrics();
    }
    return result;
}

void SongLyrics::ResumeAtLastPosition() { core_.ResumeAt(std::string(core_.disc().lastPosition)); }

void SongLyrics::setSecondaryWindowOpen(bool open) { core_.setSecondaryWindowOpen(open); }

TrackEntry* SongLyrics::currentTrack() {
    const int track = core_.linkedTrack();
    if (track < 1 || track > kMaxTracks) return nullptr;
    return &core_.disc().track(track);
}

}  // namespace karvo
