/*
 * Moves songs between lyrics files and the tracks of a disc. On the way in, readLyricsFile checks
 * and reads a file, songFromLyricsText parses it and shifts its times by the track's start, and
 * importSongIntoTrack saves the result under the track. On the way out, songAsLyricsText takes the
 * same start off again and writes the chosen format. Failures come back as messages, so callers
 * test the result before using the song.
 */
#include "lyrics/lyrics_exchange.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "database/current_disc.h"
#include "lyrics/lrc_format.h"
#include "lyrics/song_files.h"
#include "lyrics/ultrastar_format.h"
#include "platform/file_names.h"
#include "platform/stored_text.h"
#include "platform/ui_text.h"

namespace karvo {

namespace fs = std::filesystem;

// Multiplies in 64 bits, since a large sector number times 1000 would overflow 32, and drops the
// fraction: sector 150 starts at 2000 ms, sector 100 at 1333 ms.
int32_t sectorStartMs(int32_t firstSector) { return static_cast<int32_t>(int64_t{firstSector} * 1000 / 75); }

SongFromFile songFromLyricsText(std::string_view bytes, int32_t trackStartMs, std::string_view where) {
    const LyricsParse parse = parseLyricsFile(bytes);
    if (!parse) {
        const LyricsError& e = parse.error;
        return {std::nullopt,
                std::string(where) + (e.line > 0 ? ":" + std::to_string(e.line) : std::string()) + ": " + e.message};
    }
    std::string error;
    auto song = songFromTimed(*parse.lyrics, trackStartMs, &error);
    if (!song) return {std::nullopt, std::string(where) + ": " + error};
    return {std::move(song), {}};
}

SongFromFile readLyricsFile(const fs::path& path, int32_t trackStartMs) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return {std::nullopt, path.string() + ": no such file"};
    // A FIFO or a device would block or never end.
    if (!fs::is_regular_file(status)) return {std::nullopt, path.string() + ": not a regular file"};
    // file_size runs before ec is tested, so ec tells of this call. A size that cannot be found is
    // refused with the same message as one that is too large.
    if (fs::file_size(path, ec) > kMaxLyricsFileBytes || ec)
        return {std::nullopt, path.string() + ": too large for a lyrics file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {std::nullopt, path.string() + ": cannot be read"};
    return songFromLyricsText(bytes, trackStartMs, path.string());
}

ExchangeResult importSongIntoTrack(SongFiles& files, CurrentDisc& disc, int track, const Song& song, bool replace) {
    if (track < 1 || track > disc.trackCount)
        return ExchangeResult::failure(
            fillText(KARVO_TEXT("karvo", "the disc has no track %1"), {std::to_string(track)}));
    TrackEntry& entry = disc.track(track);
    // A copy, because entry refers to the live record and saveSong can change its file name; the
    // old name is needed again after the save.
    const std::string old = entry.file;
    if (old != kNoFile && !replace)
        return ExchangeResult::failure(
            fillText(KARVO_TEXT("karvo", "track %1 already has a song (%2)"), {std::to_string(track), old}));
    if (!files.saveSong(song, disc, track, SongFiles::Target::NewFile))
        return ExchangeResult::failure(
            fillText(KARVO_TEXT("karvo", "the song file for track %1 could not be written"), {std::to_string(track)}));
    ExchangeResult result = ExchangeResult::success();
    // A file saved under its old name is not reported as replaced: the caller removes what is
    // named here and would delete the song just written.
    if (old != kNoFile && old != entry.file) result.replaced = old;
    return result;
}

void removeReplacedSong(SongFiles& files, std::string_view name) { files.retireReplacedFile(name); }

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    if (name == "lrc") return ExportFormat::Lrc;
    if (name == "elrc") return ExportFormat::EnhancedLrc;
    if (name == "ultrastar") return ExportFormat::UltraStar;
    return std::nullopt;
}

std::string_view exportExtension(ExportFormat format) { return format == ExportFormat::UltraStar ? ".txt" : ".lrc"; }

std::string songAsLyricsText(const Song& song, const CurrentDisc& disc, int track, int32_t trackStartMs,
                       ExportFormat format) {
    const TimedLyrics lyrics = timedFromSong(song, trackStartMs);
    switch (format) {
        case ExportFormat::Lrc:
            return writeLrc(lyrics, false);
        case ExportFormat::EnhancedLrc:
            return writeLrc(lyrics, true);
        // Leaves the switch because this format also needs a title, built below.
        case ExportFormat::UltraStar:
            break;
    }
    // Stored names are converted to UTF-8 first. A track number outside the table gives an empty
    // title, and the lyrics are still written.
    UltraStarTitle title{storedTextAsUtf8(disc.artist),
                         track >= 1 && track <= kMaxTracks ? storedTextAsUtf8(disc.track(track).name) : std::string()};
    return writeUltraStar(lyrics, title);
}

}  // namespace karvo
