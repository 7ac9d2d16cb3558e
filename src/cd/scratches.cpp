/*
 * Converts scratches from milliseconds to sectors at 75 a second, then tells a reader where to go
 * instead of a damaged sector and how far it may read before the next defect. reset() must come
 * before a play, since redirect() uses up the repeats of circular skips.
 */
#include "cd/scratches.h"

#include <algorithm>
#include <climits>

namespace karvo {

int32_t sectorOfMs(int64_t ms) {
    // Rounds down to the sector being played: 1500 ms is 112.5, so sector 112.
    return ms <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(ms * 75 / 1000, INT32_MAX));
}

void ScratchMap::reset(const std::vector<Scratch>& scratches) {
    defects_.clear();
    for (const Scratch& s : scratches) {
        // A negative length would make a forward jump fall back forever.
        defects_.push_back({s.kind, sectorOfMs(s.atMs), sectorOfMs(s.lengthMs), std::max(s.repeats, 0)});
    }
}

std::optional<int32_t> ScratchMap::redirect(int32_t sector, bool readingOn) {
    for (Defect& d : defects_) {
        switch (d.kind) {
            case Scratch::Kind::ForwardJump:
                if (readingOn && sector == d.sector && d.sectors > 0) return d.sector + d.sectors;
                break;
            case Scratch::Kind::CircularSkip:
                if (readingOn && sector == d.sector && d.remaining > 0) {
                    // With 112 sectors and 3 repeats at sector 3000, the reader is sent to 2888
                    // three times and reads on at the fourth arrival. Asking therefore changes
                    // state.
                    --d.remaining;
                    return std::max(d.sector - d.sectors, 0);
                }
                break;
            case Scratch::Kind::Unreadable:
                // A stretch of 150 sectors from 750 sends 750 to 899 on to 900.
                if (sector >= d.sector && sector - d.sector < d.sectors) return d.sector + d.sectors;
                break;
        }
    }
    return std::nullopt;
}

int32_t ScratchMap::nextStart(int32_t sector) const {
    int32_t next = INT32_MAX;
    // Strictly after `sector`, as a defect starting right there is redirect()'s concern. A used-up
    // circular skip still counts, which merely splits a read.
    for (const Defect& d : defects_)
        if (d.sector > sector) next = std::min(next, d.sector);
    return next;
}

}  // namespace karvo
