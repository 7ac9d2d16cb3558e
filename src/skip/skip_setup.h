#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "skip/skip_detector.h"

namespace karvo {

// The rules of the skip detection setup dialog. It edits the settings in
// place: the switch and the actions at once, the two counts when the dialog
// closes with "Ok". GUI thread only.
class SkipSetupModel {
public:
    // Counts a user may choose: a track needs at least one skip to act on,
    // and more than thirty on one track never comes from a readable disc.
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 30;
    static constexpr int kCountChars = 4;

    enum class Field { ForwardCount, CircularCount };
    struct Refusal {
        Field field;
        std::string text;     // "Enter a number between 1 and 30"
        std::string caption;  // "Forward Count" or "Circular Count"
    };

    explicit SkipSetupModel(SkipSettings& settings) : settings_(settings) {}

    bool detectionEnabled() const { return !settings_.skipDetectionOff; }
    SkipAction forwardAction() const { return settings_.forwardSkipAction; }
    SkipAction circularAction() const { return settings_.circularSkipAction; }
    std::string forwardCountText() const { return std::to_string(settings_.forwardSkipCount); }
    std::string circularCountText() const { return std::to_string(settings_.circularSkipCount); }

    // The check box was clicked: the switch flips.
    void toggleDetection() { settings_.skipDetectionOff = !settings_.skipDetectionOff; }
    void chooseForward(SkipAction action) { settings_.forwardSkipAction = action; }
    void chooseCircular(SkipAction action) { settings_.circularSkipAction = action; }

    // "Ok": takes the counts in turn; a valid forward count is kept even when
    // the circular one is refused. Nullopt when the dialog may close.
    std::optional<Refusal> closeQuery(std::string_view forwardText, std::string_view circularText);

    // A count as typed (at most four characters read): a whole number 1..30.
    static std::optional<int> parseCount(std::string_view text);

private:
    SkipSettings& settings_;
};

} // namespace karvo
