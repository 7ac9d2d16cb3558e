#include "platform/ui/screensaver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace karvo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Desktops differ in where they put the object; the first is the standard one.
const char* const kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// A desktop that hangs must not hold up the start of the program.
constexpr int kCallTimeoutMs = 2000;

}  // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenSaverInhibit::~ScreenSaverInhibit() { release(); }

bool ScreenSaverInhibit::inhibit(const QString& application, const QString& reason) {
    if (active_) return true;
    if (!bus_.isConnected() || !bus_.interface()) return false;
    // Asking first avoids starting the service through bus activation.
    if (!bus_.interface()->isServiceRegistered(kService).value()) return false;
    for (const char* path : kPaths) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, QString::fromLatin1(path), kInterface, QStringLiteral("Inhibit"));
        call << application << reason;
        QDBusReply<uint> reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.isValid()) {
            path_ = QString::fromLatin1(path);
            cookie_ = reply.value();
            active_ = true;
            return true;
        }
    }
    return false;
}

void ScreenSaverInhibit::release() {
    if (!active_) return;
    active_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path_, kInterface, QStringLiteral("UnInhibit"));
    call << cookie_;
    bus_.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace karvo
