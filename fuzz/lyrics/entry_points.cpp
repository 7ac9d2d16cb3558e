#include "entry_points.h"

#include <cstdlib>
#include <span>
#include <vector>

#include "lyrics/song_format.h"

namespace karvo::fuzz {

int songFileInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (const SongDecode& d : {DecodeSong(bytes), DecodeEarlierSong(bytes), DecodeLegacySong(bytes, 500)}) {
        if (!d.song) {
            if (d.problem.empty()) std::abort();  // a failure always says why
            continue;
        }
        const std::vector<uint8_t> once = EncodeSong(*d.song);
        SongDecode again = DecodeSong(once);
        if (!again.song || EncodeSong(*again.song) != once) std::abort();
    }
    return 0;
}

}  // namespace karvo::fuzz
