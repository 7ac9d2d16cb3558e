/*
 * Runs the database commands against a real test directory, a player with a disc in its drive, and
 * scripted prompts. A test puts files or records in place, calls one command or lookup, and then
 * compares up to three results: the files left on disk, the records in memory, and the message
 * boxes that were recorded. Tests that check what the player shows call readDrive() before the
 * import or lookup has finished, because core->disc() describes the disc in the drive.
 */
#include "database/ui/database_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "database/ui/database_viewer.h"
#include "windows_fixture.h"

namespace karvo::test {
namespace {

namespace fs = std::filesystem;

// The import gives the caller no pointer to its dialog, so the dialog is searched for among the
// top-level windows. Requiring isVisible() makes a hidden dialog count as closed, which the later
// check for null relies on.
ConvertDialog* openConvertDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ConvertDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

TEST(ImportOldDatabase, ShowsEachDiscWhileTheEventLoopRunsThenDeletesTheFileAndSaves) {
    WindowsFixture f;
    f.readDrive();
    f.write(f.path("KARVO.INI"), "[245]\r\nArtist=A\r\nTitle=B\r\nTrack1=C\r\nPlay1=No\r\n[300]\r\nFile3=X.KCD\r\n");
    // Called from the import's own event processing, once per disc.
    std::vector<std::string> shown;
    // importOldDatabase() does not return until it is done, so this zero-interval timer can fire
    // during the import only if the import itself processes events. A dialog shown without doing
    // so would leave shown empty.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ConvertDialog* d = openConvertDialog();
        // The timer may fire several times for one disc, so a text equal to the last one is
        // dropped: "A: B", "A: B", "No Artist: No Title" is recorded as two entries.
        if (d && !d->text().empty() && (shown.empty() || shown.back() != d->text())) shown.push_back(d->text());
    });
    watch.start(0);
    EXPECT_TRUE(importOldDatabase(f.context, nullptr));
    watch.stop();

    // Section 300 has neither Artist nor Title, so its line shows the default names.
    EXPECT_EQ(shown, (std::vector<std::string>{"A: B", "No Artist: No Title"}));
    EXPECT_EQ(openConvertDialog(), nullptr);
    EXPECT_FALSE(fs::exists(f.path("KARVO.INI")));
    EXPECT_TRUE(fs::exists(f.path("KARVO.CDI")));
    EXPECT_TRUE(fs::exists(f.path("KARVO.TRI")));
    ASSERT_NE(f.player.db.disc("245"), nullptr);
    EXPECT_FALSE(f.player.db.track("245", 1)->play);
    // The digit in File3 is the track number, not a position: disc 300 lists no track 1 or 2, yet
    // the file belongs to track 3.
    EXPECT_EQ(f.player.db.track("300", 3)->file, "X.KCD");

    // Nothing to import: no dialog, no message.
    EXPECT_FALSE(importOldDatabase(f.context, nullptr));
    EXPECT_TRUE(f.prompts.boxes.empty());
}

TEST(ImportOldDatabase, AFailedSaveIsToldAndKeepsTheOldDatabase) {
    WindowsFixture f;
    const std::string ini = "[245]\r\nArtist=A\r\n[300]\r\nTitle=T\r\n";
    f.write(f.path("KARVO.INI"), ini);
    fs::create_directories(f.path("KARVO.CDI"));  // cannot be written as a file
    SaveFailureTeller teller(f.prompts);
    teller.setWindowUp(true);
    f.files.setTeller(&teller);
    EXPECT_FALSE(importOldDatabase(f.context, nullptr));
    ASSERT_EQ(f.prompts.boxes.size(), 1u);
    EXPECT_EQ(f.prompts.boxes[0].caption, "Error");
    EXPECT_NE(f.prompts.boxes[0].text.find(f.path("KARVO.CDI").string() + ": "), std::string::npos)
        << f.prompts.boxes[0].text;
    // The teller is declared after the fixture and is therefore destroyed first, so files must let
    // go of it before the test ends.
    f.files.setTeller(nullptr);
    std::ifstream in(f.path("KARVO.INI"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), ini);
    EXPECT_NE(f.player.db.disc("245"), nullptr) << "imported all the same, for the next save";
}

