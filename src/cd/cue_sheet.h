#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cd/cd_text.h"

namespace karvo {

// A cue sheet as rippers write it, parsed without touching the files it
// names. Positions are CD sectors (1/75 s) from the start of the FILE they
// stand in.
struct CueSheet {
    enum class FileType {
        Binary,    // raw 16-bit little-endian stereo (and data sectors)
        Motorola,  // raw 16-bit big-endian stereo
        Sound,     // WAVE, AIFF or FLAC: a container read through libsndfile
    };
    struct File {
        std::string name;  // as written, UTF-8, relative to the sheet's folder unless absolute
        FileType type = FileType::Binary;
        int line = 0;
    };
    struct Index {
        int number = 0;      // 0 (pregap start), 1 (track start), 2..99
        size_t file = 0;     // into files
        int32_t sector = 0;  // within that file
    };
    struct Track {
        int number = 0;          // 1..99, rising through the sheet
        bool audio = true;       // AUDIO; anything else is a data track
        int sectorBytes = 2352;  // bytes a sector of this track takes in a raw file
        bool preEmphasis = false;  // FLAGS PRE
        int32_t pregap = 0;      // PREGAP: silence before the track, in no file
        int32_t postgap = 0;     // POSTGAP: silence after the track, in no file
        std::vector<Index> indexes;  // in sheet order, numbers rising
        std::string title, performer, songwriter;
        int line = 0;
    };
    std::vector<File> files;
    std::vector<Track> tracks;
    std::string title, performer, songwriter;
    std::string cdTextFile;  // CDTEXTFILE, as written

    // The sheet's CD-Text; none when it names nothing.
    std::optional<CdText> cdText() const;
};

// Parses a cue sheet's text. Bytes that are not UTF-8 are read as Latin-1;
// a UTF-8 or UTF-16 byte order mark is honoured. Keywords that do not change
// what is played (REM, CATALOG, ISRC, extended CD-Text fields) are passed
// over; malformed numbers, times, track or index order are refused. nullopt,
// with the reason and its line in `error`, when the sheet cannot describe a
// disc.
std::optional<CueSheet> parseCueSheet(std::string_view text, std::string* error);

// Where the sheet's files and gaps lie on the disc.
struct CueLayout {
    struct Track {
        int number = 0;
        int32_t firstSector = 0;  // INDEX 01 on the disc
        int32_t sectors = 0;      // to the next track's INDEX 01, or the end of the disc
        bool audio = true;
        bool preEmphasis = false;
    };
    // A stretch of the disc: file data or silence (PREGAP, POSTGAP, the
    // padding of a file's last sector is inside its file stretch).
    struct Stretch {
        int32_t firstSector = 0;
        int32_t sectors = 0;
        std::optional<size_t> file;  // none: silence
        int64_t offset = 0;          // in the file: bytes (raw files) or frames (sound files)
        int sectorUnits = 0;         // bytes or frames a sector takes in the file
    };
    std::vector<Track> tracks;
    std::vector<Stretch> stretches;  // in disc order, no gaps between them
    int32_t sectors = 0;             // the whole disc
};

// Lays the sheet out on a disc, given each file's length: bytes for raw
// files, frames (stereo sample pairs) for sound files. The files follow one
// another, each starting on a sector; sector 0 is the start of the first
// file, so a rip whose first track starts its file has that track at 0, as
// on a CD. The first track's PREGAP lies before sector 0 and is not laid
// out. nullopt, with the reason, when an index lies beyond its file or a
// track has no length.
std::optional<CueLayout> layOutCueSheet(const CueSheet& sheet, const std::vector<int64_t>& fileLengths,
                                        std::string* error);

}  // namespace karvo
