#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ui_text.h"

namespace karvo {

class Prompts;

// The two questions of "Fit To Time". A text is asked again, with the
// default put back, until it converts and lies in range or is cancelled.
struct FitQuestion {
    std::string_view caption;
    std::string_view prompt;
    std::string_view initial;  // also what a refused answer is replaced with
    int min;
    int max;
};
inline constexpr FitQuestion kFitMinutesQuestion{KARVO_TEXT("karvo", "Playlist Length"),
                                                 KARVO_TEXT("karvo", "Enter the desired time segment in minutes:"),
                                                 "45", 0, 546};
// Nine sides are more than one set of tapes needs and keep the side label one digit.
inline constexpr FitQuestion kFitSidesQuestion{KARVO_TEXT("karvo", "Number Of Sides"),
                                               KARVO_TEXT("karvo", "Enter the number of desired segments:"), "2", 1, 9};

// A whole number as the dialogs read it: leading blanks skipped, an optional
// sign, then decimal digits up to the end of the text. Nothing for any other
// text ("4 5", "45 ", "abc", "") or a value outside 32 bits.
std::optional<int32_t> parseWholeNumber(std::string_view text);

// The answer to one question: its value when the text converts and lies in
// the question's range; nothing means the dialog is shown again.
std::optional<int> parseFitAnswer(const FitQuestion& question, std::string_view text);

struct FitRequest {
    int minutes = 0;  // 0 .. 546
    int sides = 0;    // 1 .. 9
};

// Asks both questions in turn, each again until it is answered well; nothing
// when either is cancelled (then nothing may change).
std::optional<FitRequest> askFitToTime(Prompts& prompts);

}  // namespace karvo
