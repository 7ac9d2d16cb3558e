#include <cstddef>
#include <cstdint>
#include <span>

#include "lyrics/song_format.h"

// Any bytes as a song file of each layout: readers fail cleanly, and what
// they accept writes back and reads again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (karvo::SongDecode d :
         {karvo::DecodeSong(bytes), karvo::DecodeEarlierSong(bytes), karvo::DecodeLegacySong(bytes, 500)}) {
        if (!d.song) continue;
        std::vector<uint8_t> again = karvo::EncodeSong(*d.song);
        if (!karvo::DecodeSong(again).song) __builtin_trap();
    }
    return 0;
}
