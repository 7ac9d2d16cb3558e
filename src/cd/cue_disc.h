#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cd/cd_text.h"
#include "cd/cue_sheet.h"

namespace karvo {

// A disc read from a cue sheet and the files it names: BINARY and MOTOROLA
// files read directly, WAVE, AIFF and FLAC files decoded through libsndfile a
// few sectors at a time (nothing holds a whole file). Not thread-safe: the
// owner serialises calls.
class CueDisc {
public:
    // Reads the sheet at `cuePath` and opens its files. Null, with a reason
    // naming the file, when the sheet is malformed, a file is missing, is not
    // 44.1 kHz 16-bit stereo, or is shorter than its header says.
    static std::unique_ptr<CueDisc> open(const std::string& cuePath, std::string* error);
    ~CueDisc();

    const CueLayout& layout() const { return layout_; }
    // TITLE, PERFORMER and SONGWRITER of the sheet, else of its CDTEXTFILE.
    const std::optional<CdText>& cdText() const { return cdText_; }

    // Reads `count` sectors from `lsn` into `out` (count * 1176 samples,
    // host order). Silence (gaps, a file's padded last sector) reads as zeros.
    // False when a file could not be read or decoded there; `out` then holds
    // silence for those sectors.
    bool read(int32_t lsn, int count, std::span<int16_t> out);

private:
    struct Source;
    CueDisc() = default;
    bool readStretch(const CueLayout::Stretch& stretch, int32_t lsn, int count, int16_t* out);

    CueLayout layout_;
    std::optional<CdText> cdText_;
    std::vector<std::unique_ptr<Source>> sources_;  // one per FILE line
};

// The path a cue sheet's FILE name stands for: relative to the sheet's
// folder unless absolute, '\' read as '/', each part found ignoring case
// when the exact name is missing, and a name with folders that do not exist
// (a ripper's absolute Windows path) tried in the sheet's folder.
std::string resolveCueFile(const std::string& sheetFolder, const std::string& name);

}  // namespace karvo
