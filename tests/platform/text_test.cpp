#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace karvo {
namespace {

struct CopyCase { const char* src; size_t capacity; const char* want; };
const CopyCase kCopy[] = {
    {"abc", 4, "abc"},
    {"abcd", 4, "abc"},
    {"", 4, ""},
    {"ab\xC3\xA9", 4, "ab"},              // é would need bytes 3 and 4
    {"a\xC3\xA9", 4, "a\xC3\xA9"},         // fits exactly
    {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"},  // € then a cut €
    {"ab\xF0\x9F\x8E\xB5", 5, "ab"},       // a four-byte note cut in its middle
    {"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80"},  // legacy bytes: cut at the byte
    {"x", 1, ""},
};

TEST(CopyBounded, Table) {
    for (auto [src, capacity, want] : kCopy) {
        char buf[16];
        std::memset(buf, 'Z', sizeof buf);
        copyBounded(buf, capacity, src);
        EXPECT_EQ(std::string(buf), want) << "src '" << src << "' capacity " << capacity;
        EXPECT_EQ(buf[capacity], 'Z') << "wrote past the field for '" << src << "'";
    }
}

}  // namespace
}  // namespace karvo
