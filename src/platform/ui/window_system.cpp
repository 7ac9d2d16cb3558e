#include "platform/ui/window_system.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace karvo {
namespace {
constexpr const char* kActivationTokenVariable = "XDG_ACTIVATION_TOKEN";
}  // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void bringWindowToFront(QWidget& window, const QString& activationToken) {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    // Qt's Wayland plugin hands the token in this variable to the compositor
    // with the next activation request, and clears it.
    if (!activationToken.isEmpty()) qputenv(kActivationTokenVariable, activationToken.toUtf8());
    window.activateWindow();
}

QString takeStartActivationToken() {
    const QString token = qEnvironmentVariable(kActivationTokenVariable);
    qunsetenv(kActivationTokenVariable);
    return token;
}

}  // namespace karvo
