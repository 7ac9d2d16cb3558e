#pragma once
#include <string>

namespace karvo {

enum class CopyResult {
    Ok,
    SourceUnreadable,  // the source is missing or cannot be opened
    WriteFailed,       // no room or no right to write the destination; nothing is left behind
};

// Copies `from` to `to`, expanding it when it is a file compressed in the old
// Windows SZDD format and copying it byte for byte otherwise. Replaces `to`.
CopyResult ExpandingCopy(const std::string& from, const std::string& to);

} // namespace karvo
