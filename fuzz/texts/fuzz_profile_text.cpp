#include <unistd.h>

#include <filesystem>
#include <string>

#include "entry_points.h"

namespace {

// One file per process, so parallel fuzzing jobs do not share it; removed
// when the fuzzer ends.
struct ScratchFile {
    std::string path =
        (std::filesystem::temp_directory_path() / ("karvo-fuzz-profile-" + std::to_string(::getpid()) + ".ini"))
            .string();
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file;
    return karvo::fuzz::profileTextInput(file.path, data, size);
}
