#pragma once
#include <QIcon>

namespace karvo {

// "KARVO_ICON": a disc with a note on it, drawn at the sizes desktops ask
// for. Needs a QGuiApplication.
QIcon programIcon();

}  // namespace karvo
