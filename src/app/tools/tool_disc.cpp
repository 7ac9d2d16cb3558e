/*
 * Gets a command-line tool from its arguments to a drive with a loaded disc. takeDiscOptions pulls
 * the drive and data folder choices out of argv; openToolDisc turns them into a request, with
 * WIN.INI looked up through winIniOf, and then polls the chosen drive until its tray state
 * settles. Failures travel back as text in the caller's error string, which should be empty on
 * entry.
 */
#include "tool_disc.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"

namespace karvo {
namespace {

// A drive just closed may take a few seconds to spin up and read its TOC.
constexpr int kSpinUpWaitMs = 10000;
constexpr int kPollMs = 50;

// Waits out a drive that is spinning up; the error text when no usable disc is in it.
std::string waitForDisc(Drive& drive) {
    // Time is counted in sleeps, not read from a clock: 10000 / 50 gives 200 sleeps, and the poll
    // after the last one gives up. Time spent inside the drive calls is not counted.
    for (int waited = 0;; waited += kPollMs) {
        const TrayState state = drive.trayState();
        switch (state) {
            case TrayState::Loaded:
                return {};
            case TrayState::Open:
                return "drive \"" + drive.name() + "\": the tray is open";
            case TrayState::Empty:
                return "drive \"" + drive.name() + "\": no disc";
            case TrayState::NotReady: {
                const std::string reason = drive.notReadyReason();
                // A stated reason ends the wait at once; only a drive that gives none is polled
                // again.
                if (!reason.empty() || waited >= kSpinUpWaitMs)
                    return "drive \"" + drive.name() + "\": " + (reason.empty() ? "not ready" : reason);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

}  // namespace

bool helpAsked(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "help") {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

DiscOptions takeDiscOptions(int& argc, char** argv, std::string* error) {
    DiscOptions options;
    bool missing = false;
    options.drivePath = takeDriveOption(argc, argv, &missing);
    if (missing) *error = "--drive needs an image file or a device";
    options.dataDir = takeDataDirOption(argc, argv, &missing);
    // Both options share the flag, so a message about --drive is kept when both lack a value.
    if (missing && error->empty()) *error = "--data-dir needs a folder";
    return options;
}

std::string winIniOf(const std::optional<std::string>& dataDir) {
    const std::string home = resolveDataDir(dataDir, processEnvironment());
    return home.empty() ? std::string() : findFileIgnoringCase(home, "WIN.INI");
}

std::unique_ptr<Drive> openToolDisc(const std::optional<std::string>& drivePath,
                                    const std::optional<std::string>& dataDir, Clock& clock, std::string* error) {
    DriveRequest request{drivePath, winIniOf(dataDir)};
    std::unique_ptr<Drive> drive = chooseDrive(request, clock, error);
    if (!drive) return nullptr;
    // Returning null here also destroys the drive just chosen.
    if (std::string problem = waitForDisc(*drive); !problem.empty()) {
        *error = std::move(problem);
        return nullptr;
    }
    return drive;
}

}  // namespace karvo
