#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace karvo {

enum class MessageIcon {
    None,
    Exclamation,  // user errors ("Error" boxes)
    Information,  // completion notices ("Done" boxes)
    Question,
    Stop,
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MessageResult { Ok, Cancel, Yes, No };

// How the model asks and tells the user. The program shows Qt dialogs; tests
// script the answers and record what was asked. GUI thread only. Every call
// is modal: the caller waits for the answer.
class Prompts {
public:
    virtual ~Prompts() = default;
    // The exclamation sound.
    virtual void beep() = 0;
    virtual MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // A message box whose caption is a name the user gave (a track's): shown
    // as it is, whatever text of the program it reads like. Prompts that show
    // texts untranslated ask as messageBox does.
    virtual MessageResult namedMessageBox(std::string_view text, std::string_view name, MessageIcon icon,
                                          MessageButtons buttons = MessageButtons::Ok) {
        return messageBox(text, name, icon, buttons);
    }
    // A one-line text input dialog; nullopt when cancelled.
    virtual std::optional<std::string> inputText(std::string_view caption, std::string_view prompt,
                                                 std::string_view initial) = 0;
    // A file chooser; nullopt when cancelled. `filter` as "Programs (*)" etc.
    virtual std::optional<std::string> openFile(std::string_view caption, std::string_view filter) = 0;
};

} // namespace karvo
