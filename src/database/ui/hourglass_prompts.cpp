/*
 * Passes questions on to another Prompts and switches the cursor around each one. busy_ records
 * whether this object has put a cursor on Qt's stack of override cursors, so each one it sets is
 * restored exactly once.
 */
#include "database/ui/hourglass_prompts.h"

#include <QApplication>
#include <QCursor>

namespace karvo {

// Only a reference is kept, so the wrapped object must outlive this one.
HourglassPrompts::HourglassPrompts(Prompts& inner) : inner_(inner) { busy(true); }

HourglassPrompts::~HourglassPrompts() { busy(false); }

void HourglassPrompts::busy(bool on) {
    // Repeating a state must do nothing: a second set would leave the hourglass behind, and a
    // second restore could take away a cursor set elsewhere.
    if (on == busy_) return;
    busy_ = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

template <class Ask>
auto HourglassPrompts::withPointer(Ask ask) {
    // Should the question throw, busy_ stays false and the destructor does not restore a second
    // time.
    busy(false);
    auto result = ask();
    busy(true);
    return result;
}

MessageResult HourglassPrompts::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
    return withPointer([&] { return inner_.messageBox(text, caption, icon, buttons); });
}

MessageResult HourglassPrompts::namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                                MessageButtons buttons) {
    return withPointer([&] { return inner_.namedMessageBox(text, name, icon, buttons); });
}

std::optional<std::string> HourglassPrompts::inputText(std::string_view caption, std::string_view prompt,
                                                       std::string_view initial) {
    return withPointer([&] { return inner_.inputText(caption, prompt, initial); });
}

std::optional<std::string> HourglassPrompts::openFile(std::string_view caption, std::string_view filter) {
    return withPointer([&] { return inner_.openFile(caption, filter); });
}

}  // namespace karvo
