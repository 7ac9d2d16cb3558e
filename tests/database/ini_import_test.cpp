/*
 * Covers the two ways of taking data from an old KARVO.INI, where each section is named by a disc
 * key. The bulk way, readOldDatabase, hands each disc to a callback, and importOldDatabase stores
 * those discs in a Database and deletes the file. The single way, lookUpOldDisc, fills a
 * CurrentDisc from its own section and removes that section. The two treat an unknown PlayMode
 * differently, so both are tested with the same word.
 */
#include "database/ini_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "database/current_disc.h"
#include "platform/profile.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

class IniImportTest : public ::testing::Test {
protected:
    // Only the path is set. The file exists once write is called, which the missing-file test
    // relies on.
    void SetUp() override { path_ = (test::freshTestDir() / "KARVO.INI").string(); }
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::vector<OldDisc> readAll() {
        std::vector<OldDisc> out;
        // The callback receives a reference, so each disc is copied into the vector to outlive the
        // read.
        EXPECT_TRUE(readOldDatabase(ProfileFile(path_), [&](const OldDisc& d) { out.push_back(d); }));
        return out;
    }
    std::string path_;
};

TEST_F(IniImportTest, BulkReadsDiscsWithTheirDefaults) {
    // Section 777 has only File3, which must yield a single track numbered 3 with a default name,
    // not three tracks. Having no Play3, it counts as selected.
    write("[245]\r\nArtist=A\r\nTitle=B\r\nTrack1=C\r\nPlay1=No\r\n\r\n[777]\r\nFile3=12345678.KCD\r\n"
          "PlayMode=Shuffle and Repeat\r\n[888]\r\nPlayMode=Sideways\r\nTrack2=X\r\n[]\r\n[999]\r\n");
    auto discs = readAll();
    ASSERT_EQ(discs.size(), 3u) << "the empty name and the header on the last line are skipped";
    const OldDisc& a = discs[0];
    EXPECT_EQ(a.key, "245");
    EXPECT_EQ(a.artist, "A");
    EXPECT_EQ(a.title, "B");
    EXPECT_EQ(a.lastPosition, "0");
    EXPECT_FALSE(a.mode.shuffle || a.mode.program || a.mode.repeat);
    ASSERT_EQ(a.tracks.size(), 1u);
    EXPECT_EQ(a.tracks[0].number, 1);
    EXPECT_EQ(a.tracks[0].name, "C");
    EXPECT_EQ(a.tracks[0].file, "No File");
    EXPECT_FALSE(a.tracks[0].play);

    const OldDisc& b = discs[1];
    EXPECT_EQ(b.artist, "No Artist");
    EXPECT_EQ(b.title, "No Title");
    EXPECT_TRUE(b.mode.shuffle && b.mode.repeat && !b.mode.program);
    ASSERT_EQ(b.tracks.size(), 1u);
    EXPECT_EQ(b.tracks[0].number, 3);
    EXPECT_EQ(b.tracks[0].name, "No Name");
    EXPECT_EQ(b.tracks[0].file, "12345678.KCD");
    EXPECT_TRUE(b.tracks[0].play);

    EXPECT_FALSE(discs[2].mode.shuffle || discs[2].mode.program || discs[2].mode.repeat) << "unknown word: Normal";
}

TEST_F(IniImportTest, MissingFileReadsNothing) {
    EXPECT_FALSE(readOldDatabase(ProfileFile(path_), [](const OldDisc&) { FAIL(); }));
}

