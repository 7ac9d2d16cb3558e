#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace karvo {

// Files named by other users' data (exchange headers, cue sheets) may be
// named pipes or devices, which block a plain open or read for good. These
// open without blocking and then read only a regular file. Any thread.

// What the file at `path` is when it is not a regular file: "a folder",
// "a named pipe", "a device", "a socket"; empty for a regular file and for a
// path that does not exist (symbolic links are followed).
std::string notRegularFileKind(const std::string& path);

// A read-only descriptor of a regular file, closed when it goes.
class RegularFile {
public:
    // Opened without blocking and checked before anything is read; on
    // failure !ok() and error() says why ("is a named pipe, not a file", or
    // the system's error text).
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& error() const { return error_; }
    // The whole file, when it holds at most `maxBytes`; nullopt with error() set.
    std::optional<std::string> readAll(size_t maxBytes);

private:
    int fd_ = -1;
    std::string error_;
};

// Writes `bytes` to `path`.part and renames it over `path`, so a failure
// leaves `path` as it was and no part file behind. False with the system's
// error text in `error`.
bool writeFileWhole(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace karvo
