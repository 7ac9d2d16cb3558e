#include "database/expanding_copy.h"

#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace karvo {
namespace {

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

CopyResult plainCopy(const std::string& from, const std::string& to) {
    Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return CopyResult::SourceUnreadable;
    bool ok;
    {
        Fd out{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (out.fd < 0) return CopyResult::WriteFailed;
        char buf[64 * 1024];
        ok = true;
        for (;;) {
            ssize_t n = ::read(in.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return CopyResult::SourceUnreadable;
            if (n == 0) break;
            if (!writeAll(out.fd, buf, static_cast<size_t>(n))) {
                ok = false;
                break;
            }
        }
        ok = ::close(out.fd) == 0 && ok;
        out.fd = -1;
    }
    return ok ? CopyResult::Ok : CopyResult::WriteFailed;
}

CopyResult expandOrCopy(const std::string& from, const std::string& to) {
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(nullptr);
    if (!szdd) return CopyResult::WriteFailed;
    msszddd_header* header = szdd->open(szdd, from.c_str());
    if (!header) {
        // Not a compressed file: copied as it is.
        mspack_destroy_szdd_decompressor(szdd);
        return plainCopy(from, to);
    }
    int err = szdd->extract(szdd, header, to.c_str());
    szdd->close(szdd, header);
    mspack_destroy_szdd_decompressor(szdd);
    if (err == MSPACK_ERR_OK) return CopyResult::Ok;
    // The source opened, so an open or write failure is the destination's.
    if (err == MSPACK_ERR_OPEN || err == MSPACK_ERR_WRITE || err == MSPACK_ERR_NOMEMORY) return CopyResult::WriteFailed;
    return CopyResult::SourceUnreadable;
}

}  // namespace

CopyResult ExpandingCopy(const std::string& from, const std::string& to) {
    if (::access(from.c_str(), R_OK) != 0) return CopyResult::SourceUnreadable;
    // Through a file beside the destination, so a failed copy leaves the old destination whole.
    std::string partial = to + ".part";
    CopyResult result = expandOrCopy(from, partial);
    if (result == CopyResult::Ok && std::rename(partial.c_str(), to.c_str()) != 0) result = CopyResult::WriteFailed;
    if (result != CopyResult::Ok) std::remove(partial.c_str());
    return result;
}

} // namespace karvo
