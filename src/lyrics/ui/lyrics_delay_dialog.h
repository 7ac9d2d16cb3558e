#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <thread>

#include "lyrics/lyrics_delay.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace karvo {

class AudioSink;
class Clock;

// "Lyrics Delay": the delay in ms (-1000..+1000) and a tap calibration. While
// calibrating, a click sounds every 500 ms through `openSink` (the program's
// own sound path) and each press of the space bar is a tap; after eight taps
// the median difference can be taken as the delay. Modal; the caller stores
// delayMs() when it is accepted. GUI thread, the clicks on a worker of their own.
class LyricsDelayDialog final : public QDialog {
    Q_OBJECT
public:
    using SinkOpener = std::function<std::unique_ptr<AudioSink>()>;
    LyricsDelayDialog(int delayMs, Clock& clock, SinkOpener openSink, QWidget* owner);
    ~LyricsDelayDialog() override;

    int delayMs() const;
    const TapCalibration& calibration() const { return taps_; }
    // A tap now (the space bar while calibrating).
    void tap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void toggleCalibration();
    void stopClicks();
    void showTaps();

    Clock& clock_;
    SinkOpener openSink_;
    QSpinBox* delay_;
    QPushButton* calibrate_;
    QPushButton* use_;
    QLabel* status_;
    TapCalibration taps_;
    bool calibrating_ = false;
    std::unique_ptr<AudioSink> sink_;
    std::jthread clicks_;
};

}  // namespace karvo
