#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace karvo {

struct CdText;
struct TrackInfo;

constexpr int kMaxTracks = 99;
// The File of a track without a song.
inline constexpr std::string_view kNoFile = "No File";

// One track of the disc in the drive. Texts are zero-terminated UTF-8 and
// written only with bounded copies (platform/text.h).
struct TrackEntry {
    char name[101] = "No Name";   // up to 100 bytes
    char file[14] = "No File";    // song file name in SONGS, or "No File"
    uint8_t partCount = 0;        // highest timed lyric part 1..10; 0 without a song
    int32_t length = 0;           // whole seconds, from the driver
    bool play = true;             // selected for normal and shuffled play
};

// The disc in the drive. Valid while the player's DiscLoaded is set; the
// fields keep stale values while trackCount is 0.
struct CurrentDisc {
    char discKey[17] = "";        // track lengths in decimal, appended, cut at 16
    char lastPosition[17] = "0";  // decimal DiscPosition; "None" never played, "0" nothing to resume
    char artist[101] = "No Artist";
    char title[101] = "No Title";
    char playList[1001] = "";     // two-digit items, the order as last built
    char prgList[1001] = "";      // two-digit items and "SI" markers
    int16_t trackCount = 0;
    int32_t playLength = 0;       // seconds
    bool shuffle = false;
    bool program = false;
    bool repeat = false;
    TrackEntry tracks[kMaxTracks];  // tracks[0] is track 1

    TrackEntry& track(int number) { return tracks[number - 1]; }
    const TrackEntry& track(int number) const { return tracks[number - 1]; }
};

// The disc key: the decimal track lengths in seconds, track 1 first,
// appended without separators and cut at 16 characters.
std::string makeDiscKey(std::span<const int32_t> lengthsSeconds);

// A new disc is in the drive: its tracks (at most kMaxTracks are kept) with
// the driver's lengths in whole seconds, track 1 first. Sets the key, the
// play length and the defaults of a newly read disc; the caller then sets
// DiscLoaded and calls recallStoredDisc for what is stored.
void readNewDisc(CurrentDisc& disc, std::span<const int16_t> trackLengthsSeconds);

// A disc seen for the first time takes the names its CD-Text gives: artist
// and title of the disc, and each track's title as its name. `tracks` are
// the disc's audio tracks as the drive lists them (track 1 of the table is
// the first of them), so CD-Text track numbers find their entry. Fields the
// CD-Text leaves out keep the defaults. Call it only for a disc the database
// does not hold: stored names are never replaced.
void takeCdTextNames(CurrentDisc& disc, const CdText& text, std::span<const TrackInfo> tracks);

} // namespace karvo
