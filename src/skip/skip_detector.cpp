#include "skip/skip_detector.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr std::string_view kCaption = "R Azov Ivevuzuzi";

// The millisecond clock as a 32-bit counter that wraps, like the position arithmetic.
uint32_t clockMs(const Clock& clock) { return static_cast<uint32_t>(clock.nowMs()); }

// Applies one kind's action once its count is reached; true when the count restarts.
bool act(SkipAction action, std::string_view question, std::string_view statusWord, Prompts& prompts, SkipHost& host) {
    switch (action) {
        case SkipAction::Auto:
            host.markCurrentTrackDeleted(statusWord);
            return false;
        case SkipAction::Prompt:
            if (prompts.messageBox(question, kCaption, MessageIcon::Exclamation, MessageButtons::YesNo) ==
                MessageResult::Yes) {
                host.markCurrentTrackDeleted(statusWord);
                return false;
            }
            return true;
        case SkipAction::None:
            return true;
    }
    return true;
}

}  // namespace

void SkipDetector::clear() {
    lastSkipPosition_ = 0;
    lastSkipClock_ = 0;
    forwardSkips_ = 0;
    circularSkips_ = 0;
}

void SkipDetector::sample(int32_t positionMs, const Clock& clock, const SkipSettings& settings, Prompts& prompts,
                          SkipHost& host) {
    uint32_t now = clockMs(clock);
    if (lastSkipClock_ != 0) {
        // Wrapping 32-bit arithmetic: a clock or position that wraps still gives the right difference.
        uint32_t moved = static_cast<uint32_t>(positionMs) - static_cast<uint32_t>(lastSkipPosition_);
        uint32_t elapsed = now - lastSkipClock_;
        auto drift = static_cast<int32_t>(moved - elapsed);
        if (drift > kForwardAllowanceMs)
            ++forwardSkips_;
        else if (positionMs < lastSkipPosition_)
            ++circularSkips_;
    }
    lastSkipClock_ = clockMs(clock);
    lastSkipPosition_ = positionMs;

    if (forwardSkips_ >= settings.forwardSkipCount &&
        act(settings.forwardSkipAction, KARVO_TEXT("karvo", "Excessive skipping detected. Mark track as deleted?"),
            "DELETING TRACK", prompts, host))
        forwardSkips_ = 0;
    if (circularSkips_ > settings.circularSkipCount &&
        act(settings.circularSkipAction, KARVO_TEXT("karvo", "Circular skip detected. Mark track as deleted?"),
            "DELETEING TRACK", prompts, host))
        circularSkips_ = 0;
}

}  // namespace karvo
