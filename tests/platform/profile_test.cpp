/*
 * Each test works on a settings text at path_ in a fresh folder through a ProfileFile, then
 * compares the values it returns or the exact bytes left on disk. write() and read() bypass
 * ProfileFile and open the file in binary mode, so \r\n and \n reach the comparison unchanged.
 * Leaving the file out, or blocking its temporary file, gives the missing and failing cases.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace karvo {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshTestDir();
        path_ = (dir_ / "WIN.INI").string();
    }
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(ProfileTest, ReadsIgnoringCaseAndBlanks) {
    write("; a comment\n[Windows]\nload=\n\n[cd audio]\n  Volume Device = 2 \nDrive=\"/dev/sr0\"\n[Other]\nx=1\n");
    ProfileFile ini(path_);
    struct Case { const char* section; const char* key; const char* want; };
    const Case cases[] = {
        {"CD Audio", "Volume Device", "2"}, {"CD AUDIO", "volume device", "2"}, {"CD Audio", "Drive", "/dev/sr0"},
        {"CD Audio", "x", "fallback"},      {"Missing", "Drive", "fallback"},   {"Windows", "load", ""},
    };
    for (auto [section, key, want] : cases)
        EXPECT_EQ(ini.getString(section, key, "fallback"), want) << "[" << section << "] " << key;
    // Three outcomes: "2" gives 2, a value that is no number ("/dev/sr0") gives 0 rather than the
    // default, and a missing key gives the default -1.
    EXPECT_EQ(ini.getInt("CD Audio", "Volume Device", -1), 2);
    EXPECT_EQ(ini.getInt("CD Audio", "Drive", -1), 0);
    EXPECT_EQ(ini.getInt("CD Audio", "Absent", -1), -1);
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Windows", "cd audio", "Other"}));
    EXPECT_EQ(ini.keys("CD AUDIO"), (std::vector<std::string>{"Volume Device", "Drive"}));
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
    write("; keep me\r\n[Karvo CD]\r\nMixer=old\r\n\r\n[Other]\r\nx=1\r\n");
    ProfileFile ini(path_);
    // The line is replaced in place and takes the key spelling of the call, so Mixer becomes
    // mixer, while the section header keeps the spelling of the file.
    ASSERT_TRUE(ini.writeString("KARVO CD", "mixer", "alsamixer"));
    // A new key goes right after the last entry of its section, ahead of the blank line that parts
    // it from [Other].
    ASSERT_TRUE(ini.writeString("Karvo CD", "New", "v"));
    // A section the file lacks is appended after a blank line, with the \r\n endings the file
    // already uses.
    ASSERT_TRUE(ini.writeString("CD Audio", "Volume Device", "-1"));
    EXPECT_EQ(read(),
              "; keep me\r\n[Karvo CD]\r\nmixer=alsamixer\r\nNew=v\r\n\r\n[Other]\r\nx=1\r\n\r\n"
              "[CD Audio]\r\nVolume Device=-1\r\n");
}

TEST_F(ProfileTest, DeletesKeysAndSections) {
    write("[A]\na=1\nb=2\n[B]\nc=3\n[C]\nd=4\n");
    ProfileFile ini(path_);
    ASSERT_TRUE(ini.deleteKey("a", "A"));
    ASSERT_TRUE(ini.deleteSection("b"));
    // Deleting a section that is not there counts as success and leaves the text as it was.
    ASSERT_TRUE(ini.deleteSection("missing"));
    EXPECT_EQ(read(), "[A]\nb=2\n[C]\nd=4\n");
}

TEST_F(ProfileTest, MissingFileReadsEmptyAndIsCreatedOnWrite) {
    ProfileFile ini(path_);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.getString("CD Audio", "Drive", "d"), "d");
    EXPECT_TRUE(ini.sections().empty());
    ASSERT_TRUE(ini.writeString("CD Audio", "Drive", "x"));
    EXPECT_EQ(read(), "[CD Audio]\nDrive=x\n");
}

TEST_F(ProfileTest, FailedWriteReportsAndKeepsTheFile) {
    write("[A]\na=1\n");
    fs::create_directory(path_ + ".tmp");  // the temporary file cannot be made, even by root
    ProfileFile ini(path_);
    EXPECT_FALSE(ini.writeString("A", "a", "2"));
    EXPECT_EQ(read(), "[A]\na=1\n");
}

}  // namespace
}  // namespace karvo
