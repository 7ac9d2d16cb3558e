/*
 * Follows the player core from setUp() to shutdown() or sessionEnd() and checks what it applies on
 * the way in and stores on the way out. Most tests go through PlayerFixture: they prepare the
 * stored settings or the load notice, let some ticks pass, end the run and compare the database,
 * the saved settings and the driver. The failing drive is wired up by hand, because the fixture
 * brings its own disc and expects setUp() to succeed. The last test leaves the core out and sends
 * records and settings through real files in a directory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fstream>

#include "database/database_files.h"
#include "player/data_dir_files.h"
#include "player_fixture.h"
#include "support/temp_dir.h"

namespace karvo::test {
namespace {

// A drive that cannot be used at all.
class BrokenDrive final : public Drive {
public:
    // These answers describe an empty drive. The refusal itself comes from open().
    TrayState trayState() override { return TrayState::Empty; }
    std::vector<TrackInfo> tracks() override { return {}; }
    ReadStatus readSectors(int32_t, int, std::span<int16_t>) override { return ReadStatus::NoDisc; }
    std::string name() const override { return "/dev/sr9"; }
    // Fills in the reason before returning false; UnusableDriveEndsSetUp looks for this text and
    // for name() in the error that setUp() returns.
    bool open(std::string* error) override {
        *error = "no such device";
        return false;
    }
};

// Counts instead of keeping a flag, so a repeated inhibit or release would show up as 2.
class CountingScreenSaver final : public ScreenSaver {
public:
    int inhibits = 0, releases = 0;
    void inhibit() override { ++inhibits; }
    void release() override { ++releases; }
};

TEST(PlayerLife, SetUpAppliesTheSettings) {
    PlayerFixture f;
    CountingScreenSaver saver;
    // Has to be set before setUp(), which is where the inhibit expected below takes place.
    f.core->setScreenSaver(&saver);
    f.files.stored.windowLeft = 30;
    f.files.stored.windowTop = 40;
    // The settings hold edges while the view gets a size: right 630 minus left 30 gives the width
    // of 600 expected below. The height comes from windowHeights[0].
    f.files.stored.windowRight = 630;
    f.files.stored.windowHeights[0] = 222;
    f.files.stored.reshuffleAtEnd = true;
    f.files.oldDatabase = true;
    f.setUp();
    EXPECT_TRUE(f.files.directoriesMade);
    EXPECT_EQ(f.view.windowPlacement, (std::vector<int>{30, 40, 600, 222}));
    EXPECT_TRUE(f.view.checks[MenuCheck::ReshuffleAtEnd]);
    EXPECT_FALSE(f.view.checks[MenuCheck::AutoplayUnrecognized]);
    EXPECT_EQ(f.view.importEnabled, true);
    EXPECT_EQ(saver.inhibits, 1);
    // The whole map is compared, so a missing button fails the test and so does an additional one.
    const std::map<ButtonId, std::string> buttons = {{ButtonId::Play, "PLAY"},
                                                     {ButtonId::Stop, "STOPPED"},
                                                     {ButtonId::nextBelow, "NEXT"},
                                                     {ButtonId::Prev, "PREV"},
                                                     {ButtonId::Repeat, "NOTREPEAT"}};
    EXPECT_EQ(f.view.bitmaps, buttons);
    // A disc already in the drive is read by the first tick.
    EXPECT_TRUE(f.core->readPending());
    f.tick();
    EXPECT_TRUE(f.core->discLoaded());

    EXPECT_TRUE(f.core->shutdown());
    EXPECT_EQ(saver.releases, 1);
}

TEST(PlayerLife, UnusableDriveEndsSetUp) {
    ManualClock clock;
    CdDriver cd(std::make_unique<BrokenDrive>(), std::make_unique<NullSink>(clock), clock);
    Database db;
    MemoryFiles files;
    RecordingPlayerView view;
    OkPrompts prompts;
    FixedRandom random;
    // The core takes references to these locals, so it is declared last and destroyed first.
    PlayerCore core(cd, db, files, view, prompts, random);
    const SetUpResult result = core.setUp();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/dev/sr9"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("no such device"), std::string::npos) << result.error;
    // Together with the empty log this fixes the order inside setUp(): the drive is tried before
    // directories are made or the view is touched.
    EXPECT_FALSE(files.directoriesMade);
    EXPECT_TRUE(view.log.empty());
}

TEST(PlayerLife, ShutdownStoresTheDiscAndTheSettings) {
    PlayerFixture f;
    f.playing();
    f.tick(5);
    // Changed in the core's own settings, not in files.stored, so finding 321 there later proves
    // that shutdown() wrote them.
    f.core->settings().windowHeights[3] = 321;
    f.core->closeQuery();
    EXPECT_EQ(f.core->statusText(), "OFF");
    const std::string position = f.lastPosition();
    // Taken as a baseline because the check concerns the one save that shutdown() adds, whatever
    // was saved earlier. The settings need no baseline: one save is expected for the whole run.
    const int saves = f.files.databaseSaves;
    EXPECT_TRUE(f.core->shutdown());
    EXPECT_EQ(f.db.disc("201530")->lastPosition, position);
    EXPECT_EQ(f.files.databaseSaves, saves + 1);
    EXPECT_EQ(f.files.settingsSaves, 1);
    EXPECT_EQ(f.files.stored.windowHeights[3], 321);
    EXPECT_FALSE(f.cd->cdIsPlaying());
    // A second call (destruction after a signal) writes nothing again.
    EXPECT_TRUE(f.core->shutdown());
    EXPECT_EQ(f.files.settingsSaves, 1);
}

TEST(PlayerLife, SessionEndSavesAndStops) {
    PlayerFixture f;
    f.playing();
    f.tick(5);
    const std::string position = f.lastPosition();
    // Called without closeQuery() or shutdown(), so this call has to save the disc and settings
    // and stop play by itself.
    EXPECT_TRUE(f.core->sessionEnd());
    f.settle();
    EXPECT_EQ(f.db.disc("201530")->lastPosition, position);
    EXPECT_EQ(f.files.settingsSaves, 1);
    // An absolute count: setting up, reading the disc and seven ticks must not have saved the
    // database before.
    EXPECT_EQ(f.files.databaseSaves, 1);
    EXPECT_FALSE(f.cd->cdIsPlaying());
}

TEST(PlayerLife, DamagedDatabaseIsReportedOnce) {
    PlayerFixture f;
    // loadDatabase() returns this during setUp(), so it must be set first. The box joins caption
    // and text, hence the "Error: " in front, and comparing the whole vector rules out a second
    // box.
    f.files.damagedNotice = "KARVO.CDI was damaged";
    f.setUp();
    EXPECT_EQ(f.prompts.boxes, std::vector<std::string>{"Error: KARVO.CDI was damaged"});
}

// The program's files in a data directory: what one run writes, the next reads.
TEST(PlayerLife, DataDirectoryFilesRoundTrip) {
    const std::filesystem::path dir = freshTestDir();
    {
        // This scope is the first run. Its file objects and database are gone at the closing
        // brace, so what is read afterwards can come from the directory alone.
        DatabaseFiles files(dir.string());
        DataDirFiles player(files);
        EXPECT_FALSE(player.oldDatabaseExists());
        EXPECT_TRUE(player.makeSongDirectories());
        EXPECT_TRUE(std::filesystem::is_directory(dir / "SONGS" / "TRADE"));
        Database db;
        // A directory without a database is not an error: the notice stays empty and the list of
        // discs stays null.
        EXPECT_EQ(player.loadDatabase(db), "");
        EXPECT_EQ(db.discs, nullptr);
        auto record = std::make_unique<DiscRecord>();
        record->discKey = "201530";
        record->lastPosition = "None";
        ASSERT_TRUE(db.discCollection().insert(record));
        EXPECT_TRUE(player.saveDatabase(db));
        SettingsRecord settings;
        settings.windowLeft = 77;
        EXPECT_TRUE(player.saveSettings(settings));
    }
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is looked for. Its presence turns oldDatabaseExists() from false in the first run to true
    // in the second.
    std::ofstream(dir / "karvo.ini") << "[201530]\n";
    DatabaseFiles files(dir.string());
    DataDirFiles player(files);
    Database db;
    player.loadDatabase(db);
    // ASSERT instead of EXPECT, because the next line dereferences the record.
    ASSERT_NE(db.disc("201530"), nullptr);
    EXPECT_EQ(db.disc("201530")->lastPosition, "None");
    EXPECT_EQ(player.loadSettings().windowLeft, 77);
    EXPECT_TRUE(player.oldDatabaseExists());
}

}  // namespace
}  // namespace karvo::test
