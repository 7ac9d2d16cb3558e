#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "cd/audio_sink.h"
#include "cd/clock_pacer.h"

namespace karvo {

class Clock;

// A clock-paced sink (like NullSink) that keeps every sample it was given,
// for tests. discard() drops the samples
// that were not played yet, so the recording ends up as what was heard. Any
// thread may call.
class RecordingSink final : public AudioSink {
public:
    explicit RecordingSink(Clock& clock) : pacer_(clock) {}

    bool write(std::span<const int16_t> interleaved) override;
    int64_t pendingFrames() const override;
    void discard() override;
    std::string name() const override { return "recording"; }
    int64_t bufferFrames() const override { return kUnboundedFrames; }

    // Frames heard so far (written minus pending).
    int64_t playedFrames() const;
    // The heard samples, interleaved left/right.
    std::vector<int16_t> playedSamples() const;
    // Everything kept: the heard samples and those still pending.
    std::vector<int16_t> samples() const;

    static constexpr int64_t kUnboundedFrames = int64_t{3600} * kSampleRate;

private:
    mutable std::mutex mutex_;
    ClockPacer pacer_;
    std::vector<int16_t> samples_;
};

}  // namespace karvo
