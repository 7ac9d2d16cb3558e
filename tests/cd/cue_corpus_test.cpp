// Feeds every seed of the disc image fuzzer to its entry point, so the corpus
// guards the normal build too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "entry_points.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

TEST(CueFuzzCorpus, EverySeedPassesItsChecks) {
    const std::string folder = test::freshTestDir().string();
    const fs::path corpus = fs::path(std::getenv("KARVO_SOURCE_DIR")) / "fuzz/cd/corpus/cue_sheet";
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        // A failed check aborts: the last name printed is the culprit.
        std::fprintf(stderr, "%s\n", entry.path().c_str());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fuzz::cueSheetInput(folder, bytes.data(), bytes.size());
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace karvo
