/*
 * Drives the disc dialog with simulated keys and clicks and checks what reaches the database, the
 * dialog's list and the player. A changed track name is stored when its line is left, by picking
 * another or by Tab; the artist waits for Done, which stores the play box as well. Controls are
 * addressed by number: 108 artist, 109 title, 110 track list, 111 track name, 142 play box, 1
 * Done.
 */
#include "database/ui/cd_info_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "windows_fixture.h"

namespace karvo::test {
namespace {

struct InfoFixture : WindowsFixture {
    InfoFixture() {
        addDisc("245", "Band", "", {{1, "Track 1"}, {3, "Track 3"}, {5, "Track 5"}});
        readDrive();
        // The disc must be stored before the dialog opens on its key. The callback holds `this`,
        // so the fixture must not be copied or moved; `refills` is declared before `dialog` and so
        // outlives it.
        dialog = std::make_unique<CdInfoDialog>(*player.core, player.db, "245", [this] { ++refills; });
        dialog->show();
    }
    QLineEdit* edit(int id) { return dialog->control<QLineEdit>(id); }
    QListWidget* list() { return dialog->control<QListWidget>(110); }
    // What the user does: a click on a line, typing over the selected name.
    void pickLine(int line) { list()->setCurrentRow(line); }
    // Key events mark the edit as modified; setText() would clear that mark, as for a name that is
    // merely shown.
    void typeName(const std::string& text) { QTest::keyClicks(edit(111), QString::fromStdString(text)); }
    // Goes to the widget that has the focus now, since the Tab before may have moved it.
    void tab() { QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab); }
    std::string focused() {
        const int id = dialog->idOf(dialog->focusWidget());
        return std::to_string(id);
    }

    int refills = 0;
    std::unique_ptr<CdInfoDialog> dialog;
};

TEST(CdInfoDialog, ShowsTheDiscAndCommitsARenamedTrackWhenItsLineIsLeft) {
    InfoFixture f;
    EXPECT_EQ(f.dialog->itemText(108), "Band");
    EXPECT_EQ(f.dialog->itemText(109), "") << "an empty stored title shows empty";
    ASSERT_EQ(f.dialog->stringCount(110), 3);
    EXPECT_EQ(f.dialog->stringAt(110, 2), "5 - Track 5");
    EXPECT_EQ(f.dialog->currentIndex(110), 0);
    EXPECT_EQ(f.dialog->itemText(111), "Track 1");
    EXPECT_EQ(f.focused(), "111");

    f.pickLine(1);
    f.typeName("Renamed");
    EXPECT_EQ(f.player.db.track("245", 3)->name, "Track 3") << "not before the line is left";
    f.pickLine(2);
    EXPECT_EQ(f.player.db.track("245", 3)->name, "Renamed");
    EXPECT_EQ(f.dialog->stringAt(110, 1), "3 - Renamed");
    EXPECT_EQ(f.dialog->currentIndex(110), 2);
    EXPECT_EQ(f.dialog->itemText(111), "Track 5");
    EXPECT_FALSE(f.edit(111)->isModified()) << "a shown name is not a change";
}

TEST(CdInfoDialog, APlayBoxAloneIsStoredByDone) {
    InfoFixture f;
    f.pickLine(2);
    // The name edit stays untouched, so Done must notice the box by itself.
    QTest::mouseClick(f.dialog->control<QCheckBox>(142), Qt::LeftButton);
    QTest::mouseClick(f.dialog->control<QPushButton>(1), Qt::LeftButton);
    EXPECT_FALSE(f.player.db.track("245", 5)->play);
    EXPECT_EQ(f.player.db.track("245", 5)->name, "Track 5");
    EXPECT_EQ(f.refills, 1);
    EXPECT_FALSE(f.dialog->isVisible());
}

TEST(CdInfoDialog, TabWalksTheFieldsAndLinesAndTheArtistWaitsForDone) {
    InfoFixture f;
    f.edit(108)->setFocus();
    f.edit(108)->selectAll();
    QTest::keyClicks(f.edit(108), "New Band");
    // The title, then the name edit once for each track, then Done: the third and fourth Tab leave
    // the focus at 111 and only move the line.
    const std::vector<std::string> steps = {"109", "111", "111", "111", "1"};
    const std::vector<int> lines = {0, 0, 1, 2, 2};
    for (size_t i = 0; i < steps.size(); ++i) {
        f.tab();
        EXPECT_EQ(f.focused(), steps[i]) << "tab " << i + 1;
        EXPECT_EQ(f.dialog->currentIndex(110), lines[i]) << "tab " << i + 1;
    }
    EXPECT_EQ(f.player.db.disc("245")->artist, "Band") << "names unchanged: the artist waits";
    f.tab();  // on a button: nothing
    EXPECT_EQ(f.focused(), "1");
    QTest::mouseClick(f.dialog->control<QPushButton>(1), Qt::LeftButton);
    EXPECT_EQ(f.player.db.disc("245")->artist, "New Band");
}

TEST(CdInfoDialog, TabOnTheLastLineCommitsItsName) {
    InfoFixture f;
    f.pickLine(2);
    f.typeName("Last");
    // There is no next line to go to, so Tab stores the name and moves on to Done.
    f.tab();
    EXPECT_EQ(f.player.db.track("245", 5)->name, "Last");
    EXPECT_EQ(f.dialog->stringAt(110, 2), "5 - Last");
    EXPECT_EQ(f.focused(), "1");
}

TEST(CdInfoDialog, ARenamedTrackOfTheDiscInTheDriveShowsInThePlayerAtOnce) {
    InfoFixture f;
    CdInfoDialog drive(*f.player.core, f.player.db, WindowsFixture::kDriveKey, {});
    drive.show();
    ASSERT_EQ(drive.stringCount(110), 3);
    drive.control<QListWidget>(110)->setCurrentRow(1);
    QTest::keyClicks(drive.control<QLineEdit>(111), "Second");
    drive.control<QListWidget>(110)->setCurrentRow(0);
    // Read from the player's own disc, with no reload in between.
    EXPECT_STREQ(f.player.core->disc().track(2).name, "Second");
    // A track deselected and "Done": the player's order loses it.
    drive.control<QListWidget>(110)->setCurrentRow(2);
    QTest::mouseClick(drive.control<QCheckBox>(142), Qt::LeftButton);
    QTest::mouseClick(drive.control<QPushButton>(1), Qt::LeftButton);
    EXPECT_FALSE(f.player.core->disc().track(3).play);
    EXPECT_EQ(f.player.view.trackList, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace karvo::test
