#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/object_stream.h"
#include "lyrics/song.h"

namespace karvo {

constexpr size_t kLegacyRecordBytes = 30;  // one record of a .SNG file
constexpr size_t kLegacyTextBytes = 21;    // at most 20 bytes and a zero
constexpr int32_t kLegacySeparator = -1;   // a record with this time starts the next part

// The stream objects of songs. Lists are ObjectCollections of these.
struct SyllableObject final : Streamable {  // TypeTag 1001
    Syllable value;
    void store(ObjectStream& stream) const override;
    static std::unique_ptr<SyllableObject> load(ObjectStream& stream);
};

struct SyllableTextObject final : Streamable {  // TypeTag 1002
    std::string text;
    void store(ObjectStream& stream) const override;
    static std::unique_ptr<SyllableTextObject> load(ObjectStream& stream);
};

// A syllable of the earlier layout, with its text inline (TypeTag 1000). Read only.
struct LegacySyllableObject final : Streamable {
    std::string text;  // at most 20 bytes
    SyllableKind kind = SyllableKind::Syllable;
    int32_t time = 0;  // milliseconds
    static std::unique_ptr<LegacySyllableObject> load(ObjectStream& stream);
};

// Registers the three song types and the collection. Later calls on the same
// registry do nothing.
void registerSongTypes(StreamRegistry& registry = StreamRegistry::global());

// The current layout: the word table, then parts 1 to 10, each an object.
void writeSongRecord(ObjectStream& stream, const Song& song);
std::vector<uint8_t> encodeSong(const Song& song);

// Reading either object layout. On failure `problem` says what is wrong.
struct SongDecode {
    std::optional<Song> song;
    int partCount = 0;        // as the loader sets it: the highest part the file holds
    std::string problem;      // empty on success
    int failedObject = 0;     // on failure: the object (1-based) whose reading failed
    bool wrongItems = false;  // on failure: a list held items of another type
};

// The current layout. Fails on a cut file, an object of the wrong type, a
// count outside 0..16380 or a syllable whose text index lies outside the
// word table.
// The stream reads with the song types whatever registry it had.
SongDecode readSong(ObjectStream& stream);
SongDecode decodeSong(std::span<const uint8_t> bytes);

// The earlier layout: ten parts of legacy syllables with their texts inline.
// Syllables with an empty text are dropped; the result uses a word table.
SongDecode readEarlierSong(ObjectStream& stream);
SongDecode decodeEarlierSong(std::span<const uint8_t> bytes);

// A .SNG file: 30-byte records, times in hundredths of a second from the
// track start. `offsetMs` is added to every time × 10. partCount is the number
// of separators plus one. Fails on a trailing partial record or on
// syllables beyond part 10; separators past part 10 count no further.
SongDecode decodeLegacySong(std::span<const uint8_t> bytes, int32_t offsetMs);

}  // namespace karvo
