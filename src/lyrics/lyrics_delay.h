#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/own_settings.h"

namespace karvo {

class AudioSink;
class Clock;

// The play clock the lyric displays draw at: the singer's delay
// (OwnSettings::lyricsDelayMs) behind it. Stored song times do not change.
inline int32_t lyricClock(int32_t playClockMs, int delayMs) {
    return static_cast<int32_t>(static_cast<uint32_t>(playClockMs) - static_cast<uint32_t>(delayMs));
}

// Tap calibration: clicks every kClickPeriodMs; the user taps in time with
// what they hear. Each tap counts against the click it answers, the one
// from kEarliestTapMs before the tap back to one period earlier, so
// differences read from -kEarliestTapMs to kClickPeriodMs - kEarliestTapMs
// (a longer delay seems shorter by a period: type it in). The median of at
// least kMinTaps differences is the delay offered. Times are milliseconds on
// one clock. GUI thread.
class TapCalibration {
public:
    static constexpr int kClickPeriodMs = 500;
    static constexpr int kEarliestTapMs = 150;
    static constexpr size_t kMinTaps = 8;

    // Click k is heard (as the sound path reports) at firstClickMs + k x period.
    void start(int64_t firstClickMs);
    void tap(int64_t nowMs);
    size_t taps() const { return differences_.size(); }
    // The median difference, within the delay range; nullopt below kMinTaps.
    std::optional<int> offeredDelay() const;

private:
    std::optional<int64_t> firstClickMs_;
    std::vector<int64_t> differences_;
};

// Writes silence with a short click every kClickPeriodMs into `sink` until
// `stop`, and reports through `heard` when each click will be heard: the
// moment of the write plus what the sink still holds before it. Runs on the
// calling thread (a worker); blocks in the sink's write.
void playClicks(AudioSink& sink, Clock& clock, std::stop_token stop, const std::function<void(int64_t heardMs)>& heard);

// One click block: kClickPeriodMs of stereo 16-bit frames at 44.1 kHz, a
// 5 ms decaying tone at the start.
std::vector<int16_t> clickBlock();

}  // namespace karvo
