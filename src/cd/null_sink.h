#pragma once
#include <memory>
#include <mutex>

#include "cd/audio_sink.h"
#include "cd/clock_pacer.h"

namespace karvo {

class Clock;

// A sink that hears nothing but keeps time by the clock: what it has played
// is a pure function of clock time (see ClockPacer). Used when no sound
// device opens, and by tests. write() never blocks; any thread may call.
class NullSink final : public AudioSink {
public:
    explicit NullSink(Clock& clock) : pacer_(clock) {}

    bool write(std::span<const int16_t> interleaved) override;
    int64_t pendingFrames() const override;
    void discard() override;
    std::string name() const override { return "silent output"; }
    int64_t bufferFrames() const override { return kUnboundedFrames; }

    // One hour: the queue has no real bound.
    static constexpr int64_t kUnboundedFrames = int64_t{3600} * kSampleRate;

private:
    mutable std::mutex mutex_;
    ClockPacer pacer_;
};

}  // namespace karvo
