/*
 * Turns stored text into UTF-8. Text that is valid UTF-8 throughout is returned unchanged;
 * otherwise each byte is read as Windows-1252 and encoded anew. The choice is made for the whole
 * string, so a single invalid byte also turns its valid multi-byte sequences into separate
 * characters.
 */
#include "platform/stored_text.h"

#include <cstdint>

namespace karvo {

namespace {

// Windows-1252 at 0x80..0x9F; 0 marks the undefined bytes.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Writes at most three bytes, enough for its callers, whose largest value is 0xFFFD. For example,
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        int extra;
        char32_t c;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // 0xC0 and 0xC1 are not accepted as lead bytes, since they could only start overlong
            // forms of ASCII; two-byte forms therefore need no minimum check below.
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // The lead byte counts too: with 2 bytes left, a sequence with 2 extra bytes is cut short
        // and refused.
        if (text.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        // Refuses overlong forms, values above the Unicode limit and surrogates. E0 80 AF decodes
        // to 0x2F, below 0x800, and fails.
        if ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string storedTextAsUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            char16_t c = kCp1252High[b - 0x80];
            // Byte 0x80 becomes the euro sign; 0x81 is undefined and becomes the replacement
            // character.
            appendUtf8(out, c ? c : 0xFFFD);
        } else {
            appendUtf8(out, b);  // Latin-1 and Windows-1252 agree from 0xA0 on
        }
    }
    return out;
}

}  // namespace karvo
