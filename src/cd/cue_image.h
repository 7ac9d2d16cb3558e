#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvo {

// Samples of one audio track: interleaved left/right, host order, 44.1 kHz.
using TrackSamples = std::vector<int16_t>;

// Writes an audio disc image as a cue sheet at `cuePath` and its data file
// beside it, named after the cue with ".bin" (the name libcdio opens whatever
// the FILE line says). Each track starts on a sector boundary; a track that
// does not fill its last sector is padded with silence. Samples are written
// little-endian as on a CD. False, with the reason in `error`, when a file
// cannot be written or a track count is outside 1..99.
bool writeCueImage(const std::string& cuePath, std::span<const TrackSamples> tracks, std::string* error = nullptr);

// The data file that belongs to a cue sheet: the same path ending in ".bin"
// (".BIN" for a sheet named ".CUE").
std::string cueDataPath(const std::string& cuePath);

}  // namespace karvo
