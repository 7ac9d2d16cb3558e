#include "lyrics/lyrics_delay.h"

#include <algorithm>
#include <cmath>

#include "cd/audio_sink.h"
#include "platform/clock.h"

namespace karvo {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kClickMs = 5;            // long enough to hear, short enough to place
constexpr double kClickHz = 2000.0;    // a tick, clear over a TV's speakers
constexpr double kClickLevel = 16000;  // about half of full scale

}  // namespace

void TapCalibration::start(int64_t firstClickMs) {
    firstClickMs_ = firstClickMs;
    differences_.clear();
}

void TapCalibration::tap(int64_t nowMs) {
    if (!firstClickMs_) return;
    // The click a tap answers: delays are mostly positive and taps come
    // early by a little, so the window runs from kEarliestTapMs before a
    // click to the same distance before the next.
    const int64_t since = nowMs - *firstClickMs_ + kEarliestTapMs;
    const int64_t k = since < 0 ? 0 : since / kClickPeriodMs;
    differences_.push_back(nowMs - *firstClickMs_ - k * kClickPeriodMs);
}

std::optional<int> TapCalibration::offeredDelay() const {
    if (differences_.size() < kMinTaps) return std::nullopt;
    std::vector<int64_t> sorted = differences_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const int64_t median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    return static_cast<int>(std::clamp<int64_t>(median, kMinLyricsDelayMs, kMaxLyricsDelayMs));
}

std::vector<int16_t> clickBlock() {
    constexpr int frames = kSampleRate * TapCalibration::kClickPeriodMs / 1000;
    constexpr int clickFrames = kSampleRate * kClickMs / 1000;
    std::vector<int16_t> block(2 * frames, 0);
    for (int i = 0; i < clickFrames; ++i) {
        const double decay = 1.0 - static_cast<double>(i) / clickFrames;
        const auto v = static_cast<int16_t>(kClickLevel * decay * std::sin(2 * M_PI * kClickHz * i / kSampleRate));
        block[2 * i] = block[2 * i + 1] = v;
    }
    return block;
}

void playClicks(AudioSink& sink, Clock& clock, std::stop_token stop, const std::function<void(int64_t)>& heard) {
    const std::vector<int16_t> block = clickBlock();
    const auto blockFrames = static_cast<int64_t>(block.size() / 2);
    while (!stop.stop_requested()) {
        if (!sink.write(block)) return;
        // The click opens the block just written: it is heard once all that
        // was queued before it has played.
        const int64_t before = std::max<int64_t>(0, sink.pendingFrames() - blockFrames);
        heard(clock.nowMs() + before * 1000 / kSampleRate);
    }
    sink.discard();
}

}  // namespace karvo
