#pragma once
#include <QObject>

class QSocketNotifier;

namespace karvo {

// Tells when the desktop session ends or the process is asked to end: the
// session manager's request to save, and SIGTERM, SIGHUP and SIGINT (logout,
// a closed terminal, Ctrl+C), which would otherwise end the program without
// saving. One per process; create it after the application object.
class SessionEndWatch : public QObject {
    Q_OBJECT

public:
    explicit SessionEndWatch(QObject* parent = nullptr);
    ~SessionEndWatch() override;

Q_SIGNALS:
    // Save now. With `quitting` the process was told to end and should quit
    // its event loop after saving; without it the session may yet go on.
    void sessionEnding(bool quitting);

private:
    void signalArrived();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace karvo
