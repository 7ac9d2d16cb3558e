#pragma once
#include <cstdint>
#include <string_view>

namespace karvo {

class Clock;
class Prompts;

// What happens when a track has gathered enough skips of one kind.
enum class SkipAction : uint8_t {
    Auto = 0,    // mark the track deleted at once
    Prompt = 1,  // ask; No restarts the count
    None = 2,    // restart the count, nothing else
};

// The skip fields of the settings record, as the setup dialog edits them.
struct SkipSettings {
    bool skipDetectionOff = false;
    SkipAction forwardSkipAction = SkipAction::Auto;
    SkipAction circularSkipAction = SkipAction::Auto;
    uint16_t forwardSkipCount = 15;   // this many forward skips act
    uint16_t circularSkipCount = 5;   // more than this many circular skips act
};

// The player side of a verdict. Marking starts the next track, which clears
// the detector through the player's lyrics reload.
class SkipHost {
public:
    virtual ~SkipHost() = default;
    virtual void markCurrentTrackDeleted(std::string_view statusWord) = 0;
};

// Watches the play position against the clock while a track plays: a
// position that runs more than 200 ms ahead of the clock between two samples
// is a forward skip, one that falls back is a circular skip. GUI thread only.
class SkipDetector {
public:
    // A drive that plays normally never runs ahead of the clock by more than
    // this between two samples; the idle action samples far more often.
    static constexpr int32_t kForwardAllowanceMs = 200;

    // Forgets the last sample and both counts: a new track, a seek, a rebuilt order.
    void clear();

    // One sample of the playing track, `positionMs` on the cdGetMilliseconds
    // scale. May ask through `prompts` and may call `host` to mark the track.
    void sample(int32_t positionMs, const Clock& clock, const SkipSettings& settings, Prompts& prompts,
                SkipHost& host);

    uint16_t forwardSkips() const { return forwardSkips_; }
    uint16_t circularSkips() const { return circularSkips_; }

private:
    int32_t lastSkipPosition_ = 0;
    uint32_t lastSkipClock_ = 0;  // ms; 0 means no sample yet
    uint16_t forwardSkips_ = 0;
    uint16_t circularSkips_ = 0;
};

} // namespace karvo
