// A desktop screen-saver service for the tests: answers Inhibit and
// UnInhibit on the session bus and prints each call on stdout. With
// --hang it takes Inhibit calls and never answers them, as a hung desktop.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <cstdio>

class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool hang = false;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason) {
        if (hang) {
            setDelayedReply(true);
            std::printf("inhibit pending\n");
            std::fflush(stdout);
            return 0;
        }
        ++cookie_;
        std::printf("inhibit %u %s: %s\n", cookie_, qPrintable(application), qPrintable(reason));
        std::fflush(stdout);
        return cookie_;
    }
    void UnInhibit(uint cookie) {
        std::printf("uninhibit %u\n", cookie);
        std::fflush(stdout);
    }

private:
    uint cookie_ = 40;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeScreenSaver saver;
    saver.hang = app.arguments().contains(QStringLiteral("--hang"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_screensaver.moc"
