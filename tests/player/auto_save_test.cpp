#include "player/auto_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "database/database_files.h"
#include "device/disc_time.h"
#include "platform/save_failures.h"
#include "player_fixture.h"
#include "support/temp_dir.h"

namespace karvo::test {
namespace {

namespace fs = std::filesystem;

// Real files that count each replacement by file name; the replacements
// of `full` fail as on a full disk.
class CountingDisk final : public FileSystem {
public:
    std::map<std::string, int> replaced;
    std::string full;

    int rename(const std::string& from, const std::string& to) override {
        const std::string name = fs::path(to).filename().string();
        if (name == full) return ENOSPC;
        ++replaced[name];
        return FileSystem::rename(from, to);
    }
    int writes() const {
        int n = 0;
        for (const auto& [name, count] : replaced) n += count;
        return n;
    }
};

// The player over a synthetic disc, its data files in a real folder, and
// the automatic save run after every tick as the program runs it.
struct AutoSaveFixture {
    explicit AutoSaveFixture(std::vector<int> seconds = {40, 150, 30}) : f(std::move(seconds)) {
        teller.setWindowUp(true);
        files.setTeller(&teller);
    }
    // Sets the player up and lets it read the disc; the first-seen disc is
    // stored by then.
    void start(bool settingsStored = true) {
        f.setUp();
        save.start(settingsStored);
        run(2000);
    }
    void run(int64_t ms) {
        for (int64_t t = 0; t < ms; t += kTickMs) {
            f.tick();
            save.check();
        }
    }
    DiscRecord stored() {
        DiscFileContent content = readDiscFile(systemFileSystem(), files.pathOf(kDiscFileName));
        const DiscRecord* r = content.discs ? content.discs->find(f.core->disc().discKey) : nullptr;
        return r ? *r : DiscRecord{};
    }
    // Seconds from the start of the disc.
    int discSeconds(DiscPosition p) const {
        int s = 0;
        for (int t = 1; t < p.track(); ++t) s += f.core->disc().track(t).length;
        return s + positionToHundredths(p) / 100;
    }

