#include "cd/recording_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace karvo {

bool RecordingSink::write(std::span<const int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), interleaved.begin(), interleaved.end());
    pacer_.wrote(static_cast<int64_t>(interleaved.size() / 2));
    return true;
}

int64_t RecordingSink::pendingFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.pending();
}

void RecordingSink::discard() {
    std::lock_guard lock(mutex_);
    pacer_.discard();
    samples_.resize(static_cast<size_t>(pacer_.written()) * 2);
}

int64_t RecordingSink::playedFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.played();
}

std::vector<int16_t> RecordingSink::playedSamples() const {
    std::lock_guard lock(mutex_);
    return {samples_.begin(), samples_.begin() + pacer_.played() * 2};
}

std::vector<int16_t> RecordingSink::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

namespace {

void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

bool RecordingSink::writeWav(const std::string& path, std::string* error) const {
    std::vector<int16_t> data = samples();
    const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    putLe(bytes, 36 + dataBytes, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(bytes, 16, 4);         // fmt chunk size
    putLe(bytes, 1, 2);          // PCM
    putLe(bytes, 2, 2);          // channels
    putLe(bytes, 44100, 4);      // sample rate
    putLe(bytes, 44100 * 4, 4);  // bytes per second
    putLe(bytes, 4, 2);          // bytes per frame
    putLe(bytes, 16, 2);         // bits per sample
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    putLe(bytes, dataBytes, 4);
    for (int16_t s : data) putLe(bytes, static_cast<uint16_t>(s), 2);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = path + ": write failed";
    return ok;
}

}  // namespace karvo
