/*
 * Moves bytes between callers and a RawFile, either a system file or a byte vector, through a
 * single buffer that serves both directions. A nonzero bufEnd_ means the buffer holds read-ahead
 * consumed up to bufPos_; with bufEnd_ at 0, bufPos_ counts bytes waiting to be written. Changing
 * direction therefore first writes the waiting bytes out or seeks back over the unread ones.
 * Failures are recorded as the stream's status, and once there is one, flush() and close() write
 * no more.
 */
#include "database/buffered_file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace karvo {

namespace {

// Owns the descriptor; -1 marks it as closed, so the destructor does not close it a second time.
class PosixFile : public RawFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    // May deliver fewer bytes than asked for, and 0 at the end of the file. Only a call
    // interrupted by a signal is repeated.
    IoResult read(void* dst, size_t count) override {
        for (;;) {
            const ssize_t n = ::read(fd_, dst, count);
            if (n >= 0) return {static_cast<size_t>(n), 0};
            if (errno != EINTR) return {0, errno};
        }
    }

    // Goes on after partial writes until everything is out. On an error, bytes still tells how
    // much was written before it.
    IoResult write(const void* src, size_t count) override {
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(fd_, static_cast<const char*>(src) + done, count - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == ENOSPC) {
                // Reported without an error code; the stream recognises the short count and sets
                // WriteError.
                return {done, 0};  // the disk is full: a short write
            } else if (n < 0) {
                return {done, errno};
            } else {
                return {done, 0};
            }
        }
        return {done, 0};
    }

    int seekRelative(int64_t offset) override {
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_CUR) < 0 ? errno : 0;
    }

    int sync() override { return ::fsync(fd_) != 0 ? errno : 0; }

    int close() override {
        const int fd = fd_;
        // Cleared before the call, so the descriptor is given up even when close() reports an
        // error.
        fd_ = -1;
        return ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

class SystemFileOpener : public FileOpener {
public:
    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
        // Keeps the descriptor from being passed on to programs the process starts.
        int flags = O_CLOEXEC;
        switch (mode) {
            case OpenMode::Create:
                // Empties an existing file at once. It is opened for reading too, so the stream
                // can read back what it wrote.
                flags |= O_RDWR | O_CREAT | O_TRUNC;
                break;
            case OpenMode::ReadWrite:
                flags |= O_RDWR;
                break;
            case OpenMode::ReadOnly:
                flags |= O_RDONLY;
                break;
            default:
                osError = EINVAL;
                return nullptr;
        }
        int fd;
        do {
            // The process's umask takes its bits away from these permissions.
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            osError = errno;
            return nullptr;
        }
        osError = 0;
        return std::make_unique<PosixFile>(fd);
    }
};

}  // namespace

FileOpener& systemFileOpener() {
    static SystemFileOpener opener;
    return opener;
}

// Works directly on the caller's vector, which must outlive this object. truncate does what
// OpenMode::Create does to a real file.
MemoryFile::MemoryFile(std::vector<uint8_t>& bytes, bool truncate) : bytes_(bytes) {
    if (truncate) bytes_.clear();
}

IoResult MemoryFile::read(void* dst, size_t count) {
    ++readCalls;
    // A seek may have left the position beyond the end; that reads as 0 bytes, like the end of a
    // file.
    const size_t n = position_ < bytes_.size() ? std::min(count, bytes_.size() - position_) : 0;
    if (n > 0) std::memcpy(dst, bytes_.data() + position_, n);
    position_ += n;
    return {n, 0};
}

IoResult MemoryFile::write(const void* src, size_t count) {
    ++writeCalls;
    // Calls count from 1, so a failingWrite of 2 makes the second write fail without storing a
    // byte.
    if (writeCalls == failingWrite) return {0, failError};
    // writeLimit acts as the size of a full disk. With a limit of 10, position 8 and 5 bytes to
    // write, 2 are stored and the result is a short write.
    const size_t room = position_ < writeLimit ? writeLimit - position_ : 0;
    const size_t n = std::min(count, room);
    if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
    if (n > 0) std::memcpy(bytes_.data() + position_, src, n);
    position_ += n;
    return {n, 0};
}

int MemoryFile::seekRelative(int64_t offset) {
    // A seek before the start is refused and the position stays; a seek past the end is allowed.
    if (offset < 0 && static_cast<uint64_t>(-offset) > position_) return EINVAL;
    position_ = static_cast<size_t>(static_cast<int64_t>(position_) + offset);
    return 0;
}

BufferedFileStream::BufferedFileStream(const std::string& path, OpenMode mode, size_t bufferSize, FileOpener& opener) {
    // A zero buffer is refused before the file is touched, so a create never
    // empties a file it cannot write.
    if (bufferSize == 0) {
        setError(StreamStatus::OpenError, 0);
        return;
    }
    int error = 0;
    std::unique_ptr<RawFile> file = opener.open(path, mode, error);
    init(std::move(file), bufferSize, file ? 0 : error);
}

