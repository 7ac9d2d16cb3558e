// The least a window that shows 60 frames a second pays: woken for every
// frame by a precise single-shot timer, as the lyric band's pacer is, it
// sends one request to the X server and draws nothing. bench/window_cpu.sh
// runs it beside mpv to show how much of karvo's figure any such window
// costs before it draws a pixel.
// usage: frame_floor [WIDTH HEIGHT]   (default 550 200)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
constexpr qint64 kFramePeriodUs = 16667;  // 60 frames a second
}

int main(int argc, char** argv) {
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
