#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace karvo {

// What the bus asks of the main window. The window fills these in; an empty
// hook answers the caller with an error and does nothing. GUI thread only.
struct WindowHooks {
    // To the front: no move, no resize. The token is the desktop's leave to
    // take the focus (XDG_ACTIVATION_TOKEN of the start that asked), or empty.
    std::function<void(const QString& activationToken)> raise;
    std::function<bool(int id)> hasCommand;  // the context menu has this command
    std::function<void(int id)> runCommand;  // runs it as the menu would
    std::function<void()> quit;              // closes the main window
    // The stage display on (true), off (false) or the other way (nullopt).
    std::function<void(std::optional<bool> on)> stage;
};

}  // namespace karvo