    PlayerFixture f;
    fs::path dir = freshTestDir();
    CountingDisk disk;
    DatabaseFiles files{dir.string(), disk};
    SaveFailureTeller teller{f.prompts};
    AutoSave save{*f.core, f.db, files, f.clock, &teller};
};

TEST(AutoSave, EditsReachDiskWithinTwoSecondsAndOnlyWhatChanged) {
    AutoSaveFixture a;
    a.start();
    ASSERT_EQ(a.disk.replaced["KARVO.CDI"], 1) << "the first-seen disc is stored";
    ASSERT_EQ(a.disk.replaced["KARVO.TRI"], 1);

    struct Case {
        const char* what;
        std::function<void(PlayerCore&)> edit;
        std::map<std::string, int> written;  // files replaced by it
    };
    const Case cases[] = {
        {"disc names", [](PlayerCore& c) { std::strcpy(c.disc().artist, "Someone"); }, {{"KARVO.CDI", 1}}},
        {"program", [](PlayerCore& c) { c.message(int32_t(PlayerMessage::SetProgram), {0, "0201"}); },
         {{"KARVO.CDI", 1}}},
        {"mode", [](PlayerCore& c) { c.modeButton(ModeThird::Right); }, {{"KARVO.CDI", 1}}},
        {"selection", [](PlayerCore& c) { c.disc().track(2).play = false; }, {{"KARVO.TRI", 1}}},
        {"track names, typed in three steps",
         [](PlayerCore& c) {
             std::strcpy(c.disc().track(1).name, "O");
             std::strcpy(c.disc().track(1).name, "On");
             std::strcpy(c.disc().track(1).name, "One");
         },
         {{"KARVO.TRI", 1}}},
        {"settings", [](PlayerCore& c) { c.settings().windowLeft = 99; }, {{"KARVO.DAT", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<std::string, int> before = a.disk.replaced;
        c.edit(*a.f.core);
        a.run(2000);
        for (const char* name : {"KARVO.CDI", "KARVO.TRI", "KARVO.DAT"}) {
            const int want = (c.written.count(name) ? c.written.at(name) : 0);
            EXPECT_EQ(a.disk.replaced[name] - (before.count(name) ? before.at(name) : 0), want) << name;
        }
    }
    const DiscRecord stored = a.stored();
    EXPECT_EQ(stored.artist, "Someone");
    EXPECT_EQ(stored.prgList, "0201");
    EXPECT_TRUE(stored.shuffle);
    EXPECT_EQ(a.files.loadSettings().record.windowLeft, 99);

    // A stopped player writes nothing.
    const int writes = a.disk.writes();
    a.run(60000);
    EXPECT_EQ(a.disk.writes(), writes);
    EXPECT_TRUE(a.f.prompts.boxes.empty());
}

// A kill at any tick of play: the position on disk is never more than 15 s
// behind the drive, and only KARVO.CDI is written while the disc plays.
TEST(AutoSave, PlayKeepsThePositionOnDiskWithinFifteenSeconds) {
    AutoSaveFixture a;
    a.start();
    const int trackWrites = a.disk.replaced["KARVO.TRI"];
    const int discWrites = a.disk.replaced["KARVO.CDI"];
    // A database window's edit of the stored disc, not yet taken into the
    // disc in the drive: position saves leave it alone.
    const std::string key = a.f.core->disc().discKey;
    TrackRecord& stored3 = a.f.db.trackCollection().at(a.f.db.trackCollection().indexOfKey(key, 3));
    stored3.play = false;
    a.f.core->playPause();
    a.f.settle();
    int worst = 0;
    for (int64_t t = 0; t < 120000; t += kTickMs) {
        a.run(kTickMs);
        const int behind = a.discSeconds(a.f.core->position()) - a.discSeconds(positionFromText(a.stored().lastPosition));
        worst = std::max(worst, behind);
    }
    EXPECT_EQ(a.f.currentTrack(), 2) << "the test spans a track change";
    EXPECT_LE(worst, 15);
    EXPECT_GE(worst, 10) << "positions are not written at every tick";
    const int perTwoMinutes = a.disk.replaced["KARVO.CDI"] - discWrites;
    EXPECT_GE(perTwoMinutes, 8);
    EXPECT_LE(perTwoMinutes, 10) << "every 14 s and one at the track change";
    EXPECT_EQ(a.disk.replaced["KARVO.TRI"], trackWrites);
    EXPECT_FALSE(a.f.db.track(key, 3)->play) << "the window's edit was overwritten";

    // Stopping is written at once, then nothing.
    a.f.core->stop();
    a.run(2000);
    EXPECT_EQ(a.stored().lastPosition, "0");
    const int writes = a.disk.writes();
    a.run(30000);
    EXPECT_EQ(a.disk.writes(), writes);
}

TEST(AutoSave, AFailedSaveIsToldOnceKeepsTheChangeAndIsTriedWithTheNextOne) {
    AutoSaveFixture a;
    a.start();
    const std::string oldTitle = a.stored().title;
    a.disk.full = "KARVO.CDI";
    std::strcpy(a.f.core->disc().title, "Kept in memory");
    a.f.core->settings().windowTop = 44;
    a.run(2000);
    ASSERT_EQ(a.f.prompts.boxes.size(), 1u) << "one message for the attempt";
    const std::string& told = a.f.prompts.boxes[0];
    EXPECT_NE(told.find(a.files.pathOf(kDiscFileName) + ": not replaced, the old file is kept: No space left on device"),
              std::string::npos)
        << told;
    EXPECT_EQ(a.files.loadSettings().record.windowTop, 44) << "the other file is written";

    // Playing on, across a change of track, brings no new attempt.
    a.f.core->playPause();
    a.f.settle();
    a.run(60000);
    EXPECT_EQ(a.f.prompts.boxes.size(), 1u) << "no message with every position";
    a.disk.full.clear();
    a.run(20000);
    EXPECT_EQ(a.stored().title, oldTitle) << "written only with the next change";

    // The user's next change takes the pending one along.
    a.f.core->settings().windowTop = 45;
    a.run(2000);
    EXPECT_EQ(a.stored().title, "Kept in memory");
    EXPECT_EQ(a.files.loadSettings().record.windowTop, 45);
    EXPECT_EQ(a.f.prompts.boxes.size(), 1u);
}

TEST(AutoSave, SettingsOfAFirstStartAreWritten) {
    AutoSaveFixture a;
    a.start(false);
    EXPECT_TRUE(fs::exists(a.dir / "KARVO.DAT"));
}

}  // namespace
}  // namespace karvo::test
