#include "skip/skip_setup.h"

#include <charconv>

namespace karvo {

std::optional<int> SkipSetupModel::parseCount(std::string_view text) {
    text = text.substr(0, kCountChars);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kMinCount || value > kMaxCount) return std::nullopt;
    return value;
}

std::optional<SkipSetupModel::Refusal> SkipSetupModel::closeQuery(std::string_view forwardText,
                                                                  std::string_view circularText) {
    const std::string text = "Enter a number between 1 and 30";
    auto forward = parseCount(forwardText);
    if (!forward) return Refusal{Field::ForwardCount, text, "Forward Count"};
    settings_.forwardSkipCount = static_cast<uint16_t>(*forward);
    auto circular = parseCount(circularText);
    if (!circular) return Refusal{Field::CircularCount, text, "Circular Count"};
    settings_.circularSkipCount = static_cast<uint16_t>(*circular);
    return std::nullopt;
}

} // namespace karvo
