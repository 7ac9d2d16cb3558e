#pragma once
#include <cstddef>
#include <string_view>

namespace karvo {

// Copies `src` into a zero-terminated field of `capacity` bytes, keeping at
// most capacity - 1 bytes and never cutting a UTF-8 sequence in two.
void copyBounded(char* dst, size_t capacity, std::string_view src);

template <size_t N>
void copyBounded(char (&dst)[N], std::string_view src) {
    copyBounded(dst, N, src);
}

// Longest prefix of `text` of at most `maxBytes` bytes that ends on a UTF-8
// sequence boundary.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

} // namespace karvo
