#include "database/current_disc.h"

namespace karvo {

std::string MakeDiscKey(std::span<const int32_t> lengthsSeconds) {
    constexpr size_t kKeyLength = 16;
    std::string key;
    for (int32_t length : lengthsSeconds) {
        if (key.size() >= kKeyLength) break;
        key += std::to_string(length);
    }
    if (key.size() > kKeyLength) key.resize(kKeyLength);
    return key;
}

} // namespace karvo
