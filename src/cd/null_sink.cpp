/*
 * Passes frame counts, not sound, to the pacer under one mutex: 1176 interleaved stereo samples
 * count as 588 frames.
 */
#include "cd/null_sink.h"

namespace karvo {

bool NullSink::write(std::span<const int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    pacer_.wrote(static_cast<int64_t>(interleaved.size() / 2));
    return true;
}

int64_t NullSink::pendingFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.pending();
}

void NullSink::discard() {
    std::lock_guard lock(mutex_);
    pacer_.discard();
}

}  // namespace karvo
