/*
 * Runs one table of byte strings through isValidUtf8 and storedTextAsUtf8: valid UTF-8 comes back
 * unchanged, other text is converted byte by byte from Windows-1252.
 */
#include "platform/stored_text.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(StoredText, ValidUtf8StaysAndLegacyIsWindows1252) {
    struct Case {
        const char* stored;
        bool valid;
        const char* shown;
    };
    // The choice is made for the whole string, so one bad sequence turns every byte into a
    // character of its own: F4 90 80 80 becomes ô, U+FFFD, € and €, since 0x90 is undefined in the
    // code page and 0x80 is the euro sign.
    const Case cases[] = {
        {"plain", true, "plain"},
        {"Caf\xC3\xA9", true, "Caf\xC3\xA9"},
        {"\xF0\x9F\x8E\xB5 note", true, "\xF0\x9F\x8E\xB5 note"},
        {"Caf\xE9", false, "Caf\xC3\xA9"},                                            // é
        {"\x80 \x9F \xFF", false, "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},                  // € Ÿ ÿ
        {"\x81\x8D", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                              // undefined in the code page
        {"\xC3", false, "\xC3\x83"},                                                  // a sequence cut short
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},                                      // overlong '/'
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                      // a surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},  // above U+10FFFF
        {"", true, ""},
    };
    for (auto [stored, valid, shown] : cases) {
        EXPECT_EQ(isValidUtf8(stored), valid) << stored;
        EXPECT_EQ(storedTextAsUtf8(stored), shown) << stored;
    }
}

}  // namespace
}  // namespace karvo
