#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

constexpr int kSongParts = 10;        // voices of a duet or group, numbered 1..10
constexpr int kMaxListItems = 16380;  // the stored collections cannot hold more
constexpr int16_t kListLimit = 100;   // capacity of a new list
constexpr int16_t kListDelta = 10;    // growth step of a new list

// What follows a syllable in the lyric text.
enum class SyllableKind : uint8_t {
    Syllable = 0,  // the word goes on with the next syllable ("^")
    EndWord = 1,   // the word ends here (a blank)
    EndLine = 2,   // the word and the line end here (a line break)
};

struct Syllable {
    int16_t wordIndex = 0;                       // entry of the song's word table
    SyllableKind kind = SyllableKind::Syllable;  // files may hold other values; they read as a word end
    int32_t time = 0;                            // ms on the cdGetMilliseconds scale; 0 = not timed yet
};

// One entry of the word table: the bytes as stored (UTF-8, or a legacy
// Windows-1252 text from an older file).
struct SyllableText {
    std::string text;
};

// A list as the song file stores it: the items with the capacity and growth
// step of the collection, which a file written again keeps.
template <class T>
struct SongList {
    std::vector<T> items;
    int16_t limit = kListLimit;  // capacity, never below the number of items
    int16_t delta = kListDelta;  // slots added when the list is full

    // False when the list already holds kMaxListItems.
    bool append(T item) {
        if (items.size() >= static_cast<size_t>(kMaxListItems)) return false;
        if (items.size() >= static_cast<size_t>(limit)) {
            // A stored step of 0 or less could never grow the list.
            int step = delta > 0 ? delta : kListDelta;
            limit = static_cast<int16_t>(std::min<int>(kMaxListItems, limit + step));
        }
        items.push_back(std::move(item));
        return true;
    }
};

// The lyrics and timing of one track. A part without a list is absent, which
// differs from a part with an empty list.
struct Song {
    std::optional<SongList<SyllableText>> wordTable;
    std::array<std::optional<SongList<Syllable>>, kSongParts> parts;  // parts[0] is part 1

    std::optional<SongList<Syllable>>& part(int number) { return parts[number - 1]; }
    const std::optional<SongList<Syllable>>& part(int number) const { return parts[number - 1]; }
};

// Discards the word table and all parts; all become absent.
void clearSongContents(Song& song);

// The index of `text` in the word table (exact, case-sensitive bytes),
// appending a copy when the table lacks it and creating the table when it is
// absent. nullopt when the table is full.
std::optional<int16_t> wordIndexOf(Song& song, std::string_view text);

// Appends a syllable to part 1..10, creating the part's list when it is
// absent; a negative time is stored as 0. False when the part number is out
// of range or a list is full.
bool appendSyllable(Song& song, int part, std::string_view text, SyllableKind kind, int32_t time);

// Part 1 exists and its first syllable has a time.
bool hasTimedSyllables(const Song& song);

// The highest part number that has a list; 0 when none has.
int highestPart(const Song& song);

// The text of a syllable; empty when its index lies outside the word table.
std::string_view textOf(const Song& song, const Syllable& syllable);

}  // namespace karvo
