/*
 * Keeps a recording beside the pacer that tells how much of it has been heard: the vector holds
 * interleaved samples, the pacer counts frames of two samples, and one mutex keeps the two in
 * step.
 */
#include "cd/recording_sink.h"

namespace karvo {

bool RecordingSink::write(std::span<const int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), interleaved.begin(), interleaved.end());
    pacer_.wrote(static_cast<int64_t>(interleaved.size() / 2));
    return true;
}

int64_t RecordingSink::pendingFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.pending();
}

void RecordingSink::discard() {
    std::lock_guard lock(mutex_);
    pacer_.discard();
    // Read after the pacer's discard, when written() no longer counts the pending frames; doubled
    // from frames to samples.
    samples_.resize(static_cast<size_t>(pacer_.written()) * 2);
}

int64_t RecordingSink::playedFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.played();
}

std::vector<int16_t> RecordingSink::playedSamples() const {
    std::lock_guard lock(mutex_);
    return {samples_.begin(), samples_.begin() + pacer_.played() * 2};
}

std::vector<int16_t> RecordingSink::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace karvo
