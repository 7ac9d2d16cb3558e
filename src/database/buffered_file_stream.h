#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/object_stream.h"

namespace karvo {

// How a file is opened; the values are those the data files were always
// opened with.
enum class OpenMode : uint16_t {
    Create = 0x3C00,     // create, or empty an existing file; read and write
    ReadWrite = 0x3D02,  // an existing file for reading and writing; fails when missing
    ReadOnly = 0x3D00,   // an existing file for reading only (tools that must not need write access)
};

// Buffer sizes in bytes.
constexpr size_t kDatabaseBufferSize = 2048;  // KARVO.CDI, KARVO.TRI
constexpr size_t kSongBufferSize = 1024;      // song files

// Outcome of one system call: bytes moved and the system's error code
// (errno), 0 when none.
struct IoResult {
    size_t bytes = 0;
    int error = 0;
};

// An open file under a BufferedFileStream: the seam where tests put memory
// and faults. Owned by the stream; used from one thread.
class RawFile {
public:
    virtual ~RawFile() = default;
    // Up to `count` bytes; 0 bytes and no error at the end of the file.
    virtual IoResult read(void* dst, size_t count) = 0;
    // Fewer bytes than `count` without an error means the medium is full.
    virtual IoResult write(const void* src, size_t count) = 0;
    // Moves the file position by `offset` bytes; returns errno or 0.
    virtual int seekRelative(int64_t offset) = 0;
    // Forces written data to the medium; returns errno or 0.
    virtual int sync() = 0;
    // Returns errno or 0. Called once.
    virtual int close() = 0;
};

// Opens files by path. The default opens real files; tests and the file
// layer's fault tests give their own.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Null and `osError` set (errno) when the file cannot be opened.
    virtual std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) = 0;
};

// Real files through POSIX calls; new files get mode 0666 less the umask.
FileOpener& systemFileOpener();

// A file held in a byte vector owned by the caller, which must outlive it.
// Optional faults: writes stop after `writeLimit` bytes in total (as on a
// full disk), or the `failingWrite`-th write call (1-based) fails with
// `failError`; sync and close can be made to fail too.
class MemoryFile : public RawFile {
public:
    explicit MemoryFile(std::vector<uint8_t>& bytes, bool truncate = false);

    size_t writeLimit = SIZE_MAX;
    int failingWrite = 0;
    int failError = 5;  // EIO
    int syncError = 0;
    int closeError = 0;
    int writeCalls = 0;  // write calls so far
    int readCalls = 0;   // read calls so far

    IoResult read(void* dst, size_t count) override;
    IoResult write(const void* src, size_t count) override;
    int seekRelative(int64_t offset) override;
    int sync() override { return syncError; }
    int close() override { return closeError; }

private:
    std::vector<uint8_t>& bytes_;
    size_t position_ = 0;
};

// An ObjectStream over a file through a buffer: one system read per refill,
// one system write per full buffer. Read-ahead that a write overtakes is
// given back by seeking the file back.
class BufferedFileStream : public ObjectStream {
public:
    // Opens `path`; status() is OpenError when the file cannot be opened or
    // `bufferSize` is 0. Paths are passed unchanged.
    BufferedFileStream(const std::string& path, OpenMode mode, size_t bufferSize,
                       FileOpener& opener = systemFileOpener());
    // Over an already open file (null gives OpenError with detail 0).
    BufferedFileStream(std::unique_ptr<RawFile> file, size_t bufferSize);
    // Closes if still open.
    ~BufferedFileStream() override;
    BufferedFileStream(const BufferedFileStream&) = delete;
    BufferedFileStream& operator=(const BufferedFileStream&) = delete;

    // Writes pending data to the file; false when the stream is in error.
    bool flush();
    // flush(), then forces the data to the medium; an error is recorded.
    bool sync();
    // Writes pending data unless in error, closes the file, releases the
    // buffer. Errors are recorded in status(); later calls do nothing.
    void close();

protected:
    void readRaw(void* dst, size_t count) override;
    void writeRaw(const void* src, size_t count) override;

private:
    void init(std::unique_ptr<RawFile> file, size_t bufferSize, int openError);
    bool writeOut();
    void recordIoError(int error);

    std::unique_ptr<RawFile> file_;
    std::vector<uint8_t> buffer_;
    // Read-ahead: bufEnd_ > 0 valid bytes, bufPos_ of them consumed.
    // Pending write: bufEnd_ == 0, bufPos_ bytes not yet written.
    size_t bufEnd_ = 0;
    size_t bufPos_ = 0;
};

}  // namespace karvo
