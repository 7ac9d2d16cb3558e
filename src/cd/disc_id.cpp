#include "cd/disc_id.h"

#include <discid/discid.h>

#include <memory>

namespace karvo {
namespace {

// Sector numbers in a table of contents count from the start of the lead-in,
// which lies two seconds before LSN 0.
constexpr int kLeadInSectors = 150;
constexpr int kMaxTrack = 99;

}  // namespace

std::optional<DiscIds> computeDiscIds(std::span<const TrackInfo> tracks) {
    if (tracks.empty()) return std::nullopt;
    const int first = tracks.front().number;
    const int last = tracks.back().number;
    if (first < 1 || last > kMaxTrack || last - first + 1 != static_cast<int>(tracks.size())) return std::nullopt;
    int offsets[kMaxTrack + 1] = {};  // [0] the lead-out, [n] track n
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TrackInfo& t = tracks[i];
        if (t.number != first + static_cast<int>(i) || t.firstSector < 0 || t.sectors <= 0) return std::nullopt;
        if (i > 0 && t.firstSector < tracks[i - 1].firstSector + tracks[i - 1].sectors) return std::nullopt;
        offsets[t.number] = t.firstSector + kLeadInSectors;
    }
    offsets[0] = tracks.back().firstSector + tracks.back().sectors + kLeadInSectors;

    std::unique_ptr<DiscId, void (*)(DiscId*)> disc(discid_new(), discid_free);
    if (!disc || !discid_put(disc.get(), first, last, offsets)) return std::nullopt;
    return DiscIds{discid_get_id(disc.get()), discid_get_freedb_id(disc.get()), discid_get_toc_string(disc.get())};
}

}  // namespace karvo
