#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "cd/cd_text.h"

struct cdtext_s;  // libcdio's cdtext_t

namespace karvo {

// The names in libcdio's CD-Text of a disc, for tracks firstTrack..lastTrack:
// the English language block when the disc has one, else its first block.
// Texts come out as UTF-8 (ISO-8859-1 blocks are converted). Selects that
// block in `text`. Nullopt without text or with no field set.
std::optional<CdText> cdTextFromCdio(cdtext_s* text, int firstTrack, int lastTrack);

// The same from the raw CD-Text packs a drive returns for READ TOC format 5
// (18-byte packs, without the 4-byte header).
std::optional<CdText> cdTextFromPacks(std::span<const uint8_t> packs, int firstTrack, int lastTrack);

}  // namespace karvo
