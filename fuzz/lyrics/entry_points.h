#pragma once
// What the song file fuzzer does with one input. Shared by the libFuzzer
// target and by the corpus regression test. A broken invariant aborts.
#include <cstddef>
#include <cstdint>

namespace karvo::fuzz {

// The input as a song file of each layout: every reader fails cleanly or
// gives a song that writes back to bytes that read the same again.
int songFileInput(const uint8_t* data, size_t size);

// The input as an LRC, enhanced LRC or UltraStar file: it parses or fails
// with a reason; what parses makes a song, and the song written as UltraStar
// reads back with as many syllables in each part.
int lyricsFileInput(const uint8_t* data, size_t size);

}  // namespace karvo::fuzz
