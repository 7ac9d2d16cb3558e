// Feeds every seed of the text fuzzers to their entry points, so the corpus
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

std::vector<std::vector<uint8_t>> seeds(const char* target) {
    std::vector<std::vector<uint8_t>> out;
    const fs::path folder = fs::path(std::getenv("KARVO_SOURCE_DIR")) / "fuzz/texts/corpus" / target;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A failed check aborts: the last name printed is the culprit.
        std::fprintf(stderr, "%s\n", entry.path().c_str());
        std::ifstream in(entry.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

TEST(TextFuzzCorpus, EveryProfileSeedPassesItsChecks) {
    const std::string ini = (test::freshTestDir() / "KARVO.INI").string();
    const auto all = seeds("profile_text");
    for (const auto& bytes : all) fuzz::profileTextInput(ini, bytes.data(), bytes.size());
    EXPECT_FALSE(all.empty());
}

TEST(TextFuzzCorpus, EveryTypedSeedPassesItsChecks) {
    const auto all = seeds("typed_text");
    for (const auto& bytes : all) fuzz::typedTextInput(bytes.data(), bytes.size());
    EXPECT_FALSE(all.empty());
}

}  // namespace
}  // namespace karvo
