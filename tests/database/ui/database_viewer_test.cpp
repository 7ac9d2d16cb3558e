/*
 * Works the database viewer as a user would, by picking lines and clicking buttons, and checks its
 * lists, title and indicators as well as the records behind them. Controls are addressed by
 * number: 1028 holds the discs and 1029 the tracks of the chosen disc, so a disc has to be picked
 * before its track lines mean anything. Questions raised by a click are answered from the
 * fixture's prompts, which must be filled before the click.
 */
#include "database/ui/database_viewer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "database/ui/cd_info_dialog.h"
#include "windows_fixture.h"

namespace karvo::test {
namespace {

std::vector<std::string> lines(const TemplateDialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.stringCount(id); ++i) out.push_back(d.stringAt(id, i));
    return out;
}

// The user picks a line, as a click in the list would.
void pick(DatabaseViewer& v, int id, int line) {
    // The same helper serves a combo box and a list: the cast that fits the control's class gives
    // a pointer and the other is skipped. Picking the line that is already current sends no change
    // signal.
    if (auto* combo = v.control<QComboBox>(id)) combo->setCurrentIndex(line);
    if (auto* list = v.control<QListWidget>(id)) list->setCurrentRow(line);
}

void click(TemplateDialog& d, int id) { QTest::mouseClick(d.control<QPushButton>(id), Qt::LeftButton); }

// The discs are added in an order that differs from the sorted list, and disc 222 has tracks 1 and
// 3 only, so a mix-up of line index and track number shows. All records exist before readDrive(),
// so the disc in the drive is met as a known one.
struct ViewerFixture : WindowsFixture {
    ViewerFixture() {
        addDisc("111", "The Ravens", "Night", {{1, "Nevermore", "RAVEN1.KCD", false}, {2, "Lovely"}});
        addDisc("222", "abba", "Gold", {{1, "Waterloo"}, {3, "Love", "LOVE.KCD"}});
        addDisc(kDriveKey, "Drive", "Disc", {{2, "Second"}});
        readDrive();
    }
    int lineOf(DatabaseViewer& v, const std::string& text) {
        auto all = lines(v, 1028);
        auto it = std::find(all.begin(), all.end(), text);
        // A missing text gives -1, which in pick() means no current line.
        return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    }
};

TEST(DatabaseViewer, ListsTheDiscsSortedAndOpensOnTheDiscInTheDrive) {
    ViewerFixture f;
    DatabaseViewer v(f.context);
    // Sorting ignores case, which puts "abba" before "Drive", and uses the text as displayed, so
    // The Ravens is filed under R.
    EXPECT_EQ(lines(v, 1028), (std::vector<std::string>{"abba: Gold", "Drive: Disc", "Ravens, The: Night"}));
    EXPECT_EQ(v.windowTitle().toStdString(), "3 CDs -- Database Viewer -- 5 Tracks");
    EXPECT_EQ(v.chosenDisc(), std::optional<std::string>(WindowsFixture::kDriveKey));
    EXPECT_EQ(lines(v, 1029), std::vector<std::string>{"2: Second"});

    pick(v, 1028, f.lineOf(v, "Ravens, The: Night"));
    EXPECT_EQ(lines(v, 1029), (std::vector<std::string>{"1: Nevermore", "2: Lovely"}));
    // The longest line, "1: Nevermore", has 12 characters and each counts as 8 wide. The item gets
    // the same width as its size hint.
    EXPECT_EQ(v.trackExtent(), 8 * 12);
    EXPECT_EQ(v.control<QListWidget>(1029)->item(0)->sizeHint().width(), 8 * 12);

    struct Case {
        int line;
        bool playable, hasLyrics;
        std::string file;
    };
    // Track 1 was stored with play off and a song file. Track 2 took the defaults, play on and "No
    // File", which the viewer shows as no lyrics and an empty file text.
    for (const Case& c : {Case{0, false, true, "RAVEN1.KCD"}, Case{1, true, false, ""}}) {
        pick(v, 1029, c.line);
        EXPECT_EQ(v.isChecked(1031), c.playable) << "line " << c.line;
        EXPECT_EQ(v.isChecked(1032), c.hasLyrics) << "line " << c.line;
        EXPECT_EQ(v.itemText(1033), c.file) << "line " << c.line;
    }
    // The indicators are the viewer's to set: a click changes no stored data.
    QTest::mouseClick(v.control(1031), Qt::LeftButton);
    EXPECT_TRUE(v.isChecked(1031));
    EXPECT_TRUE(f.player.db.track("111", 2)->play);
}

TEST(DatabaseViewer, FindSelectsTheBestTrackByItsNumber) {
    struct Case {
        std::vector<std::optional<std::string>> inputs;
        int asked;
        std::optional<std::string> disc;  // chosen afterwards
        std::string track;                // the chosen track line
    };
    // In the first case "l" is too short and is asked again, hence two questions. In the second,
    // "Love" is the shortest of the five names with 4 letters.
    const Case cases[] = {
        // "Love" beats "Lovely" by being shorter; disc 222 has no track 2, so
        // its track 3 is the second line.
        {{"l", "love"}, 2, "222", "3: Love"},
        // Nothing matches: the shortest name wins.
        {{"qqq"}, 1, "222", "3: Love"},
        {{"never"}, 1, "111", "1: Nevermore"},
        // Cancelled: the drive's disc stays chosen.
        {{"x", std::nullopt}, 2, WindowsFixture::kDriveKey, ""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps a disc chosen by one search from being the starting
        // point of the next.
        ViewerFixture f;
        DatabaseViewer v(f.context);
        f.prompts.inputs.assign(c.inputs.begin(), c.inputs.end());
        click(v, 1030);
        const std::string first = c.inputs.front().value_or("");
        EXPECT_EQ(f.prompts.inputsAsked, c.asked) << first;
        EXPECT_EQ(v.chosenDisc(), c.disc) << first;
        EXPECT_EQ(v.stringAt(1029, v.currentIndex(1029)), c.track) << first;
    }
}

TEST(DatabaseViewer, DeleteRefusesTheDiscInTheDriveAndRemovesAnotherWithItsTracks) {
    ViewerFixture f;
    DatabaseViewer v(f.context);
    // Nothing has been picked yet, so the disc in the drive is the chosen one. The refusal is an
    // information box, not a question, and all three discs stay.
    click(v, 1041);
    ASSERT_EQ(f.prompts.boxes.size(), 1u);
    EXPECT_EQ(f.prompts.boxes[0].text, "Sorry, you cannot delete a CD currently in the drive.");
    EXPECT_EQ(f.prompts.boxes[0].caption, "Go Figure");
    EXPECT_EQ(f.prompts.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(f.player.db.discs->count(), 3);

    pick(v, 1028, f.lineOf(v, "Ravens, The: Night"));
    f.prompts.answers = {MessageResult::No};
    click(v, 1041);
    EXPECT_EQ(f.prompts.boxes.back().text, "Are You Sure?");
    EXPECT_EQ(f.prompts.boxes.back().caption, "DELETING CD");
    EXPECT_EQ(f.prompts.boxes.back().buttons, MessageButtons::YesNo);
    EXPECT_NE(f.player.db.disc("111"), nullptr);

    // A disc read meanwhile moves every stored disc one place on.
    f.addDisc("100", "Early", "Disc", {{1, "First"}});
    f.prompts.answers = {MessageResult::Yes};
    // The viewer's list was filled before disc 100 arrived, so the deletion has to find the disc
    // by its key 111. A remembered position would now belong to another disc.
    click(v, 1041);
    EXPECT_EQ(f.player.db.disc("111"), nullptr);
    EXPECT_EQ(f.player.db.track("111", 1), nullptr);
    EXPECT_EQ(f.player.db.track("111", 2), nullptr);
    EXPECT_NE(f.player.db.disc("100"), nullptr);
    EXPECT_NE(f.player.db.disc("222"), nullptr);
    // Three discs plus one minus one leaves 3, and five tracks plus one minus two leaves 4.
    EXPECT_EQ(v.windowTitle().toStdString(), "3 CDs -- Database Viewer -- 4 Tracks");
    EXPECT_EQ(lines(v, 1028), (std::vector<std::string>{"abba: Gold", "Drive: Disc", "Early: Disc"}));
    // The disc that took the deleted one's place is chosen.
    EXPECT_EQ(v.chosenDisc(), std::optional<std::string>(WindowsFixture::kDriveKey));
}

TEST(DatabaseViewer, EditOpensTheInfoDialogAndItsDoneRefillsTheList) {
    ViewerFixture f;
    DatabaseViewer v(f.context);
    pick(v, 1028, f.lineOf(v, "abba: Gold"));
    click(v, 1040);
    // The dialog is found as a child of the viewer and is already visible when the click returns,
    // so the test can go on to fill it in.
    auto* info = v.findChild<CdInfoDialog*>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->discKey(), "222");
    EXPECT_TRUE(info->isVisible());
    info->setItemText(108, "ABBA");
    click(*info, 1);
    EXPECT_EQ(f.player.db.disc("222")->artist, "ABBA");
    EXPECT_EQ(lines(v, 1028)[0], "ABBA: Gold");
    // The line's text has changed from "abba" to "ABBA", so the selection survives the refill by
    // disc key and not by text.
    EXPECT_EQ(v.chosenDisc(), std::optional<std::string>("222"));
}

}  // namespace
}  // namespace karvo::test