BufferedFileStream::BufferedFileStream(std::unique_ptr<RawFile> file, size_t bufferSize) {
    // With an empty buffer, writeRaw would copy nothing in each pass and never finish.
    if (bufferSize == 0) {
        setError(StreamStatus::OpenError, 0);
        return;
    }
    init(std::move(file), bufferSize, 0);
}

// After a failed open file_ stays null, which the other methods test before they use it.
void BufferedFileStream::init(std::unique_ptr<RawFile> file, size_t bufferSize, int openError) {
    if (!file) {
        setError(StreamStatus::OpenError, static_cast<uint16_t>(openError));
        return;
    }
    file_ = std::move(file);
    buffer_.resize(bufferSize);
}

// An error in this last write is lost with the object; a caller who needs to know calls close()
// first and looks at the status.
BufferedFileStream::~BufferedFileStream() { close(); }

void BufferedFileStream::recordIoError(int error) { setError(StreamStatus::AccessError, static_cast<uint16_t>(error)); }

bool BufferedFileStream::writeOut() {
    if (bufEnd_ != 0 || bufPos_ == 0) return true;
    const size_t pending = bufPos_;
    // Reset before the write, so that bytes of a failed write are dropped and not written again
    // later.
    bufPos_ = 0;
    const IoResult result = file_->write(buffer_.data(), pending);
    if (result.error != 0) {
        recordIoError(result.error);
        return false;
    }
    // Fewer bytes without an error code mean that the medium is full.
    if (result.bytes < pending) {
        setError(StreamStatus::WriteError, 0);
        return false;
    }
    return true;
}

bool BufferedFileStream::flush() {
    if (!ok() || !file_) return false;
    return writeOut();
}

bool BufferedFileStream::sync() {
    // The file's own sync covers only what has been handed to the system, so the buffer must go
    // out first.
    if (!flush()) return false;
    if (const int error = file_->sync(); error != 0) {
        recordIoError(error);
        return false;
    }
    return true;
}

void BufferedFileStream::close() {
    if (!file_) return;
    // After an earlier error the waiting bytes are dropped, but the file is closed all the same. A
    // second close() does nothing.
    if (ok()) writeOut();
    if (const int error = file_->close(); error != 0) recordIoError(error);
    file_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    bufEnd_ = bufPos_ = 0;
}

// Fills dst completely or, on failure, with zeros, including any part already copied, so the
// caller does not work with leftover memory.
void BufferedFileStream::readRaw(void* dst, size_t count) {
    auto fail = [&](StreamStatus status, uint16_t detail) {
        setError(status, detail);
        std::memset(dst, 0, count);
    };
    if (!file_) return fail(StreamStatus::AccessError, EBADF);
    // Waiting bytes go out first, so that reading starts right behind them.
    if (!writeOut()) return fail(status(), statusDetail());
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < count) {
        // Refills only once the buffer is used up. With a buffer of 8, a request for 10 bytes from
        // a longer file takes 8, refills, takes 2 and leaves 6 as read-ahead.
        if (bufPos_ >= bufEnd_) {
            const IoResult result = file_->read(buffer_.data(), buffer_.size());
            bufPos_ = 0;
            bufEnd_ = result.error == 0 ? result.bytes : 0;
            if (result.error != 0) return fail(StreamStatus::AccessError, static_cast<uint16_t>(result.error));
            // The file ended before count bytes were there.
            if (result.bytes == 0) return fail(StreamStatus::ReadError, 0);
        }
        const size_t n = std::min(count - done, bufEnd_ - bufPos_);
        std::memcpy(out + done, buffer_.data() + bufPos_, n);
        bufPos_ += n;
        done += n;
    }
}

void BufferedFileStream::writeRaw(const void* src, size_t count) {
    if (!file_) {
        recordIoError(EBADF);
        return;
    }
    if (bufEnd_ != 0) {
        // Give back read-ahead that was not consumed, so the write lands
        // where the reader stands.
        const size_t unread = bufEnd_ - bufPos_;
        bufEnd_ = bufPos_ = 0;
        if (unread > 0) {
            // The file stands behind the read-ahead. With 8 bytes read and 2 consumed, it goes
            // back by 6.
            if (const int error = file_->seekRelative(-static_cast<int64_t>(unread)); error != 0) {
                recordIoError(error);
                return;
            }
        }
    }
    const auto* in = static_cast<const uint8_t*>(src);
    size_t done = 0;
    while (done < count) {
        const size_t n = std::min(count - done, buffer_.size() - bufPos_);
        std::memcpy(buffer_.data() + bufPos_, in + done, n);
        bufPos_ += n;
        done += n;
        // A full buffer is written at once, so the next pass has room again. With a buffer of 8,
        // 20 bytes cause two writes, and 4 bytes wait for flush() or close().
        if (bufPos_ == buffer_.size() && !writeOut()) return;
    }
}

}  // namespace karvo
