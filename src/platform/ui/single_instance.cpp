/*
 * Finds out over the session D-Bus whether this is the first instance, and passes a call to the
 * one already running. userSessionBus() yields the connection, claimInstance() tries to take the
 * service name on it, and callRunningInstance() reaches the holder when the name was taken. On the
 * receiving side, OwnUserCallers tells whether a message comes from the same user. Failures come
 * back as return values, and `why` may be null.
 */
#include "platform/ui/single_instance.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace karvo {

namespace {

// A running instance that does not answer in this time is taken as hung.
constexpr int kRaiseTimeoutMs = 5000;
// Callers' answers kept before the list starts afresh.
constexpr qsizetype kCallersKept = 64;

}  // namespace

// An address may list several entries: in `unix:path=/tmp/a;tcp:host=b` the transports are `unix`
// and `tcp`, and the one TCP entry refuses the whole list, since a client may connect through any
// entry. An empty address has no entries and gives true.
bool isLocalBusAddress(const QString& address) {
    const QStringList entries = address.split(u';', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QString transport = entry.section(u':', 0, 0).trimmed();
        if (transport == u"tcp" || transport == u"nonce-tcp") return false;
    }
    return true;
}

std::optional<QDBusConnection> userSessionBus(QString* why) {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // Checked first, because sessionBus() connects to this address.
    if (!isLocalBusAddress(address)) {
        if (why) *why = QStringLiteral("the session bus is not local (%1)").arg(address);
        return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (why) {
            const QString reason = bus.lastError().message();
            *why = reason.isEmpty() ? QStringLiteral("no session bus") : QStringLiteral("no session bus: ") + reason;
        }
        return std::nullopt;
    }
    return bus;
}

// Asks the bus which user owns the sender's name; an invalid reply, as when the caller has already
// left the bus, counts as no.
bool callerIsOwnUser(const QDBusConnection& bus, const QDBusMessage& message) {
    if (!bus.interface()) return false;
    QDBusReply<uint> uid = bus.interface()->serviceUid(message.service());
    return uid.isValid() && uid.value() == static_cast<uint>(::getuid());
}

bool OwnUserCallers::admits(const QDBusConnection& bus, const QDBusMessage& message) {
    const QString sender = message.service();
    if (auto known = known_.constFind(sender); known != known_.constEnd()) return *known;
    // Refusals are kept too, so a repeated sender costs no further blocking question to the bus.
    const bool allowed = callerIsOwnUser(bus, message);
    // Every run of a client has a new name; keep only the recent ones.
    if (known_.size() >= kCallersKept) known_.clear();
    known_.insert(sender, allowed);
    return allowed;
}

InstanceClaim claimInstance(QDBusConnection& bus, const QString& serviceName, QString* why) {
    QDBusConnectionInterface* iface = bus.interface();
    if (!iface) {
        if (why) *why = QStringLiteral("no bus");
        return InstanceClaim::Failed;
    }
    // Without queueing, a taken name is reported at once and this process does not inherit it
    // later.
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = iface->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        if (why) *why = reply.error().message();
        return InstanceClaim::Failed;
    }
    switch (reply.value()) {
        case QDBusConnectionInterface::ServiceRegistered:
            return InstanceClaim::First;
        case QDBusConnectionInterface::ServiceNotRegistered:
        case QDBusConnectionInterface::ServiceQueued:
            return InstanceClaim::AlreadyRunning;
    }
    return InstanceClaim::Failed;
}

bool callRunningInstance(QDBusConnection& bus, const QString& serviceName, const QString& path,
                         const QString& interface, const QString& method, QString* why,
                         const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, path, interface, method);
    call.setArguments(arguments);
    QDBusMessage answer = bus.call(call, QDBus::Block, kRaiseTimeoutMs);
    // A timeout also arrives as an error message, so a hung instance gives false after five
    // seconds.
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (why) *why = answer.errorMessage();
        return false;
    }
    return true;
}

}  // namespace karvo
