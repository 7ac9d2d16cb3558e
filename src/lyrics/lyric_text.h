#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace karvo {

struct Song;

// The lyric text of one part as the lyrics window edits it: "^" between the
// syllables of a word, a blank after a word, a line break after a line.
constexpr size_t kMaxLyricText = 9999;   // the editor's working buffer
constexpr size_t kMaxSyllableText = 99;  // one syllable

// The part's syllables as text, separators after all but the last, lines
// ending in "\n"; at most kMaxLyricText bytes. Empty for an absent part.
std::string partToText(const Song& song, int part);

// The line of `part` being sung at play clock `clockMs`: the one holding the
// last syllable due by then (the first line before the song starts), its
// syllables joined into words and the words by blanks. Empty for an absent
// part or one without times.
std::string sungLine(const Song& song, int part, int32_t clockMs);
// The sung lines of all parts with one, joined by " / " (a duet's voices).
std::string sungLines(const Song& song, int32_t clockMs);

// Replaces the part by the syllables of `text` (all untimed). Runs of
// separators count once and the first decides; a line ends at "\n" or at a
// carriage return, which also takes the character after it (Windows line
// ends); leading separators are ignored. An empty text leaves
// the part absent. Longer texts and syllables are cut at their limits.
void textToPart(Song& song, int part, std::string_view text);

} // namespace karvo
