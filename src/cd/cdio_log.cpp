/*
 * A thread-local string carries libcdio's latest warning or error from the log callback to the
 * caller on the same thread; taking it by swap empties the slot.
 */
#include "cd/cdio_log.h"

#include <cdio/logging.h>

#include <mutex>

namespace karvo {
namespace {

thread_local std::string lastMessage;

void keepMessage(cdio_log_level_t level, const char message[]) {
    if (level >= CDIO_LOG_WARN && message) lastMessage = message;
}

}  // namespace

void installCdioLogHandler() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(keepMessage); });
}

std::string takeCdioMessage() {
    std::string message;
    message.swap(lastMessage);
    return message;
}

}  // namespace karvo
