// Runs the karvo-db program on fixture data directories.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

#include "database/database.h"
#include "database/database_files.h"
#include "database/files_test_util.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

using test::fixtureDir;
using test::freshDir;
using test::namesIn;
using test::readAll;
using test::writeAll;
namespace fs = std::filesystem;

using test::ToolRun;

// `env` is put before the program, e.g. "KARVO_HOME=/x"; paths here hold no quotes.
ToolRun karvoDb(const std::string& args, const std::string& env = "") {
    // Tests run in parallel processes: one output folder each.
    fs::path tmp = freshDir("karvo_db_output_" + std::to_string(::getpid()));
    // Both variables are cleared first so that the settings of whoever runs the tests cannot
    // choose the data directory. The assignments in `env` come after the -u options and therefore
    // still take effect.
    return test::runCommand(tmp, "env -u KARVO_HOME -u XDG_DATA_HOME " + env + " '" KARVO_DB_PROGRAM "' " + args);
}

// Works on a copy, so that a program that wrote to its data directory could not alter the shared
// fixture.
fs::path fixtureCopy(const std::string& name) {
    fs::path dir = freshDir(name);
    for (const char* f : {"KARVO.CDI", "KARVO.TRI", "KARVO.DAT"}) fs::copy_file(fixtureDir() / f, dir / f);
    return dir;
}

