#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "cd/audio_file.h"

namespace karvo {

class Drive;
struct TrackInfo;

// Called after each piece with the sectors written and the track's total.
using ExtractProgress = std::function<void(int64_t done, int64_t total)>;

// Copies one audio track of the disc in `drive` into an audio file at
// `path`, as fast as the drive reads, a second of audio at a time (a
// physical drive reads through paranoia). A track flagged pre-emphasised is
// written de-emphasised, as it plays. False, with the reason, when a
// stretch cannot be read or the file cannot be written; the partial file is
// removed then.
bool extractTrack(Drive& drive, const TrackInfo& track, const std::string& path, AudioFileWriter::Format format,
                  const ExtractProgress& progress, std::string* error);

}  // namespace karvo
