#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/song.h"

namespace karvo {

// Lyrics as the exchange formats (LRC, enhanced LRC, UltraStar TXT) carry
// them: times count from the start of the track, not from the disc's sector 0.
struct TimedSyllable {
    std::string text;  // UTF-8
    SyllableKind kind = SyllableKind::EndWord;
    int32_t ms = 0;  // from the start of the track
    bool operator==(const TimedSyllable&) const = default;
};

struct TimedLyrics {
    // parts[0] is part 1; an empty part is absent. At most kSongParts.
    std::vector<std::vector<TimedSyllable>> parts;
    bool operator==(const TimedLyrics&) const = default;
};

// Why a file did not import: `line` is 1-based, 0 for the file as a whole.
struct LyricsError {
    int line = 0;
    std::string message;
    // "line 12: <message>", or the message alone for line 0.
    std::string describe() const;
};

struct LyricsParse {
    std::optional<TimedLyrics> lyrics;
    LyricsError error;  // when lyrics is empty
    explicit operator bool() const { return lyrics.has_value(); }
    static LyricsParse failure(int line, std::string message) { return {std::nullopt, {line, std::move(message)}}; }
};

// The file's bytes as UTF-8: a byte order mark is dropped; text that is not
// valid UTF-8 is read as Windows-1252.
std::string decodeLyricsBytes(std::string_view bytes);

enum class LyricsFormat {
    Lrc,          // line times; word times <mm:ss.xx> make it enhanced LRC
    EnhancedLrc,  // every syllable timed
    UltraStar,    // #BPM and note lines
};

// Reads LRC, enhanced LRC or UltraStar TXT from the raw bytes of a file:
// UltraStar when a header line "#BPM:" is present, LRC otherwise.
LyricsParse parseLyricsFile(std::string_view bytes);

// The song's parts with times moved to the track's start (`trackStartMs`,
// the track's first sector on the disc's millisecond clock).
TimedLyrics timedFromSong(const Song& song, int32_t trackStartMs);

// A song of the lyrics, times on the disc's clock. A time that would land on
// 0 (which means untimed) or before it is stored as 1. Syllable texts are cut
// at kMaxSyllableText bytes. Fails with a message when a part holds more than
// the stored lists can.
std::optional<Song> songFromTimed(const TimedLyrics& lyrics, int32_t trackStartMs, std::string* error = nullptr);

// The lyrics as plain text for other programs: syllables joined into words,
// lines kept, parts one after another with a blank line between them.
std::string plainLyricsText(const Song& song);

// The lines of a decoded text one by one, without their "\n" and a "\r"
// before it, numbered from 1 (a text ending in "\n" ends with an empty line).
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // False past the last line.
    bool next(std::string_view& line) {
        if (start_ > text_.size()) return false;
        size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(start_, end - start_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start_ = end + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    int number_ = 0;
};

// Counts UTF-8 characters, not bytes: the spreading of untimed words by letters.
size_t letterCount(std::string_view text);

}  // namespace karvo
