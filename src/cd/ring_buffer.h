#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "cd/drive.h"

namespace karvo {

// One sector on its way from the drive to the sink: frames [begin, end) of
// it are to be played (a play may start or stop inside a sector).
struct SectorBlock {
    int32_t lsn = 0;
    int begin = 0;
    int end = kFramesPerSector;
    std::array<int16_t, kSamplesPerSector> samples{};
};

// A fixed ring of sectors between the reader and the playback thread. Not
// thread-safe: the engine holds its lock around every call.
class RingBuffer {
public:
    explicit RingBuffer(int capacitySectors) : slots_(static_cast<size_t>(capacitySectors)) {}

    int capacity() const { return static_cast<int>(slots_.size()); }
    int size() const { return size_; }
    int room() const { return capacity() - size_; }
    bool empty() const { return size_ == 0; }

    // The free slot at the back; push() makes it part of the ring. Needs room().
    SectorBlock& back() { return slots_[(head_ + size_) % slots_.size()]; }
    void push() { ++size_; }
    const SectorBlock& front() const { return slots_[head_]; }
    void pop() {
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void clear() { head_ = 0, size_ = 0; }

private:
    std::vector<SectorBlock> slots_;
    size_t head_ = 0;
    int size_ = 0;
};

}  // namespace karvo
