#pragma once
// Helpers for tests of stream-encoded data: streams over memory and byte
// lists that print readably.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/buffered_file_stream.h"
#include "database/records.h"

namespace karvo::test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A StreamString as it is stored.
inline Bytes textBytes(const std::string& text) {
    Bytes out = bytesOf({static_cast<int>(text.size() & 0xFF), static_cast<int>(text.size() >> 8)});
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

inline std::string hex(const Bytes& bytes) {
    std::string out;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        out += b;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// Runs `write` on a stream over memory and returns what reached the "file".
template <class Write>
Bytes written(Write write) {
    registerDatabaseTypes();
    Bytes bytes;
    {
        BufferedFileStream stream(std::make_unique<MemoryFile>(bytes), kDatabaseBufferSize);
        write(stream);
        stream.close();
    }
    return bytes;
}

// A stream that reads `bytes`, which it keeps.
struct ReadStream {
    explicit ReadStream(Bytes content, size_t bufferSize = kDatabaseBufferSize)
        : bytes(std::move(content)),
          stream((registerDatabaseTypes(), std::make_unique<MemoryFile>(bytes)), bufferSize) {}
    Bytes bytes;
    BufferedFileStream stream;
};

}  // namespace karvo::test
