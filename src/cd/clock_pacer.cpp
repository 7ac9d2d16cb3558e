#include "cd/clock_pacer.h"

#include <algorithm>

#include "platform/clock.h"

namespace karvo {

void ClockPacer::wrote(int64_t frames) {
    if (!started_) {
        started_ = true;
        startUs_ = clock_.nowUs();
        playedAtStart_ = written_;
    }
    written_ += frames;
}

int64_t ClockPacer::played() const {
    if (!started_) return written_;
    int64_t due = playedAtStart_ + framesInUs(clock_.nowUs()) - framesInUs(startUs_);
    return std::clamp(due, playedAtStart_, written_);
}

int64_t ClockPacer::discard() {
    int64_t heard = played();
    int64_t dropped = written_ - heard;
    written_ = heard;
    // The next stream starts now, not at its first write, so what it has
    // played does not depend on how soon the writer gets going.
    startUs_ = clock_.nowUs();
    playedAtStart_ = written_;
    started_ = true;
    return dropped;
}

}  // namespace karvo
