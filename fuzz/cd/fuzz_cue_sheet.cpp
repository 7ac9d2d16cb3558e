#include <unistd.h>

#include <filesystem>
#include <string>

#include "cd/cue_image.h"
#include "entry_points.h"

namespace {

// One image per process, so parallel fuzzing jobs do not share it; removed
// when the fuzzer ends.
struct ScratchImage {
    std::string cue =
        (std::filesystem::temp_directory_path() / ("karvo-fuzz-" + std::to_string(::getpid()) + ".cue")).string();
    ~ScratchImage() {
        std::error_code ec;
        std::filesystem::remove(cue, ec);
        std::filesystem::remove(karvo::CueDataPath(cue), ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchImage image;
    return karvo::fuzz::cueSheetInput(image.cue, data, size);
}
