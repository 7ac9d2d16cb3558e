/*
 * Turns the program's prompt calls into Qt dialogs and their outcomes back into the program's own
 * results. Both message box calls end in show() and differ only in how the caption is turned into
 * screen text; the file-local helpers map icons, button sets and the pressed button for it. Each
 * dialog lives on the stack, runs through execModal() and is read only after that returns. A
 * cancelled input or file dialog gives nullopt, which stays distinct from an accepted empty text.
 */
#include "platform/ui/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Escape and the close box press the set's way out: Cancel where there is
// one, No for Yes/No, Ok for a lone Ok.
QMessageBox::StandardButton escapeButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::No;
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        // OkCancel and YesNoCancel both hold a Cancel button and share this case; a new set
        // without one needs its own.
        default:
            return QMessageBox::Cancel;
    }
}

MessageResult resultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        // Ok lands here, as would a button without a case above.
        default:
            return MessageResult::Ok;
    }
}

}  // namespace

void QtPrompts::beep() { QApplication::beep(); }

MessageResult QtPrompts::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                    MessageButtons buttons) {
    return show(uiText(text), uiText(caption), icon, buttons);
}

// The name goes through toQString(), not uiText(), so a name that happens to equal a program text
// is not translated.
MessageResult QtPrompts::namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                         MessageButtons buttons) {
    return show(uiText(text), toQString(name), icon, buttons);
}

MessageResult QtPrompts::show(const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons) {
    // The pointer is null once the parent widget is destroyed, and the box then opens without a
    // parent.
    QMessageBox box(iconOf(icon), caption, text, buttonsOf(buttons), parent_.data());
    box.setEscapeButton(escapeButton(buttons));
    execModal(box);
    QAbstractButton* pressed = box.clickedButton();
    // With no button recorded the answer is the same as for Escape: No for YesNo, Ok for a lone
    // Ok.
    return resultOf(pressed ? box.standardButton(pressed) : escapeButton(buttons));
}

std::optional<std::string> QtPrompts::inputText(std::string_view caption, std::string_view prompt,
                                                std::string_view initial) {
    QInputDialog dialog(parent_.data());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(uiText(caption));
    dialog.setLabelText(uiText(prompt));
    dialog.setTextValue(toQString(initial));
    dialog.setOkButtonText(uiText(KARVO_TEXT("karvo", "OK")));
    dialog.setCancelButtonText(uiText(KARVO_TEXT("karvo", "Cancel")));
    if (execModal(dialog) != QDialog::Accepted) return std::nullopt;
    return fromQString(dialog.textValue());
}

std::optional<std::string> QtPrompts::openFile(std::string_view caption, std::string_view filter) {
    QFileDialog dialog(parent_.data(), uiText(caption), QString(), uiText(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Programs are the executable files here, whatever their names.
    if (filter.substr(0, 8) == "Programs") {
        // The test above reads the untranslated filter, so it works in any display language but
        // depends on that first word. A native dialog may ignore setFilter(), hence Qt's own.
        // AllDirs keeps folders listed whatever the other flags, so the user can still walk to a
        // program.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    }
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQString(dialog.selectedFiles().first());
}

}  // namespace karvo
