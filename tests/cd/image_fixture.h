#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cd/cue_image.h"
#include "cd/drive.h"

namespace karvo::test {

// A sample no other track or position repeats, so a read shows exactly which
// sectors it delivered.
inline int16_t markSample(int track, size_t index) {
    return static_cast<int16_t>(static_cast<int>((index * 7 + static_cast<size_t>(track) * 9973) % 65536) - 32768);
}

inline TrackSamples markedTrack(int track, size_t samples) {
    TrackSamples out(samples);
    for (size_t i = 0; i < samples; ++i) out[i] = markSample(track, i);
    return out;
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace karvo::test
