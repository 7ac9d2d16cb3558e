/*
 * Checks that sleepUntilUs tells its two ways of waking apart: true once the deadline is reached,
 * false when a stop is requested.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace karvo {
namespace {

TEST(ManualClock, SleeperWakesWhenTheClockPassesItsDeadline) {
    ManualClock clock;
    std::atomic<bool> woke = false;
    std::jthread sleeper([&](std::stop_token stop) { woke = clock.sleepUntilUs(5000, stop); });
    // One microsecond short of the deadline of 5000; the later step of 1 reaches it exactly.
    clock.advanceUs(4999);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(woke);
    clock.advanceUs(1);
    sleeper.join();
    EXPECT_TRUE(woke);
}

TEST(ManualClock, StopReleasesASleeper) {
    ManualClock clock;
    // Starts as true so that only the sleeper's own false can pass.
    bool result = true;
    std::jthread sleeper([&](std::stop_token stop) { result = clock.sleepUntilUs(1'000'000, stop); });
    sleeper.request_stop();
    sleeper.join();
    EXPECT_FALSE(result);
}

TEST(SystemClock, StopReleasesASleeper) {
    SystemClock clock;
    bool result = true;
    // The deadline is a minute away, so a prompt end must come from the stop.
    std::jthread sleeper([&](std::stop_token stop) { result = clock.sleepUntilUs(clock.nowUs() + 60'000'000, stop); });
    sleeper.request_stop();
    sleeper.join();
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace karvo
