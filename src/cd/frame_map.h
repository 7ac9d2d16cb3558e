#pragma once
#include <cstdint>
#include <deque>
#include <optional>

namespace karvo {

// Which disc frame each frame written to the sink came from, as runs of
// consecutive frames; a jump on the disc starts a new run. Lets the engine
// tell the disc position of the frame being heard. Engine lock held.
class FrameMap {
public:
    void clear() { runs_.clear(); }

    void append(int64_t sinkFrame, int64_t discFrame, int64_t frames) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.sinkFrame + last.frames == sinkFrame && last.discFrame + last.frames == discFrame) {
                last.frames += frames;
                return;
            }
        }
        runs_.push_back({sinkFrame, discFrame, frames});
    }

    // The disc frame heard at `sinkFrame`; past the last run, the frame after
    // it. Drops runs wholly heard. nullopt when nothing was written.
    std::optional<int64_t> discFrameAt(int64_t sinkFrame) {
        while (runs_.size() > 1 && runs_.front().sinkFrame + runs_.front().frames <= sinkFrame) runs_.pop_front();
        if (runs_.empty()) return std::nullopt;
        const Run& r = runs_.front();
        if (sinkFrame <= r.sinkFrame) return r.discFrame;
        if (sinkFrame >= r.sinkFrame + r.frames) return r.discFrame + r.frames;
        return r.discFrame + (sinkFrame - r.sinkFrame);
    }

private:
    struct Run {
        int64_t sinkFrame;
        int64_t discFrame;
        int64_t frames;
    };
    std::deque<Run> runs_;
};

}  // namespace karvo