TEST_F(IniImportTest, LookUpTakesTheSectionAndRemovesIt) {
    write("[Other]\nArtist=Z\n[245198301]\nArtist=Band\nLastPosition=131329\nPlayMode=Program\n"
          "PrgList=SI03\nTrack1=One\nPlay1=No\nTrack2=Two\nPlay2=yes\nFile3=00000001.KCD\n");
    CurrentDisc disc;
    // The look-up finds its section by discKey and fills tracks up to trackCount, so both are set
    // before the call.
    std::strcpy(disc.discKey, "245198301");
    disc.trackCount = 3;
    ProfileFile ini(path_);
    ASSERT_TRUE(lookUpOldDisc(ini, disc));
    EXPECT_STREQ(disc.artist, "Band");
    EXPECT_STREQ(disc.title, "No Title");
    EXPECT_STREQ(disc.lastPosition, "131329");
    EXPECT_STREQ(disc.prgList, "SI03");
    EXPECT_TRUE(disc.program);
    struct Want { const char* name; const char* file; bool play; };
    // Play2=yes in lower case deselects track 2, while track 3 has no Play3 line at all and stays
    // selected.
    const Want want[] = {{"One", "No File", false}, {"Two", "No File", false}, {"No Name", "00000001.KCD", true}};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_STREQ(disc.track(n).name, want[n - 1].name) << "track " << n;
        EXPECT_STREQ(disc.track(n).file, want[n - 1].file) << "track " << n;
        EXPECT_EQ(disc.track(n).play, want[n - 1].play) << "track " << n << ": only exactly Yes selects";
    }
    // Only the section of the disc that was looked up goes; the others stay for their own discs.
    EXPECT_EQ(ini.sections(), std::vector<std::string>{"Other"});
    EXPECT_FALSE(lookUpOldDisc(ini, disc)) << "the section is gone";
}

TEST_F(IniImportTest, LookUpKeepsFlagsForAnUnknownWordAndCutsLongValues) {
    write("[59]\nPlayMode=Sideways\nArtist=" + std::string(150, 'a') + "\nFile1=" + std::string(40, 'f') + "\n");
    CurrentDisc disc;
    std::strcpy(disc.discKey, "59");
    disc.trackCount = 1;
    // The flag is set beforehand because an unknown mode word must leave it alone here, whereas
    // the bulk read turns such a word into all flags off.
    disc.repeat = true;
    ProfileFile ini(path_);
    ASSERT_TRUE(lookUpOldDisc(ini, disc));
    EXPECT_TRUE(disc.repeat);
    // Long values are cut to what the disc holds: 150 characters become 100 for the artist, and 40
    // become 13 for a file name, enough for a name such as 12345678.KCD.
    EXPECT_EQ(std::string(disc.artist), std::string(100, 'a'));
    EXPECT_EQ(std::string(disc.track(1).file), std::string(13, 'f'));
}

TEST_F(IniImportTest, BulkImportKeepsStoredDiscsAndDeletesTheFile) {
    write("[245]\nArtist=A\nTitle=B\nTrack1=C\nPlay1=No\n[59]\nArtist=Old\nTrack1=Old name\n\n");
    Database db;
    // The stored disc 59 has no track records, so the test shows that discs and tracks are checked
    // separately: the disc record is kept while its track comes from the file.
    auto stored = std::make_unique<DiscRecord>();
    stored->discKey = "59";
    stored->artist = "Kept";
    db.discCollection().insert(stored);
    std::vector<std::string> progress;
    ASSERT_TRUE(importOldDatabase(db, path_, [&](const OldDisc& d) { progress.push_back(oldDiscProgressText(d)); }));
    // Progress is reported for disc 59 as well, with the artist from the file, although its stored
    // record is not replaced.
    EXPECT_EQ(progress, (std::vector<std::string>{"A: B", "Old: No Title"}));
    ASSERT_NE(db.disc("245"), nullptr);
    EXPECT_EQ(db.disc("245")->lastPosition, "0");
    EXPECT_EQ(db.disc("59")->artist, "Kept");
    ASSERT_NE(db.track("245", 1), nullptr);
    EXPECT_EQ(db.track("245", 1)->name, "C");
    EXPECT_FALSE(db.track("245", 1)->play);
    EXPECT_EQ(db.track("59", 1)->name, "Old name") << "a track not stored yet is taken even for a stored disc";
    EXPECT_FALSE(std::filesystem::exists(path_));
    // The first import deleted the file, so a second one finds nothing and returns false.
    EXPECT_FALSE(importOldDatabase(db, path_));
}

TEST_F(IniImportTest, ProgressTextWithoutArtist) {
    OldDisc d;
    d.title = "T";
    // Without an artist the colon is dropped but the space before the title stays. The default "No
    // Artist" counts as an artist and gets the colon.
    EXPECT_EQ(oldDiscProgressText(d), " T");
    d.artist = "No Artist";
    d.title = "No Title";
    EXPECT_EQ(oldDiscProgressText(d), "No Artist: No Title");
}

}  // namespace
}  // namespace karvo
