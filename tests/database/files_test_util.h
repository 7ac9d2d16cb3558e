#pragma once
// Helpers for tests of the data files: a fresh folder per test, whole-file
// reads and writes, and a file system that fails on a chosen call.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "database/atomic_file.h"

namespace karvo::test {

namespace fs = std::filesystem;

// A new empty folder under KARVO_TEST_TMP named after the test.
inline fs::path freshDir(const std::string& name) {
    const char* root = std::getenv("KARVO_TEST_TMP");
    fs::path dir = fs::path(root ? root : "/tmp") / "database_files" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path fixtureDir() {
    const char* src = std::getenv("KARVO_SOURCE_DIR");
    return fs::path(src ? src : ".") / "tests/database/fixtures/data";
}

inline std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An open file whose write, sync and close fail with EIO whenever
// `fails(call)` says so for "write", "sync" or "close".
class FaultyFile : public RawFile {
public:
    FaultyFile(std::unique_ptr<RawFile> inner, std::function<bool(const char* call)> fails)
        : inner_(std::move(inner)), fails_(std::move(fails)) {}
    IoResult read(void* dst, size_t count) override { return inner_->read(dst, count); }
    IoResult write(const void* src, size_t count) override {
        return fails_("write") ? IoResult{0, 5} : inner_->write(src, count);
    }
    int seekRelative(int64_t offset) override { return inner_->seekRelative(offset); }
    int sync() override { return fails_("sync") ? 5 : inner_->sync(); }
    int close() override {
        const int e = inner_->close();
        return fails_("close") ? 5 : e;
    }

private:
    std::unique_ptr<RawFile> inner_;
    std::function<bool(const char*)> fails_;
};

// Real files, except that the `failAt`-th call (1-based) of open, write,
// sync, close, rename or folder sync fails with EIO. `calls` counts them;
// `failedCall` names the call that failed and its file.
class FailingFileSystem : public FileSystem {
public:
    int failAt = 0;
    int calls = 0;
    std::string failedCall;

    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
        openPath_ = path;
        if (step("open")) {
            osError = 5;
            return nullptr;
        }
        auto file = FileSystem::open(path, mode, osError);
        if (!file) return nullptr;
        return std::make_unique<FaultyFile>(std::move(file), [this](const char* call) { return step(call); });
    }
    int rename(const std::string& from, const std::string& to) override {
        openPath_ = from;
        return step("rename") ? 5 : FileSystem::rename(from, to);
    }
    int syncDirectory(const std::string& folder) override {
        openPath_ = folder;
        return step("sync folder") ? 5 : FileSystem::syncDirectory(folder);
    }

private:
    std::string openPath_;  // the file the next call is about

    bool step(const std::string& what) {
        if (++calls != failAt) return false;
        failedCall = what + " " + openPath_;
        return true;
    }

};

// Real files, except that one kind of call fails with EIO for one file:
// `call` is "open", "write", "sync", "close", "rename" or "sync folder"
// (the folder sync that follows the file's rename), and `file` the name the
// file is saved under (its temporary file counts as it). `failures` counts
// the calls that failed.
class FaultOnFile : public FileSystem {
public:
    FaultOnFile(std::string fileName, std::string callName) : file(std::move(fileName)), call(std::move(callName)) {}
    std::string file, call;
    int failures = 0;

    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
        if (mode != OpenMode::Create) return FileSystem::open(path, mode, osError);
        const bool ours = isOurs(path);
        if (ours && hits("open")) {
            osError = 5;
            return nullptr;
        }
        auto inner = FileSystem::open(path, mode, osError);
        if (!inner || !ours) return inner;
        return std::make_unique<FaultyFile>(std::move(inner), [this](const char* call) { return hits(call); });
    }
    int rename(const std::string& from, const std::string& to) override {
        renamedOurs_ = isOurs(from);
        return renamedOurs_ && hits("rename") ? 5 : FileSystem::rename(from, to);
    }
    int syncDirectory(const std::string& folder) override {
        const bool ours = renamedOurs_;
        renamedOurs_ = false;
        return ours && hits("sync folder") ? 5 : FileSystem::syncDirectory(folder);
    }

private:
    bool renamedOurs_ = false;

    bool isOurs(const std::string& path) const { return fs::path(path).filename().string() == file + ".tmp"; }
    bool hits(const std::string& what) {
        if (what != call) return false;
        ++failures;
        return true;
    }
};

}  // namespace karvo::test
