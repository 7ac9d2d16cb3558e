#pragma once
#include <string>

namespace karvo {

// libcdio logs through one process-wide handler. Its default handler prints
// to stderr and ends the process on an error message (a directory opened as
// an image is enough), so every drive installs ours before its first libcdio
// call. Ours keeps the last warning or error per thread for the reason a
// drive reports.
void installCdioLogHandler();

// The last warning or error libcdio logged on this thread since the previous
// call; empty when none.
std::string takeCdioMessage();

}  // namespace karvo
