#include "lyrics/ui/frame_pacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/clock.h"
#include "platform/ui/modal_guard.h"

namespace karvo {

FramePacer::FramePacer(IdleAction& idle, Clock& clock, double refreshHz, QObject* parent)
    : QObject(parent), idle_(idle), clock_(clock), schedule_(refreshHz) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

double FramePacer::screenRefreshRate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen ? screen->refreshRate() : 0.0;
    return hz > 1.0 ? hz : FrameSchedule::kMinFrameRate;
}

void FramePacer::wake() {
    if (timer_.isActive()) return;
    timer_.start(0);
}

void FramePacer::fire() {
    const int64_t now = clock_.nowUs();
    // Qt timers fire inside a modal exec(); the idle work waits for it to close.
    if (ModalGuard::active()) {
        startAt(now + FrameSchedule::kPollPeriodUs);
        return;
    }
    const IdleNeed need = idle_.frame();
    if (const auto due = schedule_.next(need, clock_.nowUs())) startAt(*due);
}

void FramePacer::startAt(int64_t dueUs) {
    const int64_t waitUs = std::max<int64_t>(dueUs - clock_.nowUs(), 0);
    // Qt timers count whole milliseconds; rounding up never runs a frame early.
    timer_.start(static_cast<int>((waitUs + 999) / 1000));
}

}  // namespace karvo
