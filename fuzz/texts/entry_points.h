#pragma once
// What the text fuzzers do with one input. Shared by the libFuzzer targets
// and by the corpus regression test. A broken invariant aborts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace karvo::fuzz {

// The input as a KARVO.INI at `path` (written there first): every section
// reads the same through each lookup, the old-database import reads it
// without a crash, a written key reads back and leaves the other sections
// as they were.
int profileTextInput(const std::string& path, const uint8_t* data, size_t size);

// The input as text a user types or a file holds: UTF-8 cuts, the legacy
// text reader, the lyric editor's text, positions, numbers and scratches.
int typedTextInput(const uint8_t* data, size_t size);

}  // namespace karvo::fuzz
