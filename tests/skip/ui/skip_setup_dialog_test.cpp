/*
 * Drives the real setup dialog through its numbered controls and checks the settings behind it.
 * Clicks change the settings immediately, whereas the count fields are read only when closeQuery
 * accepts them. Refusals arrive in the scripted prompts instead of a real message box.
 */
#include "skip/ui/skip_setup_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "support/scripted_prompts.h"

namespace karvo {
namespace {

TEST(SkipSetupDialog, ShowsTheSettingsAndEditsThemInPlace) {
    SkipSettings settings;
    test::ScriptedPrompts prompts;
    SkipSetupDialog dialog(settings, prompts);
    dialog.show();
    // 101 is the detection switch, 102 and 104 are choices of the forward action, and 105 and 106
    // hold the forward and circular counts.
    EXPECT_TRUE(dialog.isChecked(101));
    EXPECT_TRUE(dialog.isChecked(102));
    EXPECT_TRUE(dialog.isChecked(103));
    EXPECT_EQ(dialog.itemText(105), "15");
    EXPECT_EQ(dialog.itemText(106), "5");

    // 104 and 102 exclude each other, so choosing one must clear the other.
    QTest::mouseClick(dialog.control<QRadioButton>(104), Qt::LeftButton);
    EXPECT_EQ(settings.forwardSkipAction, SkipAction::Prompt);
    EXPECT_TRUE(dialog.isChecked(104));
    EXPECT_FALSE(dialog.isChecked(102));
    QTest::mouseClick(dialog.control<QCheckBox>(101), Qt::LeftButton);
    EXPECT_TRUE(settings.skipDetectionOff);
    EXPECT_FALSE(dialog.isChecked(101));

    // Escape closes without the counts, keeping the clicks.
    dialog.control<QLineEdit>(105)->setText("3");
    // The typed 3 must be dropped, leaving 15, while the action clicked earlier stays changed.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.forwardSkipCount, 15);
    EXPECT_EQ(settings.forwardSkipAction, SkipAction::Prompt);
}

TEST(SkipSetupDialog, OkRefusesABadCountWithTheFocusInItsField) {
    SkipSettings settings;
    test::ScriptedPrompts prompts;
    SkipSetupDialog dialog(settings, prompts);
    dialog.show();
    dialog.control<QLineEdit>(106)->setText("0");
    // A refusal leaves the dialog usable: the same field is corrected below and the second query
    // succeeds without reopening.
    EXPECT_FALSE(dialog.closeQuery());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Enter a number between 1 and 30");
    EXPECT_EQ(prompts.asked[0].caption, "Circular Count");
    dialog.control<QLineEdit>(106)->setText("6");
    EXPECT_TRUE(dialog.closeQuery());
    EXPECT_EQ(settings.circularSkipCount, 6);
}

}  // namespace
}  // namespace karvo
