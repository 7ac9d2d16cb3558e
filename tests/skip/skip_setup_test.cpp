/*
 * Checks the setup model apart from any window: how count texts are parsed and when edits reach
 * the settings it was built on. The detection switch and the actions are written through at once,
 * while the counts wait for closeQuery, which returns a refusal or nothing when both are valid.
 */
#include "skip/skip_setup.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(SkipSetup, CountsMustBeWholeNumbersFromOneToThirty) {
    struct Case { const char* text; std::optional<int> value; };
    // Surrounding blanks are accepted, but trailing letters are not. The text is cut to four
    // characters before parsing, so "00030" becomes "0003" and yields 3.
    const Case cases[] = {{"1", 1}, {"30", 30}, {"15", 15}, {" 7 ", 7}, {"0", std::nullopt}, {"31", std::nullopt},
                          {"abc", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt}, {"5x", std::nullopt},
                          {"00030", 3}};  // the edit holds four characters
    for (auto [text, value] : cases) EXPECT_EQ(SkipSetupModel::parseCount(text), value) << "'" << text << "'";
}

TEST(SkipSetup, SwitchAndActionsAtOnceCountsOnOk) {
    SkipSettings s;
    SkipSetupModel m(s);
    EXPECT_TRUE(m.detectionEnabled());
    EXPECT_EQ(m.forwardCountText(), "15");
    EXPECT_EQ(m.circularCountText(), "5");
    m.toggleDetection();
    EXPECT_TRUE(s.skipDetectionOff) << "the detector sees it on its next pass";
    m.chooseForward(SkipAction::Prompt);
    EXPECT_EQ(s.forwardSkipAction, SkipAction::Prompt);

    // The forward count is checked and stored first, so 20 stays even though 31 is then refused
    // and the circular count keeps its old 5.
    auto refusal = m.closeQuery("20", "31");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, SkipSetupModel::Field::CircularCount);
    EXPECT_EQ(refusal->text, "Enter a number between 1 and 30");
    EXPECT_EQ(refusal->caption, "Circular Count");
    EXPECT_EQ(s.forwardSkipCount, 20) << "a valid forward count is kept";
    EXPECT_EQ(s.circularSkipCount, 5);

    refusal = m.closeQuery("", "3");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->caption, "Forward Count");
    // Both ends of the range are accepted.
    EXPECT_FALSE(m.closeQuery("1", "30"));
    EXPECT_EQ(s.circularSkipCount, 30);
}

}  // namespace
}  // namespace karvo
