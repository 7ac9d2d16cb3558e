#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace karvo {

// One track of the demo disc as its song is timed: the whole seconds of the
// track and the seconds into it at which the melody's notes start.
struct DemoTrack {
    int seconds = 0;
    std::vector<double> noteStartsS;
};

// Writes timed songs for the demo disc into `dataDir`/SONGS (track 2 a duet
// of two parts, track 3 left without a song; notes in a track's first second
// are not sung) and the disc and track records
// that link them into the database files of `dataDir`. False, with the
// reason in `error`, when a file cannot be written.
bool writeDemoSongs(const std::filesystem::path& dataDir, const std::vector<DemoTrack>& tracks, std::string* error);

}  // namespace karvo
