/*
 * Decides whether a numbered command can run, runs it, and carries out the Drive menu's commands.
 * The need comes from the fixed command table and the action from a map filled by bind(); both
 * must allow a command before run() calls it. Failures of the drive share one beep and message
 * box.
 */
#include "player/commands.h"

#include <string>

#include "cd/drive.h"
#include "platform/prompts.h"
#include "platform/ui_text.h"

namespace karvo {

CommandTable::CommandTable(std::function<bool(CommandNeed)> needMet) : needMet_(std::move(needMet)) {}

void CommandTable::bind(int id, std::function<void()> run) { runs_[id] = std::move(run); }

bool CommandTable::available(int id) const {
    const CommandEntry* entry = findCommand(id);
    if (!entry) return false;
    auto it = runs_.find(id);
    if (it == runs_.end() || !it->second) return false;
    // Without a needMet_ function, commands that need something stay unavailable.
    return entry->need == CommandNeed::Nothing || (needMet_ && needMet_(entry->need));
}

bool CommandTable::run(int id) const {
    if (!available(id)) return false;
    // at() finds the id, since available() has just seen it bound to a non-empty function.
    runs_.at(id)();
    return true;
}

void runDriveCommand(int id, Drive& drive, Prompts& prompts) {
    std::string error;
    bool ok = true;
    switch (id) {
        case kCmdOpenDrawer:
        case kCmdEject:
            ok = drive.openTray();
            if (!ok) error = KARVO_TEXT("karvo", "The drive cannot open its drawer.");
            break;
        case kCmdCloseDrawer:
            ok = drive.closeTray();
            if (!ok) error = KARVO_TEXT("karvo", "The drive cannot close its drawer.");
            break;
        case kCmdLoadImage: {
            auto path = prompts.openFile(KARVO_TEXT("karvo", "Load Disc Image"),
                                         KARVO_TEXT("karvo", "Disc images (*.cue *.toc *.nrg);;All files (*)"));
            // A cancelled dialog is not a failure, so it ends without beep or message.
            if (!path) return;
            ok = drive.load(*path, &error);
            break;
        }
        default:
            return;
    }
    if (!ok) {
        prompts.beep();
        prompts.messageBox(error, KARVO_TEXT("karvo", "Error"), MessageIcon::Exclamation);
    }
}

}  // namespace karvo
