#pragma once
// What the database fuzzers do with one input. Shared by the libFuzzer
// targets and by the corpus regression test, so both run the same checks.
// A broken invariant aborts.
#include <cstddef>
#include <cstdint>

namespace karvo::fuzz {

// The input as a KARVO.CDI: whatever it holds must read without a crash;
// a clean read must be sorted, found by its keys, and write back to bytes
// that read the same again.
int discCollectionInput(const uint8_t* data, size_t size);
// The same for a KARVO.TRI.
int trackCollectionInput(const uint8_t* data, size_t size);
// The first 85 bytes as a KARVO.DAT record (shorter inputs pad with zeros);
// a decoded record encodes to bytes that decode to the same record.
int settingsRecordInput(const uint8_t* data, size_t size);
// The input as an answer of the MusicBrainz disc id look-up: it must parse
// or fail without a crash; a failure leaves no releases.
int discIdAnswerInput(const uint8_t* data, size_t size);

}  // namespace karvo::fuzz
