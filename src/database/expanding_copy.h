#pragma once
#include <string>

namespace karvo {

enum class CopyResult {
    Ok,
    SourceUnreadable,  // the source is missing, not a regular file, or damaged compressed data
    WriteFailed,       // no room or no right to write the destination; nothing is left behind
};

// Copies `from` to `to`, expanding it when it is a file compressed in the old
// Windows SZDD format and copying it byte for byte otherwise. Replaces `to`
// as a whole: after a failure `to` is as it was. Only a regular file is read
// (a named pipe never blocks the caller), and compressed data that fails to
// expand or yields fewer bytes than its header states is refused. On failure
// `error`, when given, names the file and says why.
CopyResult expandingCopy(const std::string& from, const std::string& to, std::string* error = nullptr);

} // namespace karvo
