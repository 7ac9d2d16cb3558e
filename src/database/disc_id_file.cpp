/*
 * Keeps the ids of each disc in a profile section named by its key. The profile is opened anew on
 * every call, and store() first asks find(), so unchanged ids cause no write.
 */
#include "database/disc_id_file.h"

#include "platform/profile.h"

namespace karvo {

std::optional<DiscIds> DiscIdFile::find(std::string_view discKey) const {
    if (discKey.empty()) return std::nullopt;
    const auto section = ProfileFile(path_).readSection(discKey);
    if (!section) return std::nullopt;
    DiscIds ids{section->get("DiscId", ""), section->get("FreeDb", ""), section->get("Toc", "")};
    // A section without a DiscId counts as unknown, so store() writes it again even if the other
    // two values match.
    if (ids.musicBrainz.empty()) return std::nullopt;
    return ids;
}

bool DiscIdFile::store(std::string_view discKey, const DiscIds& ids) {
    if (discKey.empty()) return false;
    const auto known = find(discKey);
    if (known && known->musicBrainz == ids.musicBrainz && known->freedb == ids.freedb && known->toc == ids.toc)
        return true;
    ProfileFile file(path_, writer_);
    return file.writeString(discKey, "DiscId", ids.musicBrainz) && file.writeString(discKey, "FreeDb", ids.freedb) &&
           file.writeString(discKey, "Toc", ids.toc);
}

}  // namespace karvo
