#include "platform/text.h"

#include <cstring>

namespace karvo {

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    size_t n = maxBytes;
    // A UTF-8 sequence has at most three continuation bytes; more means a
    // legacy text, which is cut at the byte.
    size_t k = n;
    while (k > 0 && n - k < 3 && continuation(k)) --k;
    if (k < n && !continuation(k)) n = k;
    return text.substr(0, n);
}

void copyBounded(char* dst, size_t capacity, std::string_view src) {
    if (capacity == 0) return;
    std::string_view kept = utf8Prefix(src, capacity - 1);
    std::memcpy(dst, kept.data(), kept.size());
    dst[kept.size()] = '\0';
}

} // namespace karvo
