/*
 * Checks a buffered stream from opening to closing: open modes on real files, the number of system
 * calls per buffer, switching between reading and writing, and the recording of failures. Failures
 * appear in status() and statusDetail(), the latter holding the system's error number or 0 if
 * there is none. Apart from the open modes, the tests use a MemoryFile or an injected opener, so
 * calls can be counted and errors produced at will.
 */
#include "database/buffered_file_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "database/stream_test_util.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::bytesOf;
using test::hex;

// Deletes what an earlier run left under this name, then returns an empty directory.
// KARVO_TEST_TMP, if set, replaces the system's temporary directory as the root. Nothing is
// removed afterwards, so each test needs its own name.
fs::path tempDir(const char* name) {
    const char* root = std::getenv("KARVO_TEST_TMP");
    fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / "buffered_file_stream" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void putFile(const fs::path& path, const Bytes& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(BufferedFileStreamOpen, ModesOnRealFiles) {
    const fs::path dir = tempDir("modes");
    const std::string path = (dir / "KARVO.CDI").string();

    BufferedFileStream missing(path, OpenMode::ReadWrite, kDatabaseBufferSize);
    EXPECT_EQ(missing.status(), StreamStatus::OpenError);
    EXPECT_EQ(missing.statusDetail(), ENOENT);
    EXPECT_FALSE(fs::exists(path)) << "reading never creates";

    putFile(path, bytesOf({1, 2, 3}));
    {
        // Create would empty the file, so the buffer size has to be rejected before the file is
        // opened. No system call failed, hence the detail of 0.
        BufferedFileStream zeroBuffer(path, OpenMode::Create, 0);
        EXPECT_EQ(zeroBuffer.status(), StreamStatus::OpenError);
        EXPECT_EQ(zeroBuffer.statusDetail(), 0);
    }
    EXPECT_EQ(hex(fileBytes(path)), "01 02 03") << "a refused open leaves the file alone";
    {
        BufferedFileStream create(path, OpenMode::Create, kDatabaseBufferSize);
        ASSERT_TRUE(create.ok());
        create.writeText("abc");
    }  // the destructor writes the buffer out
    // The text is preceded by its length in two bytes, low byte first: 3 is 03 00.
    EXPECT_EQ(hex(fileBytes(path)), "03 00 61 62 63") << "create empties the old content";

    BufferedFileStream read(path, OpenMode::ReadWrite, kDatabaseBufferSize);
    EXPECT_EQ(read.readText(), "abc");
    EXPECT_TRUE(read.ok());

    BufferedFileStream directory(dir.string(), OpenMode::ReadWrite, kDatabaseBufferSize);
    EXPECT_EQ(directory.status(), StreamStatus::OpenError);
    // The error number for opening a directory is left open, as it may differ between systems.
    EXPECT_NE(directory.statusDetail(), 0);
}

TEST(BufferedFileStreamBuffer, OneSystemCallPerBuffer) {
    Bytes bytes;
    auto file = std::make_unique<MemoryFile>(bytes);
    // Moving the pointer into the stream leaves the object where it is, so this reference can
    // still read the counters while the stream owns it.
    MemoryFile& memory = *file;
    BufferedFileStream out(std::move(file), kDatabaseBufferSize);
    const Bytes block(5000, 0x5A);
    out.writeBytes(block.data(), block.size());
    // Two writes left 4096 bytes, so a buffer holds 2048. The remaining 5000 - 4096 = 904 bytes
    // wait for flush(), which makes the third call.
    EXPECT_EQ(memory.writeCalls, 2) << "two full buffers so far";
    EXPECT_EQ(bytes.size(), 4096u);
    out.flush();
    EXPECT_EQ(memory.writeCalls, 3);
    EXPECT_EQ(bytes, block);
    out.close();

    auto readFile = std::make_unique<MemoryFile>(bytes);
    MemoryFile& reader = *readFile;
    BufferedFileStream in(std::move(readFile), kDatabaseBufferSize);
    Bytes back(5000);
    // Fifty reads of 100 bytes need just three fills. The read at offset 2000 crosses the buffer's
    // end at 2048 and must join bytes from two fills.
    for (size_t i = 0; i < back.size(); i += 100) in.readBytes(back.data() + i, 100);
    EXPECT_EQ(reader.readCalls, 3);
    EXPECT_EQ(back, block);
    EXPECT_TRUE(in.ok());
}

TEST(BufferedFileStreamBuffer, WriteAfterReadLandsWhereTheReaderStands) {
    Bytes bytes = bytesOf({'a', 'b', 'c', 'd', 'e', 'f'});
    {
        BufferedFileStream s(std::make_unique<MemoryFile>(bytes), kDatabaseBufferSize);
        EXPECT_EQ(s.readByte(), 'a');
        EXPECT_EQ(s.readByte(), 'b');
        // The first read took more of the file into the buffer than the two bytes handed out. The
        // write must go to offset 2, where the caller stands, not to where the file was read up
        // to.
        s.writeBytes("XY", 2);
        EXPECT_EQ(s.readByte(), 'e') << "a read first writes the pending bytes out";
        EXPECT_TRUE(s.ok());
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abXYef");
}

TEST(BufferedFileStreamFaults, WriteFailuresAreRecorded) {
    struct Case {
        const char* what;
        void (*arrange)(MemoryFile&);
        StreamStatus status;
        uint16_t detail;
        size_t bytesKept;
    };
    // In the first case the first 2048 bytes are kept and the second write is refused. In the
    // second, the second write takes 3000 - 2048 = 952 bytes; a short write carries no error
    // number, so the detail is 0. A failing close or sync leaves all 5000 bytes in place but must
    // still be reported.
    const Case cases[] = {
        {"system refuses the second write", [](MemoryFile& f) { f.failingWrite = 2; }, StreamStatus::AccessError, EIO,
         kDatabaseBufferSize},
        {"disk full after 3000 bytes", [](MemoryFile& f) { f.writeLimit = 3000; }, StreamStatus::WriteError, 0, 3000},
        {"close fails", [](MemoryFile& f) { f.closeError = ENOSPC; }, StreamStatus::AccessError, ENOSPC, 5000},
        {"sync fails", [](MemoryFile& f) { f.syncError = EIO; }, StreamStatus::AccessError, EIO, 5000},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        auto file = std::make_unique<MemoryFile>(bytes);
        c.arrange(*file);
        BufferedFileStream s(std::move(file), kDatabaseBufferSize);
        const Bytes block(5000, 1);
        s.writeBytes(block.data(), block.size());
        // After a failed write, sync and close must neither write the remaining bytes nor clear
        // the recorded error.
        s.sync();
        s.close();
        EXPECT_EQ(s.status(), c.status) << c.what;
        EXPECT_EQ(s.statusDetail(), c.detail) << c.what;
        EXPECT_EQ(bytes.size(), c.bytesKept) << c.what;
    }
}

TEST(BufferedFileStreamFaults, InjectedOpenerSeesPathAndMode) {
    struct Opener : FileOpener {
        std::string path;
        OpenMode mode{};
        std::unique_ptr<RawFile> open(const std::string& p, OpenMode m, int& osError) override {
            path = p;
            mode = m;
            // The opener reports its error through this parameter, and the null result marks the
            // failure; the stream has to pass the number on as its detail.
            osError = EACCES;
            return nullptr;
        }
    } opener;
    BufferedFileStream s("/data/KARVO.TRI", OpenMode::Create, kDatabaseBufferSize, opener);
    EXPECT_EQ(opener.path, "/data/KARVO.TRI");
    EXPECT_EQ(static_cast<uint16_t>(opener.mode), 0x3C00);
    EXPECT_EQ(s.status(), StreamStatus::OpenError);
    EXPECT_EQ(s.statusDetail(), EACCES);
    s.writeByte(1);  // ignored, no file
    // The 0 returned without a file looks like a real zero byte, so a caller needs the status to
    // tell them apart.
    EXPECT_EQ(s.readByte(), 0);
}

}  // namespace
}  // namespace karvo
