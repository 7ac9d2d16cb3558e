#pragma once
#include <cstdint>

#include "cd/drive.h"

namespace karvo {

class Clock;

// How much of a stream a device running on a clock has played. The stream
// starts at discard() (or the first write when there was none) and plays
// 44.1 kHz frames of clock time from then on. A stream that runs dry keeps its
// start, so a writer that was late catches up instead of falling behind the
// clock; this makes what was played a function of clock time alone. Not
// thread-safe: the owning sink serialises.
class ClockPacer {
public:
    explicit ClockPacer(Clock& clock) : clock_(clock) {}

    void wrote(int64_t frames);
    int64_t played() const;
    int64_t pending() const { return written_ - played(); }
    int64_t written() const { return written_; }
    // Forgets what was not played yet; returns the frames dropped.
    int64_t discard();

private:
    Clock& clock_;
    int64_t written_ = 0;
    bool started_ = false;
    int64_t startUs_ = 0;
    int64_t playedAtStart_ = 0;
};

// Whole frames in the first `us` microseconds of a 44.1 kHz stream.
constexpr int64_t framesInUs(int64_t us) { return us * kSampleRate / 1000000; }
// Microseconds until `frames` have played, rounded up.
constexpr int64_t usForFrames(int64_t frames) { return (frames * 1000000 + kSampleRate - 1) / kSampleRate; }

}  // namespace karvo
