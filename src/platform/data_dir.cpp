/*
 * Chooses, creates and locks the data folder. takeDataDirOption takes the option off the command
 * line, resolveDataDir picks the path from an explicit value or the environment, and ensureDataDir
 * creates it. DataDirHold opens the folder but does not create it, so it has to exist by then.
 */
#include "platform/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace karvo {

EnvLookup processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string resolveDataDir(std::optional<std::string_view> explicitDir, const EnvLookup& env) {
    if (explicitDir && !explicitDir->empty()) return std::string(*explicitDir);
    auto var = [&](const char* name) -> std::optional<std::string> {
        // An empty `env` function counts as no variables, and an empty variable as unset.
        const char* value = env ? env(name) : nullptr;
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
    if (auto home = var("KARVO_HOME")) return *home;
    if (auto xdg = var("XDG_DATA_HOME")) return (std::filesystem::path(*xdg) / "karvo").string();
    if (auto home = var("HOME")) return (std::filesystem::path(*home) / ".local/share/karvo").string();
    // With nothing to go by the path is empty, which ensureDataDir turns into an error message.
    return {};
}

std::optional<std::string> takeDataDirOption(int& argc, char** argv, bool* missingValue) {
    static constexpr std::string_view kOption = "--data-dir";
    std::optional<std::string> dir;
    if (missingValue) *missingValue = false;
    // Kept arguments move down to `out`: "prog --data-dir x file" ends as "prog file" with argc 2.
    // If the option is repeated, the last value wins.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == kOption) {
            if (i + 1 < argc) {
                dir = argv[++i];
            } else if (missingValue) {
                *missingValue = true;
            }
            continue;
        }
        if (arg.size() > kOption.size() && arg.starts_with(kOption) && arg[kOption.size()] == '=') {
            dir = std::string(arg.substr(kOption.size() + 1));
            continue;
        }
        argv[out++] = argv[i];
    }
    // Keeps argv[argc] null for the shortened list.
    if (out < argc) argv[out] = nullptr;
    argc = out;
    return dir;
}

bool ensureDataDir(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        if (error) *error = "no data directory: set --data-dir, KARVO_HOME or HOME";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // The error_code form: the other throws where the path cannot be looked at (a loop of links, no access).
    std::error_code statusError;
    if (fs::is_directory(path, statusError)) return true;
    if (!ec) ec = statusError;
    if (error) *error = path + ": " + (ec ? ec.message() : std::string("not a directory"));
    return false;
}

DataDirHold::DataDirHold(const std::string& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // a folder that cannot be opened is not held by anyone either
    // Does not wait for the lock. flock belongs to the open file, so a second hold on the same
    // folder is refused within one process too.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno. Only EWOULDBLOCK means another holder; other
        // errors just leave the folder unlocked.
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

DataDirHold::~DataDirHold() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace karvo