TEST(OldDatabaseLookup, ADiscReadWhileItsSectionExistsTakesItOver) {
    WindowsFixture f;
    f.write(f.path("karvo.ini"), "[201530]\r\nArtist=Old\r\nTrack2=Two\r\nPlayMode=Repeat\r\n[999]\r\nTitle=T\r\n");
    {
        // The block keeps the lookup alive while the player meets disc 201530 and ends it before
        // the file is read back.
        OldDatabaseLookup lookup(f.player.db, f.files);
        f.readDrive();
    }
    EXPECT_STREQ(f.player.core->disc().artist, "Old");
    EXPECT_STREQ(f.player.core->disc().track(2).name, "Two");
    EXPECT_TRUE(f.player.core->disc().repeat);
    std::ifstream in(f.path("karvo.ini"));
    const std::string rest((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(rest.find("201530"), std::string::npos);
    EXPECT_NE(rest.find("[999]"), std::string::npos);
}

TEST(SongExchangeCommands, TheHourglassGivesWayToEveryMessage) {
    WindowsFixture f;
    f.addDisc(WindowsFixture::kDriveKey, "Drive", "Disc", {{1, "One", "ONE.KCD"}});
    f.readDrive();
    const fs::path songs = f.dir / "SONGS", trade = songs / "TRADE";
    f.write(songs / "ONE.KCD", "one");

    EXPECT_TRUE(databaseCommand(f.context, 1051, nullptr));
    EXPECT_TRUE(fs::exists(trade / "ONE.KCD"));
    EXPECT_TRUE(fs::exists(trade / "ONE.HDR"));

    // A song for track 2 of the disc in the drive, which the player shows at once.
    fs::remove(trade / "ONE.KCD");
    // With both files of the exported song gone, the pair written next is the only one to import,
    // so the count of 1 stands for that song alone.
    fs::remove(trade / "ONE.HDR");
    // The lines of a header are, in order, version, disc key, artist, title, track number, track
    // name and song file.
    f.write(trade / "TWO.HDR", "v1.45\r\n201530\r\nDrive\r\nDisc\r\n2\r\nTwo\r\nTWO.KCD\r\n");
    f.write(trade / "TWO.KCD", "two");
    EXPECT_EQ(importAllSongs(f.context), 1);
    EXPECT_STREQ(f.player.core->disc().track(2).file, "TWO.KCD");
    EXPECT_TRUE(fs::exists(songs / "TWO.KCD"));

    DatabaseViewer viewer(f.context);
    viewer.exportChosenDisc();

    std::vector<std::string> texts;
    for (const auto& box : f.prompts.boxes) {
        texts.push_back(box.text);
        // The flag was stored when the box came up, so a cursor restored just afterwards would
        // still fail here. The check after the loop covers the opposite case, an hourglass left
        // behind at the end.
        EXPECT_FALSE(box.hourglass) << box.text;
        EXPECT_EQ(box.caption, "Done") << box.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"All songs exported.", "Imported 1 song.", "Disc exported."}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(fs::exists(trade / "TWO.HDR"));
}

TEST(DatabaseCommands, HousekeepingLooksInTheDataDirectory) {
    WindowsFixture f;
    // The record says used.kcd while the file on disk is USED.KCD, so the song counts as assigned
    // only if case is ignored.
    f.addDisc("111", "A", "B", {{1, "Used", "used.kcd"}});
    f.readDrive();
    f.write(f.dir / "SONGS" / "USED.KCD", "kept");
    f.write(f.dir / "SONGS" / "LOST.KCD", "12345");
    f.prompts.answers = {MessageResult::Yes};
    // The command returns false for 1004 and raises no box, so the scripted Yes is still there for
    // 1034.
    EXPECT_FALSE(databaseCommand(f.context, 1004, nullptr));
    EXPECT_TRUE(databaseCommand(f.context, 1034, nullptr));
    ASSERT_EQ(f.prompts.boxes.size(), 1u);
    EXPECT_EQ(f.prompts.boxes[0].text, "File LOST.KCD is unassigned.\r\nSize: 5\r\n\r\nDelete?");
    EXPECT_FALSE(fs::exists(f.dir / "SONGS" / "LOST.KCD"));
    EXPECT_TRUE(fs::exists(f.dir / "SONGS" / "USED.KCD"));
}

}  // namespace
}  // namespace karvo::test
