/*
 * Writes tracks of samples as a raw data file and a cue sheet that points into it. Each track is
 * padded with silence to whole sectors, so the next one starts on a sector boundary, which is all
 * an INDEX time can express. The sheet is written last, so it is not touched when writing the data
 * fails.
 */
#include "cd/cue_image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cd/disc_position.h"
#include "cd/drive.h"

namespace karvo {
namespace {

std::string msf(int64_t sector) {
    char text[16];
    // At 75 sectors a second, sector 4576 becomes 01:01:01: one minute is 4500 sectors, one second
    // 75, and one is left.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(sector / (60 * kFramesPerSecond)),
                  static_cast<int>(sector / kFramesPerSecond % 60), static_cast<int>(sector % kFramesPerSecond));
    return text;
}

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::string cueDataPath(const std::string& cuePath) {
    std::filesystem::path path(cuePath);
    // disc.cue gives disc.bin, and DISC.CUE gives DISC.BIN.
    return path.replace_extension(path.extension() == ".CUE" ? ".BIN" : ".bin").string();
}

bool writeCueImage(const std::string& cuePath, std::span<const TrackSamples> tracks, std::string* error) {
    if (tracks.empty() || tracks.size() > 99) return fail(error, "a disc holds 1 to 99 tracks");
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].empty()) return fail(error, "track " + std::to_string(i + 1) + " has no samples");
    const std::string binPath = cueDataPath(cuePath);
    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    if (!bin) return fail(error, "cannot write " + binPath);

    std::string cue = "FILE \"" + std::filesystem::path(binPath).filename().string() + "\" BINARY\n";
    int64_t sector = 0;
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < tracks.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n    INDEX 01 %s\n", i + 1, msf(sector).c_str());
        cue += line;
        const TrackSamples& samples = tracks[i];
        // Rounds up: 1176 samples fill one sector, 1177 take two.
        const int64_t sectors = (static_cast<int64_t>(samples.size()) + kSamplesPerSector - 1) / kSamplesPerSector;
        bytes.assign(static_cast<size_t>(sectors) * kBytesPerSector, 0);
        for (size_t s = 0; s < samples.size(); ++s) {
            // Stored low byte first whatever the host's order: -2 is 0xFFFE and becomes FE FF.
            const auto v = static_cast<uint16_t>(samples[s]);
            bytes[2 * s] = static_cast<unsigned char>(v & 0xFF);
            bytes[2 * s + 1] = static_cast<unsigned char>(v >> 8);
        }
        bin.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        sector += sectors;
    }
    // Closing flushes what is still buffered, so a late write error shows in the check that
    // follows.
    bin.close();
    if (!bin) return fail(error, "cannot write " + binPath);

    std::ofstream out(cuePath, std::ios::binary | std::ios::trunc);
    out << cue;
    out.close();
    if (!out) return fail(error, "cannot write " + cuePath);
    return true;
}

}  // namespace karvo
