/*
 * Converts lyrics between file bytes, TimedLyrics and the stored Song. Import decodes the bytes,
 * picks a parser and passes the result through songFromTimed(); timedFromSong() goes the other
 * way. The two shift times by the same trackStartMs in opposite directions.
 */
#include "lyrics/timed_lyrics.h"

#include <climits>

#include "lyrics/lrc_format.h"
#include "lyrics/lyric_text.h"
#include "lyrics/ultrastar_format.h"
#include "platform/stored_text.h"
#include "platform/text.h"

namespace karvo {

std::string LyricsError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

std::string decodeLyricsBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return storedTextAsUtf8(bytes);
}

LyricsParse parseLyricsFile(std::string_view bytes) {
    const std::string text = decodeLyricsBytes(bytes);
    return looksLikeUltraStar(text) ? parseUltraStar(text) : parseLrc(text);
}

TimedLyrics timedFromSong(const Song& song, int32_t trackStartMs) {
    TimedLyrics out;
    const int highest = highestPart(song);
    // Absent parts stay as empty vectors, so parts[p - 1] is still part p.
    out.parts.resize(highest);
    for (int p = 1; p <= highest; ++p) {
        if (!song.part(p)) continue;
        for (const Syllable& s : song.part(p)->items) {
            // A stored kind above 2 is exported as the end of a word.
            const auto kind = static_cast<uint8_t>(s.kind) <= 2 ? s.kind : SyllableKind::EndWord;
            // Goes negative for times before the track: an untimed 0 with a start of 60000 gives
            // -60000, which songFromTimed() turns into 1.
            out.parts[p - 1].push_back({std::string(textOf(song, s)), kind, s.time - trackStartMs});
        }
    }
    return out;
}

std::optional<Song> songFromTimed(const TimedLyrics& lyrics, int32_t trackStartMs, std::string* error) {
    Song song;
    // Parts beyond kSongParts are dropped without an error.
    for (size_t p = 0; p < lyrics.parts.size() && p < static_cast<size_t>(kSongParts); ++p) {
        for (const TimedSyllable& s : lyrics.parts[p]) {
            const int64_t time = std::clamp<int64_t>(int64_t{trackStartMs} + s.ms, 1, INT32_MAX);
            const std::string_view text = utf8Prefix(s.text, kMaxSyllableText);
            if (!appendSyllable(song, static_cast<int>(p) + 1, text, s.kind, static_cast<int32_t>(time))) {
                if (error) *error = "part " + std::to_string(p + 1) + " has more syllables than a song can hold";
                return std::nullopt;
            }
        }
    }
    return song;
}

std::string plainLyricsText(const Song& song) {
    std::string text;
    for (int p = 1; p <= kSongParts; ++p) {
        if (!song.part(p) || song.part(p)->items.empty()) continue;
        // Added only once there is text, so skipped parts leave no extra blank lines.
        if (!text.empty()) text += "\n\n";
        const auto& items = song.part(p)->items;
        for (size_t i = 0; i < items.size(); ++i) {
            text += textOf(song, items[i]);
            // The last syllable of a part gets no separator, whatever its kind.
            if (i + 1 == items.size()) break;
            if (items[i].kind == SyllableKind::EndLine) text += '\n';
            else if (items[i].kind != SyllableKind::Syllable) text += ' ';
        }
    }
    return text;
}

size_t letterCount(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace karvo
