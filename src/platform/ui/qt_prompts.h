#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/prompts.h"

namespace karvo {

// The program's prompts: Qt message boxes, a one-line input dialog and the
// file chooser, each modal under ModalGuard so that the idle work rests while
// the user answers. Dialogs are owned by `parent` when it is set (and still
// alive), else they stand alone. GUI thread only.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void beep() override;
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok) override;
    MessageResult namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) override;
    std::optional<std::string> inputText(std::string_view caption, std::string_view prompt,
                                         std::string_view initial) override;
    std::optional<std::string> openFile(std::string_view caption, std::string_view filter) override;

private:
    MessageResult show(const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons);

    QPointer<QWidget> parent_;
};

}  // namespace karvo
