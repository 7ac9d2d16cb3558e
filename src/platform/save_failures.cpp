/*
 * Gathers reports of failed saves so that one attempt gives one message. A report is shown at once
 * unless an Attempt is open; then it waits in pending_ until the last open Attempt ends.
 */
#include "platform/save_failures.h"

#include <cstdio>

#include "platform/prompts.h"
#include "platform/ui_text.h"

namespace karvo {

std::string SaveFailures::text() const {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += "\n";
        out += line;
    }
    return out;
}

void SaveFailureTeller::tell(const SaveFailures& failures) {
    if (failures.ok()) return;
    if (openAttempts_ > 0) {
        pending_.add(failures);
        return;
    }
    show(failures);
}

void SaveFailureTeller::show(const SaveFailures& failures) {
    if (windowUp_) {
        prompts_.messageBox(
            std::string(KARVO_TEXT("karvo", "Your changes could not be saved:")) + "\n" + failures.text(),
            KARVO_TEXT("karvo", "Error"), MessageIcon::Exclamation);
        return;
    }
    for (const std::string& line : failures.lines) std::fprintf(stderr, "karvo: %s\n", line.c_str());
}

SaveFailureTeller::Attempt::Attempt(SaveFailureTeller& teller) : teller_(teller) { ++teller_.openAttempts_; }

SaveFailureTeller::Attempt::~Attempt() {
    // Attempts nest by count: with two open, the first to end leaves 1 and shows nothing.
    if (--teller_.openAttempts_ > 0 || teller_.pending_.ok()) return;
    SaveFailures failures = std::move(teller_.pending_);
    // Emptied before showing, because a message box waits for the user and an attempt ending
    // meanwhile would otherwise tell the same lines again.
    teller_.pending_ = {};
    teller_.show(failures);
}

}  // namespace karvo
