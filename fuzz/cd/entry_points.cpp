/*
 * Puts the same bytes through cue sheet handling twice: first in memory, where a parsed sheet is
 * laid out against made-up file lengths, then through the file system, where they become sheet.cue
 * and an image drive loads them. The outcomes of the two passes are not compared with each other.
 * A broken rule aborts the process, which a fuzzer reports as a crash, while a refusal that gives
 * its reason returns 0.
 */
#include "entry_points.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "cd/cue_sheet.h"
#include "cd/drive.h"
#include "cd/image_drive.h"
#include "platform/clock.h"

namespace karvo::fuzz {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Every file: ten sectors, so sheets may name indexes past its end.
constexpr int kDataSectors = 10;

void checkLayout(const CueSheet& sheet) {
    std::vector<int64_t> lengths;
    // Lengths follow the file's type: sound files count in frames, the others in bytes. Offsets
    // and sector units of a stretch are held against them in the same measure.
    for (const CueSheet::File& f : sheet.files)
        lengths.push_back(f.type == CueSheet::FileType::Sound ? int64_t{kDataSectors} * kFramesPerSector
                                                               : int64_t{kDataSectors} * kBytesPerSector);
    std::string error;
    const std::optional<CueLayout> layout = layOutCueSheet(sheet, lengths, &error);
    if (!layout) {
        require(!error.empty());
        return;
    }
    require(layout->tracks.size() == sheet.tracks.size());
    int64_t at = 0;
    // Stretches must join without a gap or overlap: one of 4 sectors at 0 forces the next to start
    // at 4. A stretch without a file has no offset to check but still takes up its sectors.
    for (const CueLayout::Stretch& s : layout->stretches) {
        require(s.firstSector == at && s.sectors > 0);
        if (s.file) {
            require(*s.file < sheet.files.size() && s.offset >= 0 && s.sectorUnits > 0);
            // Only a file's last sector may reach past its end, by less than a sector.
            require(s.offset + int64_t{s.sectors - 1} * s.sectorUnits < lengths[*s.file]);
        }
        at += s.sectors;
    }
    require(at == layout->sectors);
    int64_t previousEnd = 0;
    // Tracks may leave sectors between them but never overlap, and the last one must end exactly
    // where the layout does.
    for (const CueLayout::Track& t : layout->tracks) {
        require(t.firstSector >= previousEnd && t.sectors > 0);
        previousEnd = int64_t{t.firstSector} + t.sectors;
    }
    require(previousEnd == layout->sectors);
}

void writeData(const std::filesystem::path& path) {
    std::ifstream present(path, std::ios::binary | std::ios::ate);
    // A data file of the right size is kept, so later inputs in the same folder skip the write.
    if (present && present.tellg() == kDataSectors * kBytesPerSector) return;
    std::vector<char> bytes(static_cast<size_t>(kDataSectors) * kBytesPerSector);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int cueSheetInput(const std::string& folder, const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<CueSheet> sheet = parseCueSheet(text, &error)) {
        require(!sheet->tracks.empty() && sheet->tracks.size() <= 99 && !sheet->files.empty());
        checkLayout(*sheet);
    } else {
        require(!error.empty());
    }

    const std::filesystem::path dir(folder);
    writeData(dir / "x.bin");
    writeData(dir / "disc.bin");
    const std::string cuePath = (dir / "sheet.cue").string();
    std::ofstream(cuePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ManualClock clock;
    ImageDrive drive(clock);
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
        // Two sectors are asked for even when the track has only one, so the read may run past the
        // track's end; it must still answer with one of these two states. The buffer holds exactly
        // two sectors.
        const ReadStatus first = drive.readSectors(t.firstSector, 2, samples);
        require(first == ReadStatus::Ok || first == ReadStatus::Unreadable);
        const ReadStatus last = drive.readSectors(t.firstSector + t.sectors - 1, 1, samples);
        require(last == ReadStatus::Ok || last == ReadStatus::Unreadable);
    }
    return 0;
}

}  // namespace karvo::fuzz
