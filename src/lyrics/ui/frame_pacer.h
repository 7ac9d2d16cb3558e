#pragma once
#include <QObject>
#include <QTimer>

#include "lyrics/idle_action.h"

namespace karvo {

class Clock;

// Runs the idle work from a timer: a frame per display refresh while the band
// scrolls, a pass every 50 ms while a track plays without it, nothing at all
// when nothing plays, so that the program sleeps. Rests while a modal prompt
// is open. GUI thread.
class FramePacer final : public QObject {
public:
    // `refreshHz` is the display's refresh rate (at least 60 frames a second are run).
    FramePacer(IdleAction& idle, Clock& clock, double refreshHz, QObject* parent = nullptr);

    // Something may have started to play or move: runs a frame soon when
    // asleep. The window calls it after every tick and command.
    void wake();
    bool sleeping() const { return !timer_.isActive(); }
    const FrameSchedule& schedule() const { return schedule_; }

    // The display's refresh rate, 60 when the screen does not say.
    static double screenRefreshRate();

private:
    void fire();
    void startAt(int64_t dueUs);

    IdleAction& idle_;
    Clock& clock_;
    FrameSchedule schedule_;
    QTimer timer_;
};

}  // namespace karvo
