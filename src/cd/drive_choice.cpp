/*
 * Turns a request into an open drive, or into null and one line of error text. A name from either
 * source goes through openNamedDrive and ends the search whether it opens or not. Without a name
 * the machine's devices are tried in turn, and the empty image tray is the last resort. Low-level
 * calls give only a short reason, which is wrapped here with the drive's name.
 */
#include "cd/drive_choice.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "cd/drive.h"
#include "cd/image_drive.h"
#include "cd/physical_drive.h"
#include "platform/profile.h"
#include "platform/ui_text.h"

namespace karvo {

std::unique_ptr<Drive> openNamedDrive(const std::string& path, Clock& clock, std::string* error) {
    std::string reason;
    std::unique_ptr<Drive> drive;
    struct stat info {};
    if (path.empty()) {
        // An option written as --drive= arrives here as an empty path and is refused, not treated
        // as no choice.
        reason = KARVO_TEXT("karvo", "no drive named");
    } else if (::stat(path.c_str(), &info) == 0 && (S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode))) {
        drive = PhysicalDrive::openDevice(path, &reason, clock);
    } else {
        auto image = std::make_unique<ImageDrive>(clock);
        // Ownership moves only after a successful load, so a failed one leaves `drive` null and
        // its reason for the message below.
        if (image->load(path, &reason)) drive = std::move(image);
    }
    if (!drive && error) *error = fillText(KARVO_TEXT("karvo", "cannot use drive \"%1\": %2"), {path, reason});
    return drive;
}

std::unique_ptr<Drive> chooseDrive(const DriveRequest& request, Clock& clock, std::string* error) {
    if (request.drivePath) return openNamedDrive(*request.drivePath, clock, error);
    if (!request.winIniPath.empty()) {
        const std::string named = ProfileFile(request.winIniPath).getString("CD Audio", "Drive");
        if (!named.empty()) {
            auto drive = openNamedDrive(named, clock, error);
            // *error already holds the full line about the drive, so it goes in whole as %1.
            if (!drive && error) *error = fillText(KARVO_TEXT("karvo", "%1 (from %2)"), {*error, request.winIniPath});
            return drive;
        }
    }
    if (request.findDevices) {
        // A drive that exists but cannot be opened is named: the empty
        // virtual tray in its place would only say "No CD".
        std::string firstProblem;
        for (const std::string& device : PhysicalDrive::listDevices()) {
            std::string reason;
            // The first device that opens wins, and problems met before it go unreported.
            if (auto drive = PhysicalDrive::openDevice(device, &reason, clock)) return drive;
            if (firstProblem.empty())
                firstProblem = fillText(KARVO_TEXT("karvo", "cannot use drive \"%1\": %2"), {device, reason});
        }
        if (!firstProblem.empty()) {
            if (error) *error = firstProblem;
            return nullptr;
        }
    }
    return std::make_unique<ImageDrive>(clock);
}

std::optional<std::string> takeDriveOption(int& argc, char** argv, bool* missingValue) {
    constexpr std::string_view kOption = "--drive";
    std::optional<std::string> value;
    if (missingValue) *missingValue = false;
    // Kept arguments slide down over the taken ones: "prog --drive disc.img -v" ends as "prog -v"
    // with argc 2. If the option is repeated, the last value counts.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kOption) {
            if (i + 1 < argc) {
                value = argv[++i];
            } else if (missingValue) {
                *missingValue = true;
            }
        } else if (arg.size() > kOption.size() && arg.substr(0, kOption.size() + 1) == "--drive=") {
            value = std::string(arg.substr(kOption.size() + 1));
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
    return value;
}

}  // namespace karvo
