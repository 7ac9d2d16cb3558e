#include "platform/ui/screensaver.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <iterator>

namespace karvo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Desktops differ in where they put the object; the first is the standard one.
const char* const kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// A desktop that hangs must not hold up the end of the program for long.
constexpr int kCallTimeoutMs = 2000;

// Runs `done` with the answer to `call` once it arrives.
template <class Done>
void whenAnswered(QDBusConnection& bus, const QDBusMessage& call, QObject* owner, Done done) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, [watcher, done] {
        watcher->deleteLater();
        done(*watcher);
    });
}

}  // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenSaverInhibit::~ScreenSaverInhibit() { release(); }

void ScreenSaverInhibit::inhibit(const QString& application, const QString& reason) {
    if (wanted_ || !bus_.isConnected()) return;
    wanted_ = true;
    // Asking first avoids starting the service through bus activation.
    QDBusMessage owned =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    owned << kService;
    whenAnswered(bus_, owned, &replies_, [this, application, reason](QDBusPendingCallWatcher& answer) {
        const QDBusPendingReply<bool> reply = answer;
        if (wanted_ && reply.isValid() && reply.value()) askAt(0, application, reason);
    });
}

void ScreenSaverInhibit::askAt(size_t pathIndex, const QString& application, const QString& reason) {
    if (pathIndex >= std::size(kPaths)) return;
    const QString path = QString::fromLatin1(kPaths[pathIndex]);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kInterface, QStringLiteral("Inhibit"));
    call << application << reason;
    whenAnswered(bus_, call, &replies_, [this, pathIndex, path, application, reason](QDBusPendingCallWatcher& answer) {
        const QDBusPendingReply<uint> reply = answer;
        if (!reply.isValid()) return askAt(pathIndex + 1, application, reason);
        path_ = path;
        cookie_ = reply.value();
        active_ = true;
        // Released while the answer was on its way.
        if (!wanted_) release();
    });
}

void ScreenSaverInhibit::release() {
    wanted_ = false;
    if (!active_) return;
    active_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path_, kInterface, QStringLiteral("UnInhibit"));
    call << cookie_;
    bus_.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace karvo
