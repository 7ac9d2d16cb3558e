#pragma once
#include <string>
#include <vector>

namespace karvo {

// The names a disc carries in its CD-Text (from a drive's lead-in or a cue
// sheet's TITLE / PERFORMER / SONGWRITER lines), as UTF-8. Empty strings are
// fields the disc leaves out.
struct CdText {
    struct Track {
        int number = 0;  // the track's number on the disc
        std::string artist;
        std::string title;
        std::string songwriter;
    };
    std::string artist;
    std::string title;
    std::string songwriter;
    std::vector<Track> tracks;  // in disc order, only tracks with a field set

    bool empty() const { return artist.empty() && title.empty() && songwriter.empty() && tracks.empty(); }
};

} // namespace karvo
