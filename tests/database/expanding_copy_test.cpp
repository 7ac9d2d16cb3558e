/*
 * Runs expandingCopy on real files in a folder made fresh for each test. SetUp keeps the expected
 * bytes in content_ and writes them to song.kcd; the tests copy that file, or a form packed by the
 * external mscompress program, and compare the result with content_. The failure tests check that
 * CopyResult tells an unreadable source from a failed write, and that no partial destination
 * appears.
 */
#include "database/expanding_copy.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace karvo {
namespace {

namespace fs = std::filesystem;

using test::slurp;

class ExpandingCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshTestDir();
        // Repetitive, so that compression really changes the bytes.
        for (int i = 0; i < 200; ++i) content_ += "la la la, syllable " + std::to_string(i % 7) + "\n";
        // The explicit length 3 is needed: built from a plain C string, the text would end at the
        // leading NUL and add nothing. These bytes catch a copy that treats the data as text.
        content_ += std::string("\0\x01\xff", 3);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(dir_ / "song.kcd", std::ios::binary) << content_;
    }
    fs::path dir_;
    std::string content_;
};

TEST_F(ExpandingCopyTest, PlainFileIsCopiedByteForByte) {
    EXPECT_EQ(expandingCopy((dir_ / "song.kcd").string(), (dir_ / "copy.kcd").string()), CopyResult::Ok);
    EXPECT_EQ(slurp(dir_ / "copy.kcd"), content_);
}

TEST_F(ExpandingCopyTest, CompressedFileArrivesExpanded) {
    std::string cmd = "cd '" + dir_.string() + "' && mscompress song.kcd >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "mscompress (package mscompress) makes the fixture";
    fs::path packed = dir_ / "song.kc_";
    // Either output name is accepted, song.kc_ or song.kcd_.
    if (!fs::exists(packed)) packed = dir_ / "song.kcd_";
    ASSERT_TRUE(fs::exists(packed));
    // If packing had left the bytes as they were, a plain copy would pass the checks below without
    // expanding anything.
    ASSERT_NE(slurp(packed), content_);
    EXPECT_EQ(expandingCopy(packed.string(), (dir_ / "out.kcd").string()), CopyResult::Ok);
    EXPECT_EQ(slurp(dir_ / "out.kcd"), content_);
}

// Compressed data that does not expand whole is refused, and nothing is written.
TEST_F(ExpandingCopyTest, DamagedCompressedFileIsRefused) {
    std::string cmd = "cd '" + dir_.string() + "' && mscompress song.kcd >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "mscompress (package mscompress) makes the fixture";
    const std::string packed = slurp(dir_ / "song.kcd_");
    // With more than 40 bytes, half the file is at least 20, so the second case cuts later than
    // the 14 bytes of the first.
    ASSERT_GT(packed.size(), 40u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut after the header", packed.substr(0, 14), "cut short (0 of"},
        {"cut in half", packed.substr(0, packed.size() / 2), "cut short"},
        {"one byte short", packed.substr(0, packed.size() - 1), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir_ / "bad.kc_", std::ios::binary | std::ios::trunc) << c.bytes;
        std::string error;
        EXPECT_EQ(expandingCopy((dir_ / "bad.kc_").string(), (dir_ / "out.kcd").string(), &error),
                  CopyResult::SourceUnreadable);
        // Searching backwards from position 0 can match only at the start, so the message must
        // open with the bare file name, not the full path.
        EXPECT_EQ(error.rfind("bad.kc_: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "wanted \"" << c.reason << "\", got \"" << error << "\"";
        EXPECT_FALSE(fs::exists(dir_ / "out.kcd"));
        EXPECT_FALSE(fs::exists(dir_ / "out.kcd.part"));
    }
}

TEST_F(ExpandingCopyTest, OnlyRegularFilesAreRead) {
    // Opening a pipe for reading waits for a writer, and there is none here, so a copy that opened
    // the source before checking its type would hang.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.kcd").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder.kcd");
    for (const char* name : {"pipe.kcd", "folder.kcd"}) {
        std::string error;
        EXPECT_EQ(expandingCopy((dir_ / name).string(), (dir_ / "x.kcd").string(), &error),
                  CopyResult::SourceUnreadable)
            << name;
        EXPECT_EQ(error, std::string(name) + (name[0] == 'p' ? ": is a named pipe, not a file" : ": is a folder, not a file"));
        EXPECT_FALSE(fs::exists(dir_ / "x.kcd"));
    }
}

TEST_F(ExpandingCopyTest, FailuresSayWhichSideFailed) {
    EXPECT_EQ(expandingCopy((dir_ / "missing.kcd").string(), (dir_ / "x.kcd").string()), CopyResult::SourceUnreadable);
    EXPECT_FALSE(fs::exists(dir_ / "x.kcd"));
    EXPECT_EQ(expandingCopy((dir_ / "song.kcd").string(), (dir_ / "no-such-dir" / "x.kcd").string()),
              CopyResult::WriteFailed);
    // A failed copy leaves an existing destination as it was.
    std::ofstream(dir_ / "old.kcd") << "old song";
    fs::create_directory(dir_ / "old.kcd.part");  // the copy cannot be written, even by root
    std::string error;
    EXPECT_EQ(expandingCopy((dir_ / "song.kcd").string(), (dir_ / "old.kcd").string(), &error), CopyResult::WriteFailed);
    // The folder stands at the temporary name old.kcd.part, yet the message names the destination
    // the caller asked for.
    EXPECT_EQ(error, "old.kcd: Is a directory");
    EXPECT_EQ(slurp(dir_ / "old.kcd"), "old song");
}

}  // namespace
}  // namespace karvo
