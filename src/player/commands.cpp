#include "player/commands.h"

namespace karvo {

CommandTable::CommandTable(std::function<bool(CommandNeed)> needMet) : needMet_(std::move(needMet)) {}

void CommandTable::bind(int id, std::function<void()> run) { runs_[id] = std::move(run); }

bool CommandTable::available(int id) const {
    const CommandSpec* spec = findCommand(id);
    if (!spec) return false;
    auto it = runs_.find(id);
    if (it == runs_.end() || !it->second) return false;
    return spec->need == CommandNeed::Nothing || (needMet_ && needMet_(spec->need));
}

bool CommandTable::run(int id) const {
    if (!available(id)) return false;
    runs_.at(id)();
    return true;
}

}  // namespace karvo
