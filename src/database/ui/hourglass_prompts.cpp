#include "database/ui/hourglass_prompts.h"

#include <QApplication>
#include <QCursor>

namespace karvo {

HourglassPrompts::HourglassPrompts(Prompts& inner) : inner_(inner) { busy(true); }

HourglassPrompts::~HourglassPrompts() { busy(false); }

void HourglassPrompts::busy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

MessageResult HourglassPrompts::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
    busy(false);
    MessageResult result = inner_.messageBox(text, caption, icon, buttons);
    busy(true);
    return result;
}

MessageResult HourglassPrompts::namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                                MessageButtons buttons) {
    busy(false);
    MessageResult result = inner_.namedMessageBox(text, name, icon, buttons);
    busy(true);
    return result;
}

std::optional<std::string> HourglassPrompts::inputText(std::string_view caption, std::string_view prompt,
                                                       std::string_view initial) {
    busy(false);
    auto result = inner_.inputText(caption, prompt, initial);
    busy(true);
    return result;
}

std::optional<std::string> HourglassPrompts::openFile(std::string_view caption, std::string_view filter) {
    busy(false);
    auto result = inner_.openFile(caption, filter);
    busy(true);
    return result;
}

}  // namespace karvo
