#pragma once
#include <QString>

class QWidget;

namespace karvo {

// Wayland gives a program no say over where its windows go and tells it
// nothing of where they are: what it moves stays put, what it reads back is
// made up. Asked of the running Qt platform. GUI thread.
bool onWayland();

// Brings `window` to the front. `activationToken` is the one the desktop gave
// the start that asked for it (XDG_ACTIVATION_TOKEN); on Wayland the
// compositor lets a window take the focus only with such a token. Empty when
// there is none.
void bringWindowToFront(QWidget& window, const QString& activationToken);

// The activation token this process was started with, taken from the
// environment so that it is handed on once only.
QString takeStartActivationToken();

}  // namespace karvo
