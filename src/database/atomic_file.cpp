/*
 * Replaces a data file so that a reader finds either the old content or the new, never a
 * half-written mix. The new content goes into a temporary file, which is synced, closed and
 * renamed over the old one before the folder is synced. The steps run through a FileSystem, whose
 * calls hand back errno values, so a failure can be turned into a message at the step where it
 * arose.
 */
#include "database/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/ui_text.h"

namespace karvo {

std::unique_ptr<RawFile> FileSystem::open(const std::string& path, OpenMode mode, int& osError) {
    return systemFileOpener().open(path, mode, osError);
}

int FileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

int FileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) != 0 ? errno : 0; }

int FileSystem::syncDirectory(const std::string& folder) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    // The code is saved before close(), which may overwrite errno.
    int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename stands all the same.
    return (error == EINVAL || error == ENOTSUP) ? 0 : error;
}

int FileSystem::fileSize(const std::string& path, int64_t& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    // stat() follows links, so a link to a regular file gives that file's size. Folders and
    // special files such as pipes are refused, and bytes is left untouched on failure.
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    bytes = st.st_size;
    return 0;
}

int FileSystem::checkWritable(const std::string& path) {
    // Existence is asked first, to tell a missing file, which counts as writable, from one that
    // refuses writing.
    if (::access(path.c_str(), F_OK) != 0) return errno == ENOENT ? 0 : errno;
    return ::access(path.c_str(), W_OK) != 0 ? errno : 0;
}

int FileSystem::exists(const std::string& path) {
    struct stat st {};
    // lstat() looks at the link itself, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) != 0 ? errno : 0;
}

FileSystem& systemFileSystem() {
    static FileSystem fs;
    return fs;
}

std::string osErrorText(int error) { return std::strerror(error); }

namespace {

std::string streamFailure(const ObjectStream& stream) {
    if (stream.status() == StreamStatus::AccessError || stream.status() == StreamStatus::OpenError)
        return osErrorText(stream.statusDetail());
    // A write the medium took only in part: it is full.
    if (stream.status() == StreamStatus::WriteError) return osErrorText(ENOSPC);
    return streamStatusName(stream.status());
}

}  // namespace

bool replaceFileWhole(FileSystem& fs, const std::string& givenPath, size_t bufferSize,
                      const std::function<void(ObjectStream&)>& content, std::string* error) {
    // Fills in error only if the caller passed one, and returns false so that a failing step can
    // return its result directly.
    auto fail = [&](std::string why) {
        if (error) *error = fillText(KARVO_TEXT("karvo", "%1: %2"), {givenPath, why});
        return false;
    };
    // A file the user linked elsewhere is replaced where it lives; the link stays.
    std::string path = givenPath;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        // The weak form also resolves a link whose target does not exist yet.
        auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) path = target.string();
    }
    // Being in the same folder keeps both names on one file system, which rename() needs to swap
    // them in one step.
    const std::string temp = path + ".tmp";
    {
        BufferedFileStream stream(temp, OpenMode::Create, bufferSize, fs);
        if (!stream.ok())
            return fail(fillText(KARVO_TEXT("karvo", "cannot create %1: %2"), {temp, streamFailure(stream)}));
        content(stream);
        // Without the sync, a power loss after the rename could leave the new name on content that
        // never reached the medium.
        stream.sync();
        stream.close();
        // Checked only after close(), because closing can still report a failed write. content
        // returns nothing, so the stream's status is the only sign of its errors.
        if (!stream.ok()) {
            std::string why = streamFailure(stream);
            fs.remove(temp);
            return fail(fillText(KARVO_TEXT("karvo", "not written, the old file is kept: %1"), {why}));
        }
    }
    if (int e = fs.rename(temp, path); e != 0) {
        fs.remove(temp);
        return fail(fillText(KARVO_TEXT("karvo", "not replaced, the old file is kept: %1"), {osErrorText(e)}));
    }
    // A bare file name has an empty parent path; the current folder stands in for it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (int e = fs.syncDirectory(folder.empty() ? "." : folder); e != 0)
        return fail(fillText(KARVO_TEXT("karvo", "written, but its folder could not be synced: %1"), {osErrorText(e)}));
    return true;
}

}  // namespace karvo
