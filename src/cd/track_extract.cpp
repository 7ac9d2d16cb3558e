/*
 * Moves a track from the drive to a file through one buffer that is reused for each piece: read,
 * de-emphasise in place if flagged, write, report progress. Failures after the file is created end
 * in one lambda that finishes the file, removes it and passes on the reason.
 */
#include "cd/track_extract.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cd/deemphasis.h"
#include "cd/drive.h"

namespace karvo {
namespace {

// Sectors per read: one second, large enough that a read's overhead is small.
constexpr int kExtractChunkSectors = 75;

}  // namespace

bool extractTrack(Drive& drive, const TrackInfo& track, const std::string& path, AudioFileWriter::Format format,
                  const ExtractProgress& progress, std::string* error) {
    std::unique_ptr<AudioFileWriter> file = AudioFileWriter::create(path, format, error);
    if (!file) return false;
    // finish() gets no error string here because the reason to report is already known.
    auto fail = [&](std::string why) {
        file->finish(nullptr);
        std::remove(path.c_str());
        if (error) *error = std::move(why);
        return false;
    };
    std::vector<int16_t> samples(static_cast<size_t>(kExtractChunkSectors) * kSamplesPerSector);
    // One filter serves the whole track; a new one per piece would start afresh at every chunk
    // border.
    Deemphasis deemphasis;
    for (int64_t done = 0; done < track.sectors;) {
        // The last piece may be short: 160 sectors are read as 75, 75 and 10.
        const int count = static_cast<int>(std::min<int64_t>(kExtractChunkSectors, track.sectors - done));
        const auto lsn = static_cast<int32_t>(track.firstSector + done);
        std::span<int16_t> piece(samples.data(), static_cast<size_t>(count) * kSamplesPerSector);
        switch (drive.readSectors(lsn, count, piece)) {
            case ReadStatus::Ok:
                break;
            case ReadStatus::Unreadable:
                return fail("track " + std::to_string(track.number) + ": sectors " + std::to_string(lsn) + " to " +
                            std::to_string(lsn + count - 1) + " cannot be read");
            case ReadStatus::NoDisc:
                return fail("the disc went away");
        }
        if (track.preEmphasis) deemphasis.process(piece);
        if (!file->write(piece)) break;  // finish() tells why
        done += count;
        if (progress) progress(done, track.sectors);
    }
    std::string why;
    if (!file->finish(&why)) return fail(why);
    return true;
}

}  // namespace karvo
