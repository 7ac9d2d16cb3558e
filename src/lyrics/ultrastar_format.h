#pragma once
#include <string>
#include <string_view>

#include "lyrics/timed_lyrics.h"

namespace karvo {

// UltraStar TXT: "#KEY:value" headers (#BPM with a comma or a point, #GAP in
// ms, #RELATIVE, #ENCODING; the others are ignored), note lines
// ": start length pitch text" (also "*" golden, "F" freestyle, "R" rap, "G"
// golden rap), "- beat [beat]" line breaks, "P1".."P10" for the parts of a
// duet or group, "E" the end. A note is a syllable at
// GAP + start x 60000 / (4 x BPM) ms; a text with a blank before it starts a
// new word, "~" only holds the note before. The last syllable of a part ends
// its line. `utf8` is decoded text (decodeLyricsBytes).
LyricsParse parseUltraStar(std::string_view utf8);

// A "#BPM:" header line anywhere before the notes.
bool looksLikeUltraStar(std::string_view utf8);

// What the exported header names.
struct UltraStarTitle {
    std::string artist;
    std::string title;
};

// A beat of 5 ms (BPM 3000), so every time lands within 2.5 ms; #GAP is the
// first syllable's time. One freestyle note per syllable (there is no pitch),
// as long as the gap to the next syllable of its part; parts as P1..Pn when
// a part other than part 1 is there.
std::string writeUltraStar(const TimedLyrics& lyrics, const UltraStarTitle& title);

constexpr int kUltraStarExportBpm = 3000;  // 60000 / (4 x 3000) = 5 ms a beat

}  // namespace karvo
