#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cd/drive.h"

namespace karvo {

// A scratch as a user writes it on the command line, relative to a track:
// "3:62.5:forward:800" (track 3 at 62.5 s jumps 800 ms ahead),
// "2:40:circular:1500:3" (falls back 1.5 s, three times),
// "5:10:unreadable:2000" (two seconds that cannot be read).
struct ScratchOption {
    int track = 0;
    int32_t atMsInTrack = 0;
    Scratch::Kind kind = Scratch::Kind::ForwardJump;
    int32_t lengthMs = 0;
    int repeats = 1;
};

// Nullopt, with the reason in `error`, for text that is not such a description.
std::optional<ScratchOption> parseScratchOption(std::string_view text, std::string* error = nullptr);

// The scratches on the disc's scale (milliseconds since sector 0); options
// naming a track the disc lacks are left out.
std::vector<Scratch> placeScratches(const std::vector<ScratchOption>& options, const std::vector<TrackInfo>& tracks);

} // namespace karvo
