/*
 * Passes each libFuzzer input unchanged to the shared lyrics file check.
 */
#include <cstddef>
#include <cstdint>

#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return karvo::fuzz::lyricsFileInput(data, size);
}
