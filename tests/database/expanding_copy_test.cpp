#include "database/expanding_copy.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/tool_run.h"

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
        content_ += std::string("\0\x01\xff", 3);
        std::ofstream(dir_ / "song.kcd", std::ios::binary) << content_;
    }
    fs::path dir_;
    std::string content_;
};

TEST_F(ExpandingCopyTest, PlainFileIsCopiedByteForByte) {
    EXPECT_EQ(ExpandingCopy((dir_ / "song.kcd").string(), (dir_ / "copy.kcd").string()), CopyResult::Ok);
    EXPECT_EQ(slurp(dir_ / "copy.kcd"), content_);
}

TEST_F(ExpandingCopyTest, CompressedFileArrivesExpanded) {
    std::string cmd = "cd '" + dir_.string() + "' && mscompress song.kcd >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "mscompress (package mscompress) makes the fixture";
    fs::path packed = dir_ / "song.kc_";
    if (!fs::exists(packed)) packed = dir_ / "song.kcd_";
    ASSERT_TRUE(fs::exists(packed));
    ASSERT_NE(slurp(packed), content_);
    EXPECT_EQ(ExpandingCopy(packed.string(), (dir_ / "out.kcd").string()), CopyResult::Ok);
    EXPECT_EQ(slurp(dir_ / "out.kcd"), content_);
}

TEST_F(ExpandingCopyTest, FailuresSayWhichSideFailed) {
    EXPECT_EQ(ExpandingCopy((dir_ / "missing.kcd").string(), (dir_ / "x.kcd").string()), CopyResult::SourceUnreadable);
    EXPECT_FALSE(fs::exists(dir_ / "x.kcd"));
    EXPECT_EQ(ExpandingCopy((dir_ / "song.kcd").string(), (dir_ / "no-such-dir" / "x.kcd").string()),
              CopyResult::WriteFailed);
    // A failed copy leaves an existing destination as it was.
    std::ofstream(dir_ / "old.kcd") << "old song";
    fs::create_directory(dir_ / "old.kcd.part");  // the copy cannot be written, even by root
    EXPECT_EQ(ExpandingCopy((dir_ / "song.kcd").string(), (dir_ / "old.kcd").string()), CopyResult::WriteFailed);
    EXPECT_EQ(slurp(dir_ / "old.kcd"), "old song");
}

}  // namespace
}  // namespace karvo
