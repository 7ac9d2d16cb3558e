/*
 * Turns Unix signals and Qt's request to save into one Qt signal, sessionEnding. The signal
 * handler writes a byte into a socket pair, and a notifier on the other end brings the event to
 * the event loop, where slots may do ordinary work. The pair is shared by the whole process
 * because a handler gets no object pointer.
 */
#include "player/ui/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

namespace karvo {

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

SessionEndWatch::SessionEndWatch(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        // A full socket must not block the handler, and the draining read must return once the
        // socket is empty.
        for (int fd : signalPipe) ::fcntl(fd, F_SETFL, O_NONBLOCK);
        notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEndWatch::signalArrived);
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : kSignals) ::sigaction(s, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit sessionEnding(false); });
    }
}

SessionEndWatch::~SessionEndWatch() {
    if (!notifier_) return;
    // The default actions come back before the descriptors close, so no late signal writes to a
    // closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEndWatch::signalArrived() {
    char bytes[16];
    // Signals that piled up are drained together and reported once.
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    emit sessionEnding(true);
}

}  // namespace karvo
