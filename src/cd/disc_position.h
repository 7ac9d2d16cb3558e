#pragma once
#include <cstdint>

namespace karvo {

// A play position packed as the drive reports it, least significant byte
// first: track (1..99), minutes since the start of that track (0..255),
// seconds (0..59), frames (0..74, 75 per second). A position whose minutes,
// seconds and frames are 0 equals its track number: the start of the track.
struct DiscPosition {
    uint32_t packed = 0;

    constexpr int track() const { return packed & 0xFF; }
    constexpr int minutes() const { return (packed >> 8) & 0xFF; }
    constexpr int seconds() const { return (packed >> 16) & 0xFF; }
    constexpr int frames() const { return (packed >> 24) & 0xFF; }
    constexpr int32_t asInt32() const { return static_cast<int32_t>(packed); }
    constexpr bool operator==(const DiscPosition&) const = default;
};

constexpr int kFramesPerSecond = 75;

constexpr DiscPosition makePosition(int track, int minutes, int seconds, int frames) {
    return DiscPosition{static_cast<uint32_t>(track & 0xFF) | static_cast<uint32_t>(minutes & 0xFF) << 8 |
                        static_cast<uint32_t>(seconds & 0xFF) << 16 | static_cast<uint32_t>(frames & 0xFF) << 24};
}

} // namespace karvo
