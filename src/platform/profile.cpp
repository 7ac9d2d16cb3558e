/*
 * Edits INI files as a list of text lines, so that a change to one key or section leaves the text
 * of the others alone. Lookups and changes read the file afresh, find the section's line range
 * with findSection and the key's line with findKey; a change then alters the list and hands it to
 * writeLines. An object keeps no parsed state between calls, only the path and the writer, so an
 * edit made by another program between two calls is seen by the second.
 */
#include "platform/profile.h"

#include "platform/file_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace karvo {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The file as lines, without their line ends; remembers whether it used CRLF
// so that a file copied from Windows keeps its line ends.
struct Lines {
    std::vector<std::string> lines;
    bool crlf = false;
};

Lines readLines(const std::string& path) {
    Lines out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::string line;
    bool first = true;
    // getline also returns a last line that has no line end; writeLines then gives it one.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // The first line decides for the whole file: one with mixed line ends is written back
            // with the first line's kind throughout.
            if (first) out.crlf = true;
        }
        first = false;
        out.lines.push_back(std::move(line));
    }
    return out;
}

// Writes next to the file and renames over it, so a failed write never leaves
// half a file behind.
bool writeLines(const std::string& path, const Lines& file, const ProfileWriter& writer) {
    std::string text;
    for (const auto& l : file.lines) {
        text += l;
        text += file.crlf ? "\r\n" : "\n";
    }
    // An injected writer takes over the whole replacement; the temporary file and the sync below
    // serve only the plain case.
    if (writer) return writer(path, text);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt the call before a byte is written; that is no failure, so the
        // same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    bool ok = ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even when fsync failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// "[name]" with blanks allowed around the name; nullopt for other lines.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    // The first ']' ends the name and the rest of the line is ignored: "[ Fonts ] x" gives
    // "Fonts".
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

// Key and value of a "key=value" line; comment lines (';') have none.
bool keyValue(std::string_view line, std::string_view* key, std::string_view* value) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return false;
    // Splits at the first '=', so a value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    *key = trim(t.substr(0, eq));
    *value = trim(t.substr(eq + 1));
    return true;
}

// A value in double quotes loses them, as the Windows profile functions do.
std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both ends. One pair is removed, and
    // blanks inside it stay.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

// Line range [begin, end) of a section's body; begin is npos when absent.
struct Range {
    // Index of the "[name]" line itself; the body starts one line below it.
    size_t header = std::string::npos;
    size_t end = 0;
};

// After a match the scan goes on to the next header of whatever name, which ends the body. For the
// lines "[A]", "x=1", "[B]", a search for A gives header 0 and end 2. When a section name occurs
// twice, only the first one is found.
Range findSection(const Lines& file, std::string_view section) {
    Range r;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        auto name = sectionName(file.lines[i]);
        if (!name) continue;
        if (r.header != std::string::npos) {
            r.end = i;
            return r;
        }
        if (equalsIgnoringAsciiCase(*name, section)) r.header = i;
    }
    r.end = file.lines.size();
    return r;
}

// The first matching line wins when a key is repeated. The range must come from the same Lines,
// since both hold plain line indexes.
size_t findKey(const Lines& file, const Range& r, std::string_view key) {
    if (r.header == std::string::npos) return std::string::npos;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        std::string_view k, v;
        if (keyValue(file.lines[i], &k, &v) && equalsIgnoringAsciiCase(k, key)) return i;
    }
    return std::string::npos;
}

}  // namespace

std::string ProfileFile::getString(std::string_view section, std::string_view key, std::string_view fallback) const {
    Lines file = readLines(path_);
    size_t i = findKey(file, findSection(file, section), key);
    if (i == std::string::npos) return std::string(fallback);
    std::string_view k, v;
    // The result needs no check: findKey returns only lines that keyValue accepts.
    keyValue(file.lines[i], &k, &v);
    return std::string(unquote(v));
}

