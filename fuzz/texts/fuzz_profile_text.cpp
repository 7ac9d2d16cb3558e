#include <unistd.h>

#include <filesystem>
#include <string>

#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One file per process, so parallel fuzzing jobs do not share it.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("karvo-fuzz-profile-" + std::to_string(::getpid()) + ".ini"))
            .string();
    return karvo::fuzz::profileTextInput(path, data, size);
}
