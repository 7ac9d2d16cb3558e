#pragma once
#include "lyrics/song.h"

namespace karvo::bench {

// Ten parts of 200 syllables, a syllable every 300 ms: the heaviest song the
// display is measured with.
inline Song tenPartSong() {
    Song song;
    const char* texts[] = {"sun", "ny", "day", "to", "mor", "row", "la", "da"};
    for (int p = 1; p <= kSongParts; ++p)
        for (int i = 0; i < 200; ++i)
            appendSyllable(song, p, texts[(i + p) % 8], i % 3 == 0 ? SyllableKind::Syllable : SyllableKind::EndWord,
                           5000 + i * 300 + p * 20);
    return song;
}

}  // namespace karvo::bench
