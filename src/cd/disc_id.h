#pragma once
#include <optional>
#include <span>
#include <string>

#include "cd/drive.h"

namespace karvo {

// The standard ids of a disc, computed from its table of contents. They tell
// apart discs whose track lengths in whole seconds agree (the database's key
// cannot), and they are what tag databases and web services know a disc by.
struct DiscIds {
    std::string musicBrainz;  // 28 characters, "kM0y8VLlLyFiJHoNAG3KJLlE8tI-"
    std::string freedb;       // 8 hex digits
    // "first last leadout offset1 offset2 ...": sector numbers counted from the
    // start of the lead-in (LSN + 150), as the MusicBrainz toc= parameter takes them.
    std::string toc;
};

// The ids of a disc whose audio tracks are `tracks` in disc order, the
// lead-out at the end of the last one. Nullopt when the tracks do not make a
// table of contents (none, numbers out of 1..99 or not consecutive, overlaps).
std::optional<DiscIds> computeDiscIds(std::span<const TrackInfo> tracks);

}  // namespace karvo
