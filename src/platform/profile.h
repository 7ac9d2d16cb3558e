#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo {

// Puts a profile file's whole new text in place of `path`; true when it is
// there. The program's writer replaces the file atomically and tells the
// user of a failure.
using ProfileWriter = std::function<bool(const std::string& path, const std::string& text)>;

// Windows-style profile (INI) files, as WIN.INI and KARVO.INI are kept.
// Sections and keys compare case-insensitively (A to Z); values keep their
// case and lose leading and trailing blanks. A write rewrites the file at once
// and keeps every other line (comments, other sections, their order). A
// missing file reads as empty. Not thread-safe: GUI thread only.
class ProfileFile {
public:
    // Without a writer, a write goes to `path`.tmp, is synced and renamed
    // over `path`.
    explicit ProfileFile(std::string path, ProfileWriter writer = {})
        : path_(std::move(path)), writer_(std::move(writer)) {}

    // The value, or `fallback` when the section or key is absent.
    std::string getString(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    // The value's leading decimal number (optional sign); `fallback` when the
    // key is absent, 0 when its value does not start with a number.
    int getInt(std::string_view section, std::string_view key, int fallback) const;
    // Sets a key, creating the section at the end of the file when needed.
    // False when the file cannot be written.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool deleteKey(std::string_view section, std::string_view key);
    bool deleteSection(std::string_view section);
    // One section read at once, for callers that look up many keys of it.
    // Lookups on the result follow the file's rules; nullopt when absent.
    struct Section {
        std::vector<std::pair<std::string, std::string>> entries;  // key, value in file order
        std::string get(std::string_view key, std::string_view fallback) const;
    };
    std::optional<Section> readSection(std::string_view section) const;
    // Names as written in the file, in file order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    bool exists() const;
    const std::string& path() const { return path_; }
    // How this file is written; empty for the plain replace.
    const ProfileWriter& writer() const { return writer_; }

private:
    std::string path_;
    ProfileWriter writer_;
};

} // namespace karvo
