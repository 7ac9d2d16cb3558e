#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lyrics/song.h"

namespace karvo {

// Type tags of the song file objects.
constexpr uint16_t kTagAbsent = 0;
constexpr uint16_t kTagCollection = 50;
constexpr uint16_t kTagLegacySyllable = 1000;  // read only
constexpr uint16_t kTagSyllable = 1001;
constexpr uint16_t kTagSyllableText = 1002;

constexpr size_t kLegacyRecordBytes = 30;  // one record of a .SNG file
constexpr size_t kLegacyTextBytes = 21;    // at most 20 bytes and a zero
constexpr int32_t kLegacySeparator = -1;   // a record with this time starts the next part

// The current layout: the word table, then parts 1 to 10, each an object.
std::vector<uint8_t> EncodeSong(const Song& song);

// Reading either object layout. On failure `problem` says what is wrong.
struct SongDecode {
    std::optional<Song> song;
    int partCount = 0;    // as the loader sets it: the highest part the file holds
    std::string problem;  // empty on success
};

// The current layout. Fails on a cut file, an object of the wrong type, a
// count outside 0..16380 or a syllable whose text index lies outside the
// word table.
SongDecode DecodeSong(std::span<const uint8_t> bytes);

// The earlier layout: ten parts of legacy syllables with their texts inline.
// Syllables with an empty text are dropped; the result uses a word table.
SongDecode DecodeEarlierSong(std::span<const uint8_t> bytes);

// A .SNG file: 30-byte records, times in hundredths of a second from the
// track start. `offsetMs` is added to every time × 10. partCount is the number
// of separators plus one. Fails on a trailing partial record or on
// syllables beyond part 10; separators past part 10 count no further.
SongDecode DecodeLegacySong(std::span<const uint8_t> bytes, int32_t offsetMs);

}  // namespace karvo
