/*
 * Asks for the minutes and sides of a fit and turns the typed texts into checked numbers. Each
 * answer passes through parseFitAnswer, which adds the question's range to the 32-bit check of
 * parseWholeNumber.
 */
#include "program/fit_input.h"

#include <limits>
#include <string>

#include "platform/prompts.h"

namespace karvo {

std::optional<int32_t> parseWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Blanks or a sign alone are no number.
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit value from overflowing. The bound is one
        // above the maximum so that "-2147483648" passes; the same digits without a minus are
        // refused below.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int> parseFitAnswer(const FitQuestion& question, std::string_view text) {
    const auto value = parseWholeNumber(text);
    if (!value || *value < question.min || *value > question.max) return std::nullopt;
    return *value;
}

namespace {

std::optional<int> ask(Prompts& prompts, const FitQuestion& question) {
    for (;;) {
        const auto text = prompts.inputText(question.caption, question.prompt, question.initial);
        if (!text) return std::nullopt;
        if (const auto value = parseFitAnswer(question, *text)) return value;
    }
}

}  // namespace

// Cancelling the first question skips the second.
std::optional<FitRequest> askFitToTime(Prompts& prompts) {
    const auto minutes = ask(prompts, kFitMinutesQuestion);
    if (!minutes) return std::nullopt;
    const auto sides = ask(prompts, kFitSidesQuestion);
    if (!sides) return std::nullopt;
    return FitRequest{*minutes, *sides};
}

}  // namespace karvo
