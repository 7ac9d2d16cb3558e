#pragma once
// What the cue sheet fuzzer does with one input. Shared by the libFuzzer
// target and by the corpus regression test. A broken invariant aborts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace karvo::fuzz {

// The input as a cue sheet: parsed and laid out with every file ten sectors
// long, the layout covering the disc without gaps; then written as
// sheet.cue in `folder` beside data files x.bin and disc.bin and loaded:
// the image loads or says why, and a loaded image lists audio tracks inside
// the disc whose sectors read whole or as unreadable.
int cueSheetInput(const std::string& folder, const uint8_t* data, size_t size);

}  // namespace karvo::fuzz
