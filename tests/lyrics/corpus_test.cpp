// Feeds every seed of the song file fuzzer to its entry point, so the corpus
// guards the normal build too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "entry_points.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Every seed of `folder` through `input`; a failed check aborts, and the
// last name printed is the culprit.
int feedSeeds(const char* folder, int (*input)(const uint8_t*, size_t)) {
    const fs::path corpus = fs::path(std::getenv("KARVO_SOURCE_DIR")) / "fuzz/lyrics/corpus" / folder;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::fprintf(stderr, "%s\n", entry.path().c_str());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        input(bytes.data(), bytes.size());
        ++seeds;
    }
    return seeds;
}

TEST(SongFuzzCorpus, EverySeedPassesItsChecks) { EXPECT_GT(feedSeeds("song_file", fuzz::songFileInput), 0); }

TEST(LyricsFuzzCorpus, EverySeedPassesItsChecks) { EXPECT_GT(feedSeeds("lyrics_file", fuzz::lyricsFileInput), 0); }

}  // namespace
}  // namespace karvo
