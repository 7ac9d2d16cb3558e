#pragma once
#include <memory>
#include <optional>
#include <string>

namespace karvo {

class Clock;
class Drive;

// "--help", "-h" or "help" anywhere prints `usage` on stdout: true then.
bool helpAsked(int argc, char** argv, const char* usage);

// "--drive D" and "--data-dir D", taken out of argv.
struct DiscOptions {
    std::optional<std::string> drivePath;
    std::optional<std::string> dataDir;
};
// Empty `error` unless an option lacks its value.
DiscOptions takeDiscOptions(int& argc, char** argv, std::string* error);

// WIN.INI of the data folder (--data-dir, else as the program finds it);
// empty when there is none.
std::string winIniOf(const std::optional<std::string>& dataDir);

// The drive as the player chooses it (--drive, WIN.INI of the data folder,
// the first drive, the empty tray), with a readable disc in it; null with
// the reason otherwise. Waits out a drive that is spinning up.
std::unique_ptr<Drive> openToolDisc(const std::optional<std::string>& drivePath,
                                    const std::optional<std::string>& dataDir, Clock& clock, std::string* error);

}  // namespace karvo
