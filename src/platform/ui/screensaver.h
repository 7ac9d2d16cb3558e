#pragma once
#include <QDBusConnection>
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

    // False when there is no service or it refused; the program runs on.
    bool inhibit(const QString& application, const QString& reason);
    void release();
    bool active() const { return active_; }

private:
    QDBusConnection bus_;
    QString path_;     // the object path that took the inhibit
    uint cookie_ = 0;  // the service's handle for UnInhibit
    bool active_ = false;
};

}  // namespace karvo
