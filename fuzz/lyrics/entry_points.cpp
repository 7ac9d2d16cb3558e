#include "entry_points.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "lyrics/lrc_format.h"
#include "lyrics/song_format.h"
#include "lyrics/timed_lyrics.h"
#include "lyrics/ultrastar_format.h"

namespace karvo::fuzz {

int songFileInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (const SongDecode& d : {decodeSong(bytes), decodeEarlierSong(bytes), decodeLegacySong(bytes, 500)}) {
        if (!d.song) {
            if (d.problem.empty()) std::abort();  // a failure always says why
            continue;
        }
        const std::vector<uint8_t> once = encodeSong(*d.song);
        SongDecode again = decodeSong(once);
        if (!again.song || encodeSong(*again.song) != once) std::abort();
    }
    return 0;
}

int lyricsFileInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LyricsParse parse = parseLyricsFile(bytes);
    if (!parse) {
        if (parse.error.message.empty()) std::abort();  // a failure always says why
        return 0;
    }
    // An LRC written from it parses again, whatever its texts hold.
    for (bool enhanced : {false, true}) (void)parseLrc(writeLrc(*parse.lyrics, enhanced));
    std::string error;
    const auto song = songFromTimed(*parse.lyrics, 150000, &error);
    if (!song) {
        if (error.empty()) std::abort();
        return 0;
    }
    const TimedLyrics timed = timedFromSong(*song, 150000);
    const LyricsParse back = parseUltraStar(writeUltraStar(timed, {"a", "t"}));
    // A syllable "~" reads as a held note, not a syllable; a text cut at its
    // limit may leave just that (or blanks).
    bool holds = false;
    for (const auto& part : timed.parts)
        for (const TimedSyllable& s : part) {
            const size_t first = s.text.find_first_not_of(" \t"), last = s.text.find_last_not_of(" \t");
            const std::string bare = first == std::string::npos ? "" : s.text.substr(first, last - first + 1);
            holds = holds || bare.empty() || bare == "~";
        }
    if (holds) return 0;
    if (!back || back.lyrics->parts.size() != timed.parts.size()) std::abort();
    for (size_t p = 0; p < timed.parts.size(); ++p)
        if (back.lyrics->parts[p].size() != timed.parts[p].size()) std::abort();
    return 0;
}

}  // namespace karvo::fuzz
