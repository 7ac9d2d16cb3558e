#include <unistd.h>

#include <filesystem>
#include <string>

#include "entry_points.h"

namespace {

// One folder per process, so parallel fuzzing jobs do not share it; removed
// when the fuzzer ends.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("karvo-fuzz-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder;
    return karvo::fuzz::cueSheetInput(folder.path.string(), data, size);
}
