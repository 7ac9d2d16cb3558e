#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cd/audio_file.h"
#include "cd/audio_sink.h"
#include "cd/clock_pacer.h"

namespace karvo {

class Clock;

// A clock-paced sink (like NullSink) that streams what is heard into an
// audio file: samples are written once their time has played, so a pause,
// stop or seek drops the unheard ones as a sound device would. Holds only
// the engine's look-ahead in memory. Any thread may call.
class FileSink final : public AudioSink {
public:
    FileSink(Clock& clock, std::unique_ptr<AudioFileWriter> file);

    bool write(std::span<const int16_t> interleaved) override;
    int64_t pendingFrames() const override;
    void discard() override;
    std::string name() const override;

    // Writes what has been heard and closes the file; false with the reason.
    bool finish(std::string* error);

private:
    bool flushHeardLocked();

    mutable std::mutex mutex_;
    ClockPacer pacer_;
    std::unique_ptr<AudioFileWriter> file_;
    std::vector<int16_t> unheard_;  // samples written to the sink, not yet to the file
    int64_t filedFrames_ = 0;       // frames in the file
    bool failed_ = false;
};

}  // namespace karvo
