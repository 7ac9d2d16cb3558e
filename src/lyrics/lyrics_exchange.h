#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lyrics/song.h"
#include "lyrics/timed_lyrics.h"

namespace karvo {

class SongFiles;
struct CurrentDisc;

// Song times count from the disc's sector 0 (cdGetMilliseconds); the exchange
// formats count from the start of the track. A sector is 1000 / 75 ms.
int32_t sectorStartMs(int32_t firstSector);

// What went wrong, for the user: what and where.
struct ExchangeResult {
    bool ok = false;
    std::string error;
    std::string replaced;  // an import's: the song file the track named before, now named by nothing
    static ExchangeResult success() { return {true, {}, {}}; }
    static ExchangeResult failure(std::string why) { return {false, std::move(why), {}}; }
};

// A lyrics file (LRC, enhanced LRC or UltraStar) as the song of a track that
// starts at `trackStartMs`; the message names the file and, for a parse
// error, the line. Reads regular files only, at most kMaxLyricsFileBytes.
struct SongFromFile {
    std::optional<Song> song;
    std::string error;
};
SongFromFile readLyricsFile(const std::filesystem::path& path, int32_t trackStartMs);
SongFromFile songFromLyricsText(std::string_view bytes, int32_t trackStartMs, std::string_view where);

// A lyrics file is text; anything much larger is not one.
constexpr uintmax_t kMaxLyricsFileBytes = 4 * 1024 * 1024;

// Makes `song` the track's song as the editors save one, into a new song
// file: the track's record names it and the disc is stored. A track that
// already has a song is refused unless `replace`; its old file stays on disk
// and is named in the result, for the caller to remove once the record is
// safe (removeReplacedSong). On failure nothing changes.
ExchangeResult importSongIntoTrack(SongFiles& files, CurrentDisc& disc, int track, const Song& song, bool replace);
// Deletes a replaced song file from SONGS, or sets it aside when it cannot be
// read as a song; a name that could reach outside is left.
void removeReplacedSong(SongFiles& files, std::string_view name);

enum class ExportFormat {
    Lrc,          // a time per line
    EnhancedLrc,  // a time per syllable
    UltraStar,
};
// "lrc", "elrc", "ultrastar"; nullopt for anything else.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
// The file name extension of each: ".lrc", ".lrc", ".txt".
std::string_view exportExtension(ExportFormat format);

// The song of the track in `format`; the disc's Artist and the track's Name
// title an UltraStar file.
std::string songAsLyricsText(const Song& song, const CurrentDisc& disc, int track, int32_t trackStartMs,
                       ExportFormat format);

}  // namespace karvo
