#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace karvo {

// Keeps the screen on while the program runs, through the desktop's
// org.freedesktop.ScreenSaver service. Where no such service is on the bus,
// nothing happens. The inhibit lasts until release() or destruction.
// GUI thread only.
class ScreenSaverInhibit {
public:
    explicit ScreenSaverInhibit(QDBusConnection bus);
    ~ScreenSaverInhibit();
    ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
    ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

    // Asks the service without waiting for it: a desktop that hangs must
    // not hold up the program. The answers arrive through the event loop;
    // without a service, or when it refuses, the program runs on.
    void inhibit(const QString& application, const QString& reason);
    // Waits for the service (at most a short timeout), since the program
    // may end right after.
    void release();
    // The service took the inhibit.
    bool active() const { return active_; }

private:
    void askAt(size_t pathIndex, const QString& application, const QString& reason);

    QDBusConnection bus_;
    QObject replies_;  // owns the watchers of pending answers
    QString path_;     // the object path that took the inhibit
    uint cookie_ = 0;  // the service's handle for UnInhibit
    bool wanted_ = false;
    bool active_ = false;
};

}  // namespace karvo
