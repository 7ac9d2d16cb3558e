/*
 * Runs housekeeping on a temporary song folder and an in-memory Database, with ScriptedPrompts
 * giving the answers and recording the questions. A run deals with an old KARVO.INI first, then
 * offers song files that no track uses, and last purges tracks whose disc key has no disc record.
 * The return value is the number of purged tracks, not of deleted files. The helpers song, track
 * and disc set up the state before the call, and each test then checks prompts, files and records.
 */
#include "database/housekeeping.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "database/database.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

class HousekeepingTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestDir();
        // Only the song folder is created. KARVO.INI stays absent unless a test makes it, because
        // its presence alone changes what housekeeping does.
        folders_ = {(root_ / "KARVO.INI").string(), (root_ / "SONGS").string()};
        fs::create_directories(folders_.songs);
    }
    void song(const std::string& name, size_t bytes) {
        std::ofstream(fs::path(folders_.songs) / name, std::ios::binary) << std::string(bytes, 'x');
    }
    // No disc record is needed to insert a track, which lets a test create a lost one.
    void track(const std::string& key, int16_t n, const std::string& file) {
        auto t = std::make_unique<TrackRecord>();
        t->discKey = key;
        t->number = n;
        t->file = file;
        db_.trackCollection().insert(t);
    }
    void disc(const std::string& key) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = key;
        db_.discCollection().insert(d);
    }
    fs::path root_;
    HousekeepingFolders folders_;
    Database db_;
    test::ScriptedPrompts prompts_;
};

TEST_F(HousekeepingTest, OffersUnassignedSongsWithTheirSizeAndKeepsUsedOnes) {
    disc("59");
    track("59", 1, "12345678.KCD");
    song("12345678.kcd", 10);  // differs only in case: in use
    song("LOST.KCD", 17);
    song("OLD.SNG", 3);
    song("notes.txt", 1);
    // Answers are used in the order of the questions: No keeps OLD.SNG, Yes deletes LOST.KCD. The
    // .SNG file comes first although LOST sorts before OLD. notes.txt has neither extension and is
    // not offered.
    prompts_.answers = {MessageResult::No, MessageResult::Yes};
    EXPECT_EQ(housekeeping(db_, folders_, prompts_), 0);
    ASSERT_EQ(prompts_.asked.size(), 2u);
    EXPECT_EQ(prompts_.asked[0].text, "File OLD.SNG is unassigned.\r\nSize: 3\r\n\r\nDelete?");
    EXPECT_EQ(prompts_.asked[0].caption, "Unknown Song");
    EXPECT_EQ(prompts_.asked[1].text, "File LOST.KCD is unassigned.\r\nSize: 17\r\n\r\nDelete?");
    EXPECT_TRUE(fs::exists(fs::path(folders_.songs) / "OLD.SNG"));
    EXPECT_FALSE(fs::exists(fs::path(folders_.songs) / "LOST.KCD"));
    EXPECT_TRUE(fs::exists(fs::path(folders_.songs) / "12345678.kcd"));
}

// Pipes and folders are neither offered nor opened: nothing waits on them.
TEST_F(HousekeepingTest, SpecialFilesAreLeftAlone) {
    // KARVO.INI is a pipe too, so reading it as an old database would block the test.
    ASSERT_EQ(::mkfifo(folders_.karvoIni.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((fs::path(folders_.songs) / "PIPE.KCD").c_str(), 0644), 0);
    fs::create_directory(fs::path(folders_.songs) / "DIR.SNG");
    EXPECT_EQ(housekeeping(db_, folders_, prompts_), 0);
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"All Song Files Accounted For."});
    for (const fs::path& p : {fs::path(folders_.karvoIni), fs::path(folders_.songs) / "PIPE.KCD",
                              fs::path(folders_.songs) / "DIR.SNG"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
}

TEST_F(HousekeepingTest, AllAccountedForAndLostTracksPurged) {
    disc("59");
    track("59", 1, "No File");
    track("gone", 1, "No File");
    track("gone", 2, "No File");
    // Both "gone" tracks lack a disc and are purged, which gives 2; the track of disc 59 stays.
    EXPECT_EQ(housekeeping(db_, folders_, prompts_), 2);
    EXPECT_EQ(prompts_.texts(), (std::vector<std::string>{"All Song Files Accounted For.", "2 lost tracks purged."}));
    EXPECT_EQ(db_.trackCollection().count(), 1);
}

TEST_F(HousekeepingTest, OldDatabaseWarningDeclinedSkipsTheScanButStillPurges) {
    std::ofstream(folders_.karvoIni) << "[245]\nFile1=LOST.KCD\n";
    song("LOST.KCD", 5);
    track("gone", 1, "No File");
    prompts_.answers = {MessageResult::No};
    EXPECT_EQ(housekeeping(db_, folders_, prompts_), 1);
    // The two prompts are the warning and the purge report. "All Song Files Accounted For." is
    // absent because the scan did not run.
    ASSERT_EQ(prompts_.asked.size(), 2u);
    EXPECT_EQ(prompts_.asked[0].caption, "WARNING!");
    EXPECT_EQ(prompts_.asked[1].text, "1 lost tracks purged.");
    EXPECT_TRUE(fs::exists(fs::path(folders_.songs) / "LOST.KCD"));
}

TEST_F(HousekeepingTest, EmptyOldDatabaseIsDeletedWithoutAsking) {
    // Opening and closing the stream leaves a file of zero bytes, which is removed without the
    // warning.
    std::ofstream(folders_.karvoIni).close();
    EXPECT_EQ(housekeeping(db_, folders_, prompts_), 0);
    EXPECT_FALSE(fs::exists(folders_.karvoIni));
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"All Song Files Accounted For."});
}

}  // namespace
}  // namespace karvo
