/*
 * Wires a CdDriver to a disc with known samples, a sink that records and a clock moved by hand, so
 * a test decides how much time passes. A test gives a command, calls advanceMs, which settles the
 * driver after moving the clock, and then asks the driver for its state. heardExactly compares the
 * sink's recording with the disc's own samples, frame by frame.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cd/cd_driver.h"
#include "cd/recording_sink.h"
#include "cd/synthetic_disc.h"
#include "platform/clock.h"

namespace karvo {

// A CdDriver over a synthetic disc, a recording sink and a manual clock.
struct EngineFixture {
    explicit EngineFixture(std::vector<int> seconds = {30, 40, 50}, CdDriverConfig config = {})
        : EngineFixture(SyntheticDisc::withSeconds(seconds), std::move(config)) {}

    explicit EngineFixture(std::unique_ptr<SyntheticDisc> d, CdDriverConfig config = {}) {
        // The driver takes ownership of both objects, so their raw pointers are kept before the
        // moves and are valid only while cd lives.
        auto s = std::make_unique<RecordingSink>(clock);
        disc = d.get();
        sink = s.get();
        cd = std::make_unique<CdDriver>(std::move(d), std::move(s), clock, std::move(config));
        cd->settle();
    }

    void advanceMs(int64_t ms) {
        clock.advanceMs(ms);
        cd->settle();
    }

    // Declared before cd and so destroyed after it, because the driver and the sink work with this
    // clock.
    ManualClock clock;
    SyntheticDisc* disc = nullptr;
    RecordingSink* sink = nullptr;
    std::unique_ptr<CdDriver> cd;
};

// A stretch of the disc as heard: disc frames [from, from + frames).
struct Heard {
    int64_t from;
    int64_t frames;
};

// Rounds down: 1003 ms is 44232.3 frames and gives 44232.
constexpr int64_t msToFrames(int64_t ms) { return ms * 44100 / 1000; }

// The recording holds exactly the disc stretches, in order.
inline testing::AssertionResult heardExactly(const EngineFixture& f, const std::vector<Heard>& stretches) {
    const std::vector<int16_t> heard = f.sink->playedSamples();
    int64_t total = 0;
    for (const Heard& h : stretches) total += h.frames;
    if (static_cast<int64_t>(heard.size()) != total * 2)
        return testing::AssertionFailure() << "heard " << heard.size() / 2 << " frames, expected " << total;
    int64_t at = 0;
    for (const Heard& h : stretches) {
        for (int64_t i = 0; i < h.frames; ++i, ++at) {
            auto want = f.disc->sampleAt(h.from + i);
            if (heard[2 * at] != want[0] || heard[2 * at + 1] != want[1])
                return testing::AssertionFailure()
                       << "sink frame " << at << ": expected disc frame " << h.from + i << " (" << want[0] << ", "
                       << want[1] << "), heard (" << heard[2 * at] << ", " << heard[2 * at + 1] << ")";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace karvo
