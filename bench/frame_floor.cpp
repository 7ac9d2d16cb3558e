// The least a window that shows 60 frames a second pays: woken for every
// frame by a precise single-shot timer, as the lyric band's pacer is, it
// sends one request to the X server and draws nothing. bench/window_cpu.sh
// runs it beside mpv to show how much of karvo's figure any such window
// costs before it draws a pixel. With --bare there is no Qt and no window:
// a timer file descriptor wakes a plain loop, which sends the one request:
// what the machine itself charges for 60 wake-ups a second.
// usage: frame_floor [WIDTH HEIGHT] | frame_floor --bare   (default 550 200)
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
constexpr qint64 kFramePeriodUs = 16667;  // 60 frames a second
}

namespace {

int bare() {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return 1;
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const long periodNs = static_cast<long>(kFramePeriodUs * 1000);
    const itimerspec period{{0, periodNs}, {0, periodNs}};
    if (timer < 0 || timerfd_settime(timer, 0, &period, nullptr) != 0) return 1;
    for (;;) {
        pollfd due{timer, POLLIN, 0};
        uint64_t expirations = 0;
        if (poll(&due, 1, -1) < 0 || read(timer, &expirations, sizeof expirations) < 0) return 1;
        xcb_no_operation(x);
        xcb_flush(x);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bare();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 550, argc > 2 ? std::atoi(argv[2]) : 200);
    window.show();
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return 1;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QElapsedTimer clock;
    clock.start();
    qint64 dueUs = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        xcb_no_operation(x);
        xcb_flush(x);
        const qint64 nowUs = clock.nsecsElapsed() / 1000;
        while (dueUs <= nowUs) dueUs += kFramePeriodUs;
        timer.start(static_cast<int>((dueUs - nowUs + 999) / 1000));
    });
    timer.start(0);
    const int result = app.exec();
    xcb_disconnect(x);
    return result;
}
