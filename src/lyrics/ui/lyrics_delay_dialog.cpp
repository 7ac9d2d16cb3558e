/*
 * Lets the user type a delay or measure one by tapping to clicks. Calibrate opens a sink and
 * starts a worker that plays into it; the worker posts the first click's time to the GUI thread,
 * where taps are timed and an offer is shown. Use copies the offer into the spin box, the one
 * value delayMs() returns. Closing or destroying the dialog goes through stopClicks().
 */
#include "lyrics/ui/lyrics_delay_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "cd/audio_sink.h"
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"

namespace karvo {

LyricsDelayDialog::LyricsDelayDialog(int delayMs, Clock& clock, SinkOpener openSink, QWidget* owner)
    : QDialog(owner), clock_(clock), openSink_(std::move(openSink)) {
    setWindowTitle(uiText(KARVO_TEXT("karvo", "Lyrics Delay")));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(uiText(KARVO_TEXT("karvo",
                                     "Speakers and TVs can play the music late. Show the lyrics this much later\n"
                                     "(or earlier, below 0). To measure it, press Calibrate and tap the space bar\n"
                                     "in time with the clicks you hear, eight times or more.")));
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    delay_ = new QSpinBox;
    // Set before the value: a QSpinBox starts with the range 0 to 99 and would cut a delay of 250
    // to 99 and one of -200 to 0.
    delay_->setRange(kMinLyricsDelayMs, kMaxLyricsDelayMs);
    delay_->setSuffix(QStringLiteral(" ms"));
    delay_->setValue(delayMs);
    form->addRow(uiText(KARVO_TEXT("karvo", "Delay:")), delay_);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    calibrate_ = new QPushButton(uiText(KARVO_TEXT("karvo", "Calibrate")));
    use_ = new QPushButton(uiText(KARVO_TEXT("karvo", "Use")));
    use_->setEnabled(false);
    status_ = new QLabel;
    row->addWidget(calibrate_);
    row->addWidget(status_, 1);
    row->addWidget(use_);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(calibrate_, &QPushButton::clicked, this, [this] { toggleCalibration(); });
    connect(use_, &QPushButton::clicked, this, [this] {
        if (const auto offered = taps_.offeredDelay()) delay_->setValue(*offered);
    });
    // The space bar taps wherever the focus is.
    installEventFilter(this);
    // A focused child gets the key before the dialog does, so each needs the filter too. The loop
    // reaches only children that exist now; create new widgets above it.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

LyricsDelayDialog::~LyricsDelayDialog() { stopClicks(); }

int LyricsDelayDialog::delayMs() const { return delay_->value(); }

void LyricsDelayDialog::tap() {
    if (!calibrating_) return;
    taps_.tap(clock_.nowMs());
    showTaps();
}

bool LyricsDelayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (calibrating_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            // A held key counts as one tap, its repeats being swallowed. Returning true also keeps
            // the space from the focused button: on Calibrate it would stop the calibration.
            if (!key->isAutoRepeat()) tap();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LyricsDelayDialog::done(int result) {
    stopClicks();
    QDialog::done(result);
}

void LyricsDelayDialog::toggleCalibration() {
    if (calibrating_) {
        stopClicks();
        showTaps();
        return;
    }
    sink_ = openSink_ ? openSink_() : nullptr;
    if (!sink_) {
        status_->setText(uiText(KARVO_TEXT("karvo", "No sound output to click on.")));
        return;
    }
    calibrating_ = true;
    taps_ = TapCalibration{};
    calibrate_->setText(uiText(KARVO_TEXT("karvo", "Stop")));
    status_->setText(uiText(KARVO_TEXT("karvo", "Listen, then tap the space bar with the clicks.")));
    AudioSink& sink = *sink_;
    // Joined before the dialog goes (stopClicks), so `this` outlives it.
    clicks_ = std::jthread([this, &sink](std::stop_token stop) {
        bool first = true;
        // The callback runs on the worker, while taps_ belongs to the GUI thread, hence the queued
        // call. It does not wait for the GUI thread, so stopClicks() can join there without a
        // deadlock.
        playClicks(sink, clock_, stop, [&](int64_t heardMs) {
            if (!first) return;
            first = false;
            // Taps count from the first click the sound path plays.
            QMetaObject::invokeMethod(
                this, [this, heardMs] { taps_.start(heardMs); }, Qt::QueuedConnection);
        });
    });
}

void LyricsDelayDialog::stopClicks() {
    // The worker holds a plain reference to the sink, so it must have ended before the reset
    // below. When no thread runs, as on a second call from the destructor, the join is skipped.
    if (clicks_.joinable()) {
        clicks_.request_stop();
        clicks_.join();
    }
    sink_.reset();
    calibrating_ = false;
    calibrate_->setText(uiText(KARVO_TEXT("karvo", "Calibrate")));
}

void LyricsDelayDialog::showTaps() {
    const auto offered = taps_.offeredDelay();
    // Follows the taps rather than calibrating_, so an offer can still be used after Stop.
    use_->setEnabled(offered.has_value());
    QString text = QStringLiteral("%1 taps").arg(taps_.taps());
    if (offered)
        text += QStringLiteral(": %1 ms").arg(*offered);
    else if (calibrating_)
        text += QStringLiteral(" (%1 or more)").arg(TapCalibration::kMinTaps);
    status_->setText(text);
}

}  // namespace karvo
