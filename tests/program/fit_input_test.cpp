/*
 * Checks how typed answers become numbers and how the questions for minutes and sides follow each
 * other. The parse tests pass text straight to the parsers. The dialog tests run askFitToTime over
 * scripted prompts that hand out one answer per question and log the question, so the log shows
 * both the order and the number of repeats.
 */
#include "program/fit_input.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/prompts.h"

namespace karvo {
namespace {

struct AnswerCase {
    const char* text;
    std::optional<int> minutes;
    std::optional<int> sides;
};

TEST(ParseFitAnswer, Table) {
    // Minutes take 0 to 546 and sides 1 to 9, so "10" is good only as minutes. Leading blanks, a
    // sign and leading zeros are accepted, but any character after the digits refuses the answer,
    // even the space in "45 ".
    const AnswerCase cases[] = {
        {"45", 45, std::nullopt},
        {" 45", 45, std::nullopt},
        {"\t+45", 45, std::nullopt},
        {"0", 0, std::nullopt},
        {"-0", 0, std::nullopt},
        {"546", 546, std::nullopt},
        {"547", {}, {}},
        {"-1", {}, {}},
        {"4 5", {}, {}},
        {"45 ", {}, {}},
        {"abc", {}, {}},
        {"", {}, {}},
        {"  ", {}, {}},
        {"+", {}, {}},
        {"4x", {}, {}},
        {"99999999999", {}, {}},
        {"1", 1, 1},
        {"9", 9, 9},
        {"2", 2, 2},
        {"10", 10, {}},
        {"007", 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseFitAnswer(kFitMinutesQuestion, c.text), c.minutes) << "minutes \"" << c.text << '"';
        EXPECT_EQ(parseFitAnswer(kFitSidesQuestion, c.text), c.sides) << "sides \"" << c.text << '"';
    }
}

TEST(ParseWholeNumber, Limits) {
    EXPECT_EQ(parseWholeNumber("2147483647"), 2147483647);
    // 2147483648 doesn't fit an int, so the lowest int has to be written as a subtraction.
    EXPECT_EQ(parseWholeNumber("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(parseWholeNumber("2147483648"), std::nullopt);
    EXPECT_EQ(parseWholeNumber("-2147483649"), std::nullopt);
}

// Answers from a script; records each question as caption and initial text.
class ScriptedPrompts : public Prompts {
public:
    explicit ScriptedPrompts(std::deque<std::optional<std::string>> answers) : answers_(std::move(answers)) {}
    void beep() override {}
    MessageResult messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
        return MessageResult::Ok;
    }
    std::optional<std::string> inputText(std::string_view caption, std::string_view prompt,
                                         std::string_view initial) override {
        asked.push_back(std::string(caption) + "|" + std::string(prompt) + "|" + std::string(initial));
        // An exhausted script answers like a cancel. That ends a loop that asks more often than
        // expected, and front() is never called on an empty deque.
        if (answers_.empty()) return std::nullopt;
        // A copy, because pop_front destroys the element that front() refers to.
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }
    std::vector<std::string> asked;

private:
    std::deque<std::optional<std::string>> answers_;
};

const std::string kAskMinutes = "Playlist Length|Enter the desired time segment in minutes:|45";
const std::string kAskSides = "Number Of Sides|Enter the number of desired segments:|2";

TEST(AskFitToTime, AsksAgainWithTheDefaultUntilAnsweredWell) {
    // Four answers are refused before 30 is taken as minutes, then "0" and "x" before 3 is taken
    // as sides: five questions plus three. Each repeat offers the default again, not the refused
    // text.
    ScriptedPrompts prompts({"4 5", "45 ", "abc", "547", "30", "0", "x", "3"});
    const auto request = askFitToTime(prompts);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->minutes, 30);
    EXPECT_EQ(request->sides, 3);
    const std::vector<std::string> want = {kAskMinutes, kAskMinutes, kAskMinutes, kAskMinutes,
                                           kAskMinutes, kAskSides,   kAskSides,   kAskSides};
    EXPECT_EQ(prompts.asked, want);
}

TEST(AskFitToTime, CancelInEitherDialogGivesNothing) {
    ScriptedPrompts first({"abc", std::nullopt});
    EXPECT_FALSE(askFitToTime(first));
    EXPECT_EQ(first.asked.size(), 2u);

    // The minutes are already accepted here, yet a cancel at the sides question drops them too.
    ScriptedPrompts second({"45", "4 5", std::nullopt});
    EXPECT_FALSE(askFitToTime(second));
    EXPECT_EQ(second.asked, (std::vector<std::string>{kAskMinutes, kAskSides, kAskSides}));
}

}  // namespace
}  // namespace karvo