// Compares exit status and standard output exactly. The status is 0 for success, 1 when the disc
// asked for is not there, and 2 for an unknown command or a missing argument; in the last two
// cases standard output must stay empty.
TEST(KarvoDb, CommandsOnTheFixture) {
    const std::string dir = fixtureCopy("karvo_db_fixture").string();
    struct Case {
        std::string args;
        int status;
        std::string out;
    };
    // The plain list separates its columns with tabs, so the tab inside the title "Back\slash Tab"
    // is printed as a space there, while the JSON output keeps it as an escape. The last column is
    // the number of tracks. Track 10 follows track 2, so tracks are ordered by number and not as
    // text.
    const Case cases[] = {
        {"list", 0, "1000\tCaf\xC3\xA9 Trio\tNo Title\t1\n245198301\tThe \"Quoted\" Band\tBack\\slash Tab\t3\n"},
        {"list --json", 0,
         R"({"discs":[{"key":"1000","artist":"Café Trio","title":"No Title","lastPosition":"None","playList":"01",)"
         R"("prgList":"","shuffle":false,"program":false,"repeat":true,"tracks":[{"number":1,"name":"Only Track",)"
         R"("file":"No File","play":true}]},{"key":"245198301","artist":"The \"Quoted\" Band",)"
         R"("title":"Back\\slash\tTab","lastPosition":"1234","playList":"030201","prgList":"01SI02","shuffle":true,)"
         R"("program":true,"repeat":false,"tracks":[{"number":1,"name":"Eins","file":"00000001.KCD","play":true},)"
         R"({"number":2,"name":"Zwei","file":"No File","play":false},)"
         R"({"number":10,"name":"Zehn é","file":"No File","play":true}]}]})"
         "\n"},
        {"show 1000", 0,
         "key: 1000\nartist: Caf\xC3\xA9 Trio\ntitle: No Title\nlastPosition: None\nplayList: 01\nprgList: \n"
         "shuffle: false\nprogram: false\nrepeat: true\ntrack 1\tOnly Track\tNo File\tplay\n"},
        {"show 245198301 --json", 0,
         R"({"key":"245198301","artist":"The \"Quoted\" Band","title":"Back\\slash\tTab","lastPosition":"1234",)"
         R"("playList":"030201","prgList":"01SI02","shuffle":true,"program":true,"repeat":false,"tracks":[)"
         R"({"number":1,"name":"Eins","file":"00000001.KCD","play":true},)"
         R"({"number":2,"name":"Zwei","file":"No File","play":false},)"
         R"({"number":10,"name":"Zehn é","file":"No File","play":true}]})"
         "\n"},
        {"settings --json", 0,
         R"({"windowLeft":10,"windowTop":23,"windowRight":560,"windowBottom":212,)"
         R"("windowHeights":[300,200,200,200,200,200,200,200,200,200,200],"sliderSplit":0.75,"lyricMark":0.25,)"
         R"("oddDuetColor":{"red":150,"green":0,"blue":200},"evenDuetColor":{"red":0,"green":150,"blue":200},)"
         R"("scrollBarColor":{"red":1,"green":2,"blue":3},"lyricFontFace":"Arial","lineSpacing":2,)"
         R"("reshuffleAtEnd":true,"autoplayUnrecognized":true,"skipDetectionOff":false,"forwardSkipAction":1,)"
         R"("circularSkipAction":2,"forwardSkipCount":15,"circularSkipCount":5})"
         "\n"},
        {"check", 0, "KARVO.CDI: ok (2 discs)\nKARVO.TRI: ok (4 tracks)\nKARVO.DAT: ok\n"},
        {"show 2451983", 1, ""},
        {"frobnicate", 2, ""},
        {"show", 2, ""},
    };
    for (const auto& c : cases) {
        ToolRun run = karvoDb("--data-dir " + dir + " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
    // Here the option follows the command and uses the form with an equals sign; the table above
    // puts it first with a space. Both must work.
    ToolRun plainSettings = karvoDb("settings --data-dir=" + dir);
    EXPECT_EQ(plainSettings.status, 0);
    for (const char* line : {"windowHeights: 300 200 200", "lyricFontFace: Arial\n", "circularSkipCount: 5\n"})
        EXPECT_NE(plainSettings.out.find(line), std::string::npos) << line << " in\n" << plainSettings.out;
}

TEST(KarvoDb, CheckNamesDamageAndChangesNothing) {
    fs::path dir = freshDir("karvo_db_damaged");
    // Two bytes are too few for a collection. The lower-case name checks that files are found
    // whatever their case and reported under the name they have on disk.
    writeAll(dir / "karvo.cdi", {0x39, 0x30});
    fs::copy_file(fixtureDir() / "KARVO.TRI", dir / "KARVO.TRI");
    auto settings = readAll(fixtureDir() / "KARVO.DAT");
    // One byte short: the report of 84 bytes below means that a whole settings file has 85.
    settings.pop_back();
    writeAll(dir / "KARVO.DAT", settings);

    ToolRun check = karvoDb("--data-dir " + dir.string() + " check");
    // One damaged file makes the status 1 but does not stop the check, so the whole KARVO.TRI is
    // still reported as ok.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("karvo.cdi: damaged: StreamGetError"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("KARVO.TRI: ok (4 tracks)"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("KARVO.DAT: damaged: 84 bytes"), std::string::npos) << check.out;

    // A whole collection with more after it is no file the program wrote.
    auto discs = readAll(fixtureDir() / "KARVO.CDI");
    // Both discs can still be read in full, so only a test for leftover bytes after the collection
    // can notice this damage.
    discs.push_back(0x00);
    writeAll(dir / "karvo.cdi", discs);
    ToolRun trailing = karvoDb("--data-dir " + dir.string() + " check");
    EXPECT_EQ(trailing.status, 1);
    EXPECT_NE(trailing.out.find("karvo.cdi: damaged: bytes after the collection (2 discs)"), std::string::npos)
        << trailing.out;
    // Puts the two-byte file back for the commands below and for the size check at the end.
    writeAll(dir / "karvo.cdi", {0x39, 0x30});

    ToolRun list = karvoDb("--data-dir " + dir.string() + " list");
    EXPECT_EQ(list.status, 1);
    // A damaged collection gives no partial list: standard output stays empty and the reason goes
    // to standard error.
    EXPECT_EQ(list.out, "");
    EXPECT_NE(list.err.find("damaged"), std::string::npos) << list.err;
    ToolRun shown = karvoDb("--data-dir " + dir.string() + " settings");
    // Unlike list, settings still prints something for a damaged file, namely the defaults, and
    // only the status tells the caller that they were not read.
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.out.find("windowHeights: 200 200"), std::string::npos) << "defaults are shown";

    // An exact list of names also catches a stray temporary or backup file. The names are sorted
    // by byte value, so the lower-case karvo.cdi comes last.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.DAT", "KARVO.TRI", "karvo.cdi"}));
    EXPECT_EQ(readAll(dir / "KARVO.DAT"), settings);
    EXPECT_EQ(readAll(dir / "karvo.cdi").size(), 2u);
}

