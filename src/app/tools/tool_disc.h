#pragma once
#include <memory>
#include <optional>
#include <string>

namespace karvo {

class Clock;
class Drive;

// WIN.INI of the data folder (--data-dir, else as the program finds it);
// empty when there is none.
std::string winIniOf(const std::optional<std::string>& dataDir);

// The drive as the player chooses it (--drive, WIN.INI of the data folder,
// the first drive, the empty tray), with a readable disc in it; null with
// the reason otherwise. Waits out a drive that is spinning up.
std::unique_ptr<Drive> openToolDisc(const std::optional<std::string>& drivePath,
                                    const std::optional<std::string>& dataDir, Clock& clock, std::string* error);

}  // namespace karvo
