#pragma once
#include <memory>
#include <optional>
#include <string>

namespace karvo {

class Clock;
class Drive;

// What the user named, in the order it counts.
struct DriveRequest {
    std::optional<std::string> drivePath;  // --drive: an image file or a device such as /dev/sr0
    std::string winIniPath;                // WIN.INI, section "CD Audio", key "Drive"; empty: not read
    bool findDevices = true;               // else ask libcdio for the machine's drives
};

// The drive the program and the tools play from: --drive, else WIN.INI, else
// the first drive libcdio finds that opens, else an empty virtual tray when
// the machine has no CD drive (drives that exist but do not open make the
// result null, naming the first with its reason). A named device
// must open; a named image must load with audio tracks. When the named drive
// cannot be used the result is null and `error` holds one line naming the
// drive and the reason; the caller prints it and exits with status 1.
std::unique_ptr<Drive> chooseDrive(const DriveRequest& request, Clock& clock, std::string* error);

// Opens `path` as a device when it is one and as a disc image otherwise.
std::unique_ptr<Drive> openNamedDrive(const std::string& path, Clock& clock, std::string* error);

// Takes "--drive PATH" or "--drive=PATH" out of argv (argc and argv are
// updated, the other arguments keep their order). Sets `missingValue` when
// the option has no value.
std::optional<std::string> takeDriveOption(int& argc, char** argv, bool* missingValue = nullptr);

}  // namespace karvo
