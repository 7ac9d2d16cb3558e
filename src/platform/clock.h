#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace karvo {

// Monotonic time for the player, the engine and the animations. Injected so
// that tests run on a manual clock. Any thread may call it.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds on a monotonic scale with an arbitrary origin.
    virtual int64_t nowUs() const = 0;
    int64_t nowMs() const { return nowUs() / 1000; }
    // Blocks until nowUs() >= deadlineUs or a stop is requested; returns
    // false when stopped first.
    virtual bool sleepUntilUs(int64_t deadlineUs, std::stop_token stop) = 0;
};

// The real clock: std::chrono::steady_clock.
class SystemClock final : public Clock {
public:
    int64_t nowUs() const override;
    bool sleepUntilUs(int64_t deadlineUs, std::stop_token stop) override;
};

// A clock that moves only when told; sleepers wake as it passes their deadline.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startUs = 0) : nowUs_(startUs) {}
    int64_t nowUs() const override;
    bool sleepUntilUs(int64_t deadlineUs, std::stop_token stop) override;
    void advanceUs(int64_t us);
    void advanceMs(int64_t ms) { advanceUs(ms * 1000); }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any moved_;
    int64_t nowUs_;
};

// The clock of the program.
Clock& systemClock();

} // namespace karvo
