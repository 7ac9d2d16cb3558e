// Feeds every seed of the database fuzzers to their entry points, so the
// corpus guards the normal build too.
#include <gtest/gtest.h>

#include <cstdio>

#include "database/files_test_util.h"
#include "entry_points.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EverySeedPassesItsChecks) {
    struct Target {
        const char* folder;
        int (*input)(const uint8_t*, size_t);
    };
    const Target targets[] = {
        {"disc_collection", fuzz::discCollectionInput},
        {"track_collection", fuzz::trackCollectionInput},
        {"settings_record", fuzz::settingsRecordInput},
        {"discid_answer", fuzz::discIdAnswerInput},
    };
    const fs::path corpus = fs::path(std::getenv("KARVO_SOURCE_DIR")) / "fuzz/database/corpus";
    for (const auto& t : targets) {
        int seeds = 0;
        for (const auto& entry : fs::directory_iterator(corpus / t.folder)) {
            // A failed check aborts: the last name printed is the culprit.
            std::fprintf(stderr, "%s\n", entry.path().c_str());
            std::vector<uint8_t> bytes = test::readAll(entry.path());
            t.input(bytes.data(), bytes.size());
            ++seeds;
        }
        EXPECT_GT(seeds, 0) << t.folder;
    }
}

}  // namespace
}  // namespace karvo
