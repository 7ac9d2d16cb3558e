#include "entry_points.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "cd/cue_image.h"
#include "cd/drive.h"
#include "cd/image_drive.h"
#include "platform/clock.h"

namespace karvo::fuzz {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The data file: ten sectors, so sheets may name tracks past its end.
constexpr int kDataSectors = 10;

}  // namespace

int cueSheetInput(const std::string& cuePath, const uint8_t* data, size_t size) {
    const std::string binPath = CueDataPath(cuePath);
    {
        std::ifstream present(binPath, std::ios::binary | std::ios::ate);
        if (!present || present.tellg() != kDataSectors * kBytesPerSector) {
            std::vector<char> bytes(static_cast<size_t>(kDataSectors) * kBytesPerSector);
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
            std::ofstream(binPath, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    std::ofstream(cuePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ManualClock clock;
    ImageDrive drive(clock);
    std::string error;
    if (!drive.load(cuePath, &error)) {
        require(!error.empty());
        require(drive.tracks().empty());
        return 0;
    }
    const std::vector<TrackInfo> tracks = drive.tracks();
    require(!tracks.empty() && tracks.size() <= 99);
    std::vector<int16_t> samples(2 * kSamplesPerSector);
    for (const TrackInfo& t : tracks) {
        require(t.number >= 1 && t.number <= 99 && t.firstSector >= 0 && t.sectors > 0);
        const ReadStatus first = drive.readSectors(t.firstSector, 2, samples);
        require(first == ReadStatus::Ok || first == ReadStatus::Unreadable);
        const ReadStatus last = drive.readSectors(t.firstSector + t.sectors - 1, 1, samples);
        require(last == ReadStatus::Ok || last == ReadStatus::Unreadable);
    }
    return 0;
}

}  // namespace karvo::fuzz
