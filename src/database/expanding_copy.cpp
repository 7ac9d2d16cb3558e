/*
 * Reads the source whole into a string, lets libmspack try it as SZDD data, and writes either the
 * expansion or the unchanged bytes to the destination. The library does its file work through a
 * table of callbacks that act on strings in memory, so damaged data is noticed before the
 * destination is touched. expand sorts the result into four outcomes, and expandingCopy turns each
 * one into bytes to write or into a failure with a message.
 */
#include "database/expanding_copy.h"

#include <mspack.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// Song files are far smaller; a source or an expansion beyond this is refused.
constexpr size_t kMaxCopyBytes = 64u << 20;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// libmspack reads and writes through these instead of files: the source was
// read whole after checking that it is a regular file, and the expansion is
// kept in memory until it is known to be complete.
struct MemoryFile {
    // Borrowed, not owned: the string must outlive the library calls made with this object.
    std::string* bytes;
    // Moved by reads and seeks, never past the size of the string; the subtraction in memRead
    // relies on that.
    size_t pos = 0;
};

mspack_file* memOpen(mspack_system*, const char* name, int) {
    // The "name" is the MemoryFile itself.
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}
void memClose(mspack_file*) {}
MemoryFile& mem(mspack_file* f) { return *reinterpret_cast<MemoryFile*>(f); }
// Gives fewer bytes than asked near the end and 0 at the end. With 10 bytes held and pos at 8, a
// request for 6 copies 2.
int memRead(mspack_file* f, void* buffer, int bytes) {
    MemoryFile& m = mem(f);
    const size_t n = std::min(static_cast<size_t>(std::max(bytes, 0)), m.bytes->size() - m.pos);
    std::memcpy(buffer, m.bytes->data() + m.pos, n);
    m.pos += n;
    return static_cast<int>(n);
}
// Appends without looking at pos, so the output has to arrive in order. The limit keeps a small
// source from filling memory with its expansion.
int memWrite(mspack_file* f, void* buffer, int bytes) {
    MemoryFile& m = mem(f);
    if (bytes < 0 || m.bytes->size() + static_cast<size_t>(bytes) > kMaxCopyBytes) return -1;
    m.bytes->append(static_cast<const char*>(buffer), static_cast<size_t>(bytes));
    return bytes;
}
// A target outside the string returns -1 and leaves pos where it was; the end itself is a valid
// target.
int memSeek(mspack_file* f, off_t offset, int mode) {
    MemoryFile& m = mem(f);
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(m.pos)
                                                     : static_cast<off_t>(m.bytes->size());
    const off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(m.bytes->size())) return -1;
    m.pos = static_cast<size_t>(to);
    return 0;
}
off_t memTell(mspack_file* f) { return static_cast<off_t>(mem(f).pos); }
void memMessage(mspack_file*, const char*, ...) {}
void* memAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void memFree(void* p) { std::free(p); }
// The library passes the source first, while memmove wants the destination first.
void memCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

mspack_system memorySystem{memOpen, memClose, memRead, memWrite, memSeek, memTell,
                           memMessage, memAlloc, memFree, memCopy, nullptr};

enum class Expand { NotCompressed, Expanded, Damaged, NoMemory };

// Expands SZDD data into `out`; `why` says what is wrong with damaged data.
Expand expand(std::string& source, std::string& out, std::string& why) {
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&memorySystem);
    if (!szdd) return Expand::NoMemory;
    MemoryFile in{&source};
    MemoryFile result{&out};
    Expand outcome = Expand::Expanded;
    msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(&in));
    if (!header) {
        // Data that cannot be opened as SZDD, whether for a wrong signature or for being too short
        // for a header, counts as an ordinary file and not as an error.
        outcome = szdd->last_error(szdd) == MSPACK_ERR_NOMEMORY ? Expand::NoMemory : Expand::NotCompressed;
    } else {
        const int err = szdd->extract(szdd, header, reinterpret_cast<const char*>(&result));
        if (err == MSPACK_ERR_NOMEMORY) {
            outcome = Expand::NoMemory;
        } else if (err != MSPACK_ERR_OK) {
            outcome = Expand::Damaged;
            why = fillText(KARVO_TEXT("karvo", "the compressed data is damaged (error %1 while expanding)"),
                           {std::to_string(err)});
        } else if (static_cast<off_t>(out.size()) != header->length) {
            // The expander stops quietly at the end of the data: a file cut short
            // shows only by its size.
            outcome = Expand::Damaged;
            why = fillText(KARVO_TEXT("karvo", "the compressed data is cut short (%1 of %2 bytes)"),
                           {std::to_string(out.size()), std::to_string(header->length)});
        }
        // The header belongs to the decompressor, so it is closed before the decompressor is
        // destroyed.
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    return outcome;
}

}  // namespace

CopyResult expandingCopy(const std::string& from, const std::string& to, std::string* error) {
    auto fail = [&](CopyResult result, const std::string& path, const std::string& why) {
        if (error) *error = fileName(path) + ": " + why;
        return result;
    };
    RegularFile source(from);
    std::optional<std::string> bytes = source.readAll(kMaxCopyBytes);
    if (!bytes) return fail(CopyResult::SourceUnreadable, from, source.error());
    std::string expanded;
    std::string why;
    switch (expand(*bytes, expanded, why)) {
        case Expand::NotCompressed:
            // expand only read these bytes, so they are still complete and can be moved instead of
            // copied.
            expanded = std::move(*bytes);
            break;
        case Expand::Expanded:
            break;
        case Expand::Damaged:
            return fail(CopyResult::SourceUnreadable, from, why);
        case Expand::NoMemory:
            // Lack of memory says nothing against the source, so it is reported as a failure to
            // write the destination.
            return fail(CopyResult::WriteFailed, to, std::strerror(ENOMEM));
    }
    if (!writeFileWhole(to, expanded, &why)) return fail(CopyResult::WriteFailed, to, why);
    return CopyResult::Ok;
}

} // namespace karvo
