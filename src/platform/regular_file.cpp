/*
 * Opens and reads files whose path may lead to something other than a regular file, and writes
 * whole files by replacement. RegularFile opens first and checks the open descriptor afterwards,
 * keeping it only when the check and the return to blocking mode both succeed; readAll then reads
 * from it under a size limit. Failures are reported as text, not thrown.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/ui_text.h"

namespace karvo {
namespace {

// Made by fillText, so that a message that names the kind shows it translated.
std::string kindOf(mode_t mode) {
    // The empty string stands for a regular file; the RegularFile constructor goes on only when it
    // gets one.
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return fillText(KARVO_TEXT("karvo", "a folder"), {});
    if (S_ISFIFO(mode)) return fillText(KARVO_TEXT("karvo", "a named pipe"), {});
    if (S_ISCHR(mode) || S_ISBLK(mode)) return fillText(KARVO_TEXT("karvo", "a device"), {});
    if (S_ISSOCK(mode)) return fillText(KARVO_TEXT("karvo", "a socket"), {});
    return fillText(KARVO_TEXT("karvo", "not a regular file"), {});
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. On false the
// reason is in errno, which the caller must read before another call changes it.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string notRegularFileKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return kindOf(info.st_mode);
}

RegularFile::RegularFile(const std::string& path) {
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    std::string kind;
    // Asks about the open descriptor, not the path, so the answer holds for what will be read even
    // if the path is replaced meanwhile.
    if (::fstat(fd_, &info) != 0) {
        error_ = std::strerror(errno);
    } else if (kind = kindOf(info.st_mode); !kind.empty()) {
        error_ = "is " + kind + ", not a file";
    } else {
        const int flags = ::fcntl(fd_, F_GETFL);
        // Non-blocking mode was needed only for the open; readers of the descriptor get ordinary
        // blocking reads.
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) error_ = std::strerror(errno);
    }
    if (!error_.empty()) {
        ::close(fd_);
        // ok() looks only at the descriptor, so it must be negative after a failed check.
        fd_ = -1;
    }
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Reads from the descriptor's current position, so a second call after a complete read gives an
// empty string.
std::optional<std::string> RegularFile::readAll(size_t maxBytes) {
    if (fd_ < 0) return std::nullopt;
    std::string data;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) return data;
        // Checked before appending, so data never grows past the limit even if the file grows
        // while it is read. With a limit of 10, 10 bytes pass and 11 fail.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            error_ = "larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
}

bool writeFileWhole(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string partial = path + ".part";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (!writeAll(fd, bytes.data(), bytes.size())) err = errno;
        // A failed close counts as a failed write, but does not replace an earlier reason.
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err == 0 && std::rename(partial.c_str(), path.c_str()) != 0) err = errno;
        if (err != 0) ::unlink(partial.c_str());
    }
    if (err != 0 && error) *error = std::strerror(err);
    return err == 0;
}

}  // namespace karvo
