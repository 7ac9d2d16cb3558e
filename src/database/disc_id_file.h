#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "cd/disc_id.h"
#include "platform/profile.h"

namespace karvo {

// KARVO.IDS in the data directory: the standard ids of every disc the player
// has read, keyed by the database's disc key, so that the CD info dialog can
// show and look up a disc that is not in the drive. A profile file:
//
//   [200199]
//   DiscId=kM0y8VLlLyFiJHoNAG3KJLlE8tI-
//   FreeDb=20042a04
//   Toc=1 2 30150 150 15210
//
// Two discs that share a key share a section: the disc read last wins.
// GUI thread only.
class DiscIdFile {
public:
    static constexpr std::string_view kFileName = "KARVO.IDS";

    // `writer` as ProfileFile takes it: the program's tells failures and
    // writes nothing in a read-only folder.
    explicit DiscIdFile(std::string path, ProfileWriter writer = {}) : path_(std::move(path)), writer_(std::move(writer)) {}

    std::optional<DiscIds> find(std::string_view discKey) const;
    // Writes the section when it changed. False when the file cannot be written.
    bool store(std::string_view discKey, const DiscIds& ids);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    ProfileWriter writer_;
};

}  // namespace karvo
