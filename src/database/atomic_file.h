#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "database/buffered_file_stream.h"

namespace karvo {

// The file system calls of the data files: opening (through FileOpener) and
// the calls around a whole-file replacement. The default acts on real files;
// tests derive from it to make any call fail. GUI thread only.
class FileSystem : public FileOpener {
public:
    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override;
    // Each returns 0 or the system's error code (errno).
    virtual int rename(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path);
    // Forces the folder's entries (a rename) to the medium.
    virtual int syncDirectory(const std::string& folder);
    // The size of a regular file in bytes; ENOENT when it does not exist.
    virtual int fileSize(const std::string& path, int64_t& bytes);
    // Whether the file could be opened for writing; 0 when it does not exist.
    // A replacement never goes around a file the user made read-only.
    virtual int checkWritable(const std::string& path);
    // 0 when something of that name exists.
    virtual int exists(const std::string& path);
};

FileSystem& systemFileSystem();

// "No such file or directory" for ENOENT.
std::string osErrorText(int error);

// Replaces the file at `path` as a whole: `content` writes the new file
// through a stream with a buffer of `bufferSize` bytes into `path`.tmp in the
// same folder, which is flushed and synced to the medium and then renamed
// over `path`; the folder is synced last. After a failure at any step `path`
// holds its old content (or is still missing) and no temporary file is left,
// except when only the last folder sync failed: the new file is then in
// place. A symbolic link at `path` is kept and the file it points to is
// replaced. False, with the reason in `error`, on any failure.
bool replaceFileWhole(FileSystem& fs, const std::string& path, size_t bufferSize,
                      const std::function<void(ObjectStream&)>& content, std::string* error);

}  // namespace karvo
