/*
 * Gives time and interruptible sleep, on the steady clock or on a counter moved by hand; sleepers
 * wait on a condition variable that a stop token also wakes.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace karvo {

int64_t SystemClock::nowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SystemClock::sleepUntilUs(int64_t deadlineUs, std::stop_token stop) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(deadlineUs));
    // The predicate stays false, so spurious wake-ups go on waiting and only the deadline or a
    // stop ends it.
    return !cv.wait_until(lock, stop, deadline, [] { return false; }) && !stop.stop_requested();
}

int64_t ManualClock::nowUs() const {
    std::lock_guard lock(mutex_);
    return nowUs_;
}

bool ManualClock::sleepUntilUs(int64_t deadlineUs, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    moved_.wait(lock, stop, [&] { return nowUs_ >= deadlineUs; });
    // A deadline already reached returns true even if a stop was requested.
    return nowUs_ >= deadlineUs;
}

void ManualClock::advanceUs(int64_t us) {
    {
        std::lock_guard lock(mutex_);
        nowUs_ += us;
    }
    moved_.notify_all();
}

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

} // namespace karvo
