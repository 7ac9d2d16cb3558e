/*
 * Checks that makeDiscKey joins the track lengths as decimal text without separators and cuts it
 * at 16 characters, so 101, 102 and onwards ends in the first digit of 106.
 */
#include "database/current_disc.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvo {
namespace {

struct KeyCase { std::vector<int32_t> lengths; const char* key; };

TEST(MakeDiscKey, Table) {
    const KeyCase cases[] = {
        {{245, 198, 301}, "245198301"},
        {{59}, "59"},
        {{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}, "1011021031041051"},
        {{}, ""},
        {{1234567890, 1234567890}, "1234567890123456"},
    };
    // An empty list has no lengths[0] to read, so the message shows -1.
    for (const auto& c : cases) EXPECT_EQ(makeDiscKey(c.lengths), c.key) << "first length " << (c.lengths.empty() ? -1 : c.lengths[0]);
}

}  // namespace
}  // namespace karvo
