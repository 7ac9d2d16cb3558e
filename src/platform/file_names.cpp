/*
 * Compares names without regard to ASCII case and uses that to find an entry in a folder, trying
 * the exact spelling before listing the folder.
 */
#include "platform/file_names.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace karvo {

namespace {
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string findFileIgnoringCase(const std::string& folder, std::string_view name) {
    namespace fs = std::filesystem;
    fs::path exact = fs::path(folder) / std::string(name);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symbolic link with the exact name still
    // counts as a match.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact.string();
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Directory order is unspecified; keeping the smallest name makes the choice repeatable,
        // so "A.kcd" wins over "a.kcd".
        if (equalsIgnoringAsciiCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    return (fs::path(folder) / (best ? *best : std::string(name))).string();
}

}  // namespace karvo
