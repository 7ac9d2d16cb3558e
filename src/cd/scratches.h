#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "cd/drive.h"

namespace karvo {

// The defects of a disc as the engine's reader meets them, in sectors (LSNs).
// A forward jump or a circular skip fires when the reader reaches its sector
// by reading on from the sector before, not when a seek lands there; an
// unreadable stretch is skipped however it is reached. Reader thread.
class ScratchMap {
public:
    // A new play: circular skips repeat afresh.
    void reset(const std::vector<Scratch>& scratches);
    // The sector to go to instead of reading `sector`, or nullopt to read it.
    // `readingOn`: the reader has just read the sector before.
    std::optional<int32_t> redirect(int32_t sector, bool readingOn);
    // The first sector after `sector` where a defect starts (INT32_MAX for
    // none): one read must not run past it.
    int32_t nextStart(int32_t sector) const;

private:
    struct Defect {
        Scratch::Kind kind;
        int32_t sector;
        int32_t sectors;
        int remaining;  // fallbacks left for a circular skip
    };
    std::vector<Defect> defects_;
};

// The sector that holds millisecond `ms` of the disc (0 for negative values).
int32_t sectorOfMs(int64_t ms);

}  // namespace karvo
