#pragma once
#include <QDBusConnection>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <optional>

class QDBusMessage;

namespace karvo {

// True when every entry of a D-Bus address reaches the bus on this machine.
// A bus over TCP could be reached from elsewhere, so it does not count as the
// user's own. An empty address (unset variable) is left to the library's
// local defaults and counts as local.
bool isLocalBusAddress(const QString& address);

// The user's own session bus, or nullopt with the reason in `why`: no bus
// reachable, or one that is not local.
std::optional<QDBusConnection> userSessionBus(QString* why);

// The bus peer that sent `message` runs as the same user as this process.
// Guards calls that drive the program.
bool callerIsOwnUser(const QDBusConnection& bus, const QDBusMessage& message);

// callerIsOwnUser with the answers kept by the peer's unique name, so that a
// busy client is asked about once. Every interface that drives the program
// uses one, so that all of them refuse the same callers. GUI thread.
class OwnUserCallers {
public:
    bool admits(const QDBusConnection& bus, const QDBusMessage& message);

private:
    QHash<QString, bool> known_;
};

enum class InstanceClaim {
    First,           // this process now owns the name: it is the one instance
    AlreadyRunning,  // another process owns it
    Failed,          // the bus refused for another reason; run without bus features
};

// Takes `serviceName` for the life of the connection. Not queued: when
// another process owns it, the answer is AlreadyRunning at once.
InstanceClaim claimInstance(QDBusConnection& bus, const QString& serviceName, QString* why = nullptr);

// Calls a method on the running instance and waits for its answer (a few
// seconds at most). False with the reason on failure.
bool callRunningInstance(QDBusConnection& bus, const QString& serviceName, const QString& path,
                         const QString& interface, const QString& method, QString* why = nullptr,
                         const QVariantList& arguments = {});

}  // namespace karvo
