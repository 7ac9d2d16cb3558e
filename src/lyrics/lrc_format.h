#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "lyrics/timed_lyrics.h"

namespace karvo {

// LRC: "[mm:ss.xx]" line times (two or three fraction digits, several tags
// on one line repeat it), "[offset:+/-ms]" (a positive offset makes the
// lyrics come sooner), metadata tags read and ignored, lines without a time
// ignored. Enhanced LRC adds "<mm:ss.xx>" before words or syllables; a
// syllable followed straight by the next word time goes on into it. A line
// "Pn: ..." (n 1..10) belongs to part n. Words without a time of their own
// are spread by their letters up to the next timed word or line; the last
// line ends kLrcLastLineMs after it starts. A line's words end words, its
// last ends the line. `utf8` is decoded text (decodeLyricsBytes).
LyricsParse parseLrc(std::string_view utf8);

// How long the last line of an LRC file is sung, for spreading its words.
constexpr int32_t kLrcLastLineMs = 4000;

// "mm:ss.xx", "mm:ss.xxx", "mm:ss" or "mm:ss:xx" as milliseconds.
std::optional<int32_t> parseLrcTime(std::string_view text);

// One line per lyric line at its first syllable, lines of all parts in time
// order, "Pn: " before each when a part other than part 1 is there. Enhanced: every
// syllable with its own "<mm:ss.xx>". Times round to hundredths.
std::string writeLrc(const TimedLyrics& lyrics, bool enhanced);

}  // namespace karvo
