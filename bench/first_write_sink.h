/*
 * Hands audio to a NullSink and keeps, in an atomic that a benchmark thread can poll, the clock
 * time of the first write since the last discard; zero means none yet.
 */
#pragma once
#include <atomic>
#include <span>
#include <string>

#include "cd/null_sink.h"
#include "platform/clock.h"

namespace karvo {

// A silent output that notes when the first frames after a discard arrive.
class FirstWriteSink final : public AudioSink {
public:
    explicit FirstWriteSink(Clock& clock) : clock_(clock), inner_(clock) {}
    bool write(std::span<const int16_t> s) override {
        int64_t none = 0;
        // Succeeds only while the stamp is zero, so later writes leave the first time standing.
        firstWriteUs_.compare_exchange_strong(none, clock_.nowUs());
        return inner_.write(s);
    }
    int64_t pendingFrames() const override { return inner_.pendingFrames(); }
    void discard() override {
        inner_.discard();
        firstWriteUs_ = 0;
    }
    std::string name() const override { return "first write"; }
    int64_t bufferFrames() const override { return inner_.bufferFrames(); }
    std::atomic<int64_t> firstWriteUs_{0};

private:
    Clock& clock_;
    NullSink inner_;
};

}  // namespace karvo