TEST(KarvoDb, DataDirectoryAsTheProgramFindsIt) {
    fs::path home = fixtureCopy("karvo_db_home");
    fs::path xdg = freshDir("karvo_db_xdg");
    // KARVO_HOME names the data directory itself, while XDG_DATA_HOME names its parent, so the
    // files go into a karvo folder below it.
    fs::copy(home, xdg / "karvo");
    struct Case {
        std::string env;
        int status;
    };
    const Case cases[] = {
        {"KARVO_HOME=" + home.string(), 0},
        {"XDG_DATA_HOME=" + xdg.string(), 0},
        {"KARVO_HOME=" + (home / "absent").string(), 1},
    };
    for (const auto& c : cases) {
        ToolRun run = karvoDb("check", c.env);
        EXPECT_EQ(run.status, c.status) << c.env << "\n" << run.err;
        // Output must be empty exactly when the run fails, so a missing directory gives no report
        // that could pass for a result.
        EXPECT_EQ(run.out.empty(), c.status != 0) << c.env;
    }
    EXPECT_FALSE(fs::exists(home / "absent")) << "the tool never creates the data directory";
}

TEST(KarvoDb, ReadsTheContinuationFilesOfALargeCollection) {
    fs::path dir = freshDir("karvo_db_shelves");
    Database db;
    // Three tracks more than one collection holds, at twelve tracks to a disc key. With a limit of
    // 16380 the last index is 16382, and 16382 / 12 is 1365, so the last key is 101365. Its tracks
    // 1 to 3 are the three that do not fit in KARVO.TRI.
    for (int n = 0; n < kMaxCollectionSize + 3; ++n) {
        auto t = std::make_unique<TrackRecord>();
        t->discKey = std::to_string(100000 + n / 12);
        t->number = static_cast<int16_t>(1 + n % 12);
        t->name = "Song " + std::to_string(n);
        ASSERT_TRUE(db.trackCollection().insert(t));
    }
    auto d = std::make_unique<DiscRecord>();
    // The same sum as in the loop, so this record belongs to the last tracks. It is the only disc
    // stored; the show command below needs it.
    d->discKey = std::to_string(100000 + (kMaxCollectionSize + 2) / 12);
    d->artist = "Last";
    ASSERT_TRUE(db.discCollection().insert(d));
    ASSERT_TRUE(DatabaseFiles(dir.string()).save(db).ok());
    ASSERT_TRUE(fs::exists(dir / "KARVO.T01"));

    ToolRun check = karvoDb("--data-dir '" + dir.string() + "' check");
    EXPECT_EQ(check.status, 0) << "a missing settings file is no damage";
    // Each file is reported with its own count, followed by the total over both: 16380 + 3 =
    // 16383.
    EXPECT_NE(check.out.find("KARVO.TRI: ok (16380 tracks)\nKARVO.T01: ok (3 tracks)\n  16383 tracks in all\n"),
              std::string::npos)
        << check.out;
    ToolRun show = karvoDb("--data-dir '" + dir.string() + "' show 101365 --json");
    EXPECT_EQ(show.status, 0);
    // Song 16382 is the last track inserted and lies in KARVO.T01, so it appears only if the
    // continuation file was read and joined to the first.
    EXPECT_NE(show.out.find("\"name\":\"Song 16382\""), std::string::npos) << show.out;

    // Three bytes do not make a whole collection. The damage must be reported under the name of
    // the continuation file, not under KARVO.TRI.
    writeAll(dir / "KARVO.T01", {0xEE, 0x03, 0x09});
    EXPECT_NE(karvoDb("--data-dir '" + dir.string() + "' check").out.find("KARVO.T01: damaged"), std::string::npos);
}

}  // namespace
}  // namespace karvo
