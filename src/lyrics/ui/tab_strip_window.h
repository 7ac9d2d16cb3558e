#pragma once
#include <functional>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "lyrics/tab_strip_model.h"
#include "platform/ui/canvas.h"

class QAbstractButton;
class QPushButton;

namespace karvo {

class LyricsMessenger;

// The "HELP_BITMAP" pair: a 30 x 70 help button face (a red question mark
// over the word Help) above its pressed face.
QImage helpBitmap();

// Window flags of the strip on a platform. On X11 (and offscreen) a frameless
// tool window that never takes the focus, placed by the program. On Wayland,
// where a program cannot place its own windows, a tooltip-type window with
// the main window as transient parent: Qt makes it a popup surface anchored
// to the main window, so it stays attached there at the offset asked for.
Qt::WindowFlags tabStripWindowFlags(const QString& platformName);

// The tab that hangs below the main window ("TabClass"). The idle work of the
// main window calls animate(); the main window's mouse moves call
// mouseOverMainWindow() on the model. GUI thread only.
class TabStripWindow final : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is the owner; it must outlive the strip.
    TabStripWindow(QWidget& mainWindow, LyricsMessenger& messenger, Clock& clock);

    TabStripModel& model() { return model_; }
    // One pass of the slide: shows or hides the buttons and moves the strip.
    void animate();
    // Whether another pass would change anything.
    bool animating() const { return model_.animating(); }
    // Moves the strip along when the main window moves or resizes.
    void follow();
    // Told when the mouse over the strip may have started a slide.
    void setSlideStarted(std::function<void()> started) { slideStarted_ = std::move(started); }
    QAbstractButton* button(TabButton id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(const Rect& r);
    void showUnderMain();
    Rect mainFrame() const;

    QWidget& main_;
    LyricsMessenger& messenger_;
    TabStripModel model_;
    std::function<void()> slideStarted_;
    BitmapStore bitmaps_;
    std::vector<std::pair<TabButton, QAbstractButton*>> buttons_;
    QPoint shownOffset_;  // from the main window's client area, when last shown
};

}  // namespace karvo
