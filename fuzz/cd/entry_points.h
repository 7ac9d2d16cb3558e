#pragma once
// What the disc image fuzzer does with one input. Shared by the libFuzzer
// target and by the corpus regression test. A broken invariant aborts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace karvo::fuzz {

// The input as a cue sheet at `cuePath` beside a data file of a few sectors:
// the image loads or says why; a loaded image lists audio tracks inside the
// disc whose sectors read whole or as unreadable.
int cueSheetInput(const std::string& cuePath, const uint8_t* data, size_t size);

}  // namespace karvo::fuzz