int ProfileFile::getInt(std::string_view section, std::string_view key, int fallback) const {
    Lines file = readLines(path_);
    size_t i = findKey(file, findSection(file, section), key);
    if (i == std::string::npos) return fallback;
    std::string_view k, v;
    keyValue(file.lines[i], &k, &v);
    // strtol needs a terminating null, which a view into a line does not have at its end.
    std::string text(v);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no digits, so "abc" gives 0 while "12x" gives
    // 12.
    if (end == text.c_str()) return 0;
    return static_cast<int>(value);
}

bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Lines file = readLines(path_);
    Range r = findSection(file, section);
    std::string line = std::string(key) + "=" + std::string(value);
    if (r.header == std::string::npos) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!file.lines.empty() && !trim(file.lines.back()).empty()) file.lines.push_back("");
        file.lines.push_back("[" + std::string(section) + "]");
        file.lines.push_back(line);
        return writeLines(path_, file, writer_);
    }
    size_t i = findKey(file, r, key);
    if (i != std::string::npos) {
        // The whole line is replaced, so the key takes the caller's spelling and blanks around the
        // old '=' go.
        file.lines[i] = line;
    } else {
        // After the section's last non-blank line, so blank separators stay between sections.
        size_t at = r.end;
        while (at > r.header + 1 && trim(file.lines[at - 1]).empty()) --at;
        // For "[A]", "x=1", "", "[B]" the section ends at 3 and the loop steps back to 2, so the
        // key lands right below "x=1". In a section with only blank lines it lands directly under
        // the header.
        file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
    return writeLines(path_, file, writer_);
}

bool ProfileFile::deleteKey(std::string_view section, std::string_view key) {
    Lines file = readLines(path_);
    size_t i = findKey(file, findSection(file, section), key);
    // A key that is already absent counts as deleted, and the file is not rewritten.
    if (i == std::string::npos) return true;
    file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(i));
    return writeLines(path_, file, writer_);
}

bool ProfileFile::deleteSection(std::string_view section) {
    Lines file = readLines(path_);
    Range r = findSection(file, section);
    if (r.header == std::string::npos) return true;
    // Everything up to the next header goes, including the section's comments and trailing blank
    // lines.
    file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(r.header),
                     file.lines.begin() + static_cast<std::ptrdiff_t>(r.end));
    return writeLines(path_, file, writer_);
}

// The result owns copies of the text, so it outlives the lines read here but does not follow later
// writes.
std::optional<ProfileFile::Section> ProfileFile::readSection(std::string_view section) const {
    Lines file = readLines(path_);
    Range r = findSection(file, section);
    if (r.header == std::string::npos) return std::nullopt;
    Section out;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        std::string_view k, v;
        if (keyValue(file.lines[i], &k, &v)) out.entries.emplace_back(k, unquote(v));
    }
    return out;
}

// Takes the first match in file order, as findKey does, so a repeated key gives the same value
// either way.
std::string ProfileFile::Section::get(std::string_view key, std::string_view fallback) const {
    for (const auto& [k, v] : entries)
        if (equalsIgnoringAsciiCase(k, key)) return v;
    return std::string(fallback);
}

std::vector<std::string> ProfileFile::sections() const {
    std::vector<std::string> out;
    // Binding the loop to a member of the returned Lines keeps that temporary alive until the loop
    // ends.
    for (const auto& l : readLines(path_).lines)
        if (auto name = sectionName(l)) out.emplace_back(*name);
    return out;
}

std::vector<std::string> ProfileFile::keys(std::string_view section) const {
    Lines file = readLines(path_);
    Range r = findSection(file, section);
    std::vector<std::string> out;
    // An absent section and one without keys both give an empty list; readSection tells them
    // apart.
    if (r.header == std::string::npos) return out;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        std::string_view k, v;
        if (keyValue(file.lines[i], &k, &v)) out.emplace_back(k);
    }
    return out;
}

bool ProfileFile::exists() const { return ::access(path_.c_str(), F_OK) == 0; }

}  // namespace karvo
