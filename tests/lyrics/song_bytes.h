#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace karvo::test {

// Builds little-endian byte fixtures field by field.
struct Bytes {
    std::vector<uint8_t> b;

    Bytes& u8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(int v) {
        u8(v & 0xFF);
        return u8((v >> 8) & 0xFF);
    }
    Bytes& u32(int64_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8((u >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& str(const std::string& s) {
        u16(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A zero-terminated text in a field of `width` bytes, the rest filled with `fill`.
    Bytes& fixed(const std::string& s, size_t width, uint8_t fill = 0) {
        b.insert(b.end(), s.begin(), s.end());
        u8(0);
        for (size_t i = s.size() + 1; i < width; ++i) u8(fill);
        return *this;
    }
    // Collection header: tag 50, count, limit, delta.
    Bytes& list(int count, int limit = 100, int delta = 10) { return u16(50).u16(count).u16(limit).u16(delta); }
    Bytes& syllable(int wordIndex, int kind, int32_t time) { return u16(1001).u16(wordIndex).u8(kind).u32(time); }
    Bytes& text(const std::string& s) { return u16(1002).str(s); }
    Bytes& legacySyllable(const std::string& s, int kind, int32_t time) {
        return u16(1000).fixed(s, 21, 0xCC).u8(kind).u32(time);
    }
    Bytes& absent(int n = 1) {
        for (int i = 0; i < n; ++i) u16(0);
        return *this;
    }
    // One 30-byte record of a .SNG file.
    Bytes& record(const std::string& s, int kind, int32_t hundredths) {
        return fixed(s, 21, 0xCC).u8(kind).u32(hundredths).u32(0x55555555);
    }
};

}  // namespace karvo::test
