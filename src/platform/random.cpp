#include "platform/random.h"

#include <chrono>

namespace karvo {

void TimeSeededRandom::randomize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto dayMs = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % (24LL * 3600 * 1000);
    state_ = static_cast<uint32_t>(dayMs);
}

int TimeSeededRandom::nextBelow(int n) {
    if (n < 1) return 0;
    state_ = state_ * 134775813u + 1u;
    // The high bits of an LCG are the well-mixed ones.
    return static_cast<int>((static_cast<uint64_t>(state_) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace karvo
