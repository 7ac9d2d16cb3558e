#pragma once
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>

class QWidget;

namespace karvo {

class ChangedCells;
class DrawList;

// Shows parts of a top-level window that change many times a second (the
// lyric band, a slider's thumb, the stage's picture) straight from their
// image, past the window's backing store: only the cells whose pixels
// changed go to the display server. X11AreaPresenter puts them on the
// window; WaylandAreaPresenter shows them on a surface of its own over it.
// GUI thread; the window must outlive it.
class AreaPresenter {
public:
    virtual ~AreaPresenter() = default;

    // Shows the `changed` cells of `image` (device pixels of a
    // QImage::Format_RGB32 image, of the changed grid's size; the window
    // shows the image as it was but for them) with the image's top left at
    // `at` (device pixels of the window). False when it cannot: the caller
    // paints them as usual. `now` false lets the requests go with the next
    // frame's, or at the latest when the event loop comes round. Where the
    // window shows only `shown` of the image's top left, the rest is not shown.
    virtual bool present(const QImage& image, const ChangedCells& changed, QPoint at, bool now = true,
                         QSize shown = QSize()) = 0;
    // The server keeps images and carries out a DrawList (X11AreaPresenter::draw).
    virtual bool drawsOnServer() const { return false; }
    virtual bool draw(const DrawList&, QPoint) { return false; }
    // Its pictures cover the window where they are shown until Qt paints
    // there: only a part that nothing else is drawn over may go this way.
    virtual bool covers() const { return false; }
    // An image of `size` pixels for present(): in memory the server shares
    // where there is such, else a plain one. Null when none can be had.
    virtual QImage image(QSize size) = 0;
    // Until the server has read the last picture shown from an image of image().
    virtual void waitUntilRead() {}
    // Waits until the server has shown every picture, for a reader of the
    // window's pixels over another connection.
    virtual void finish() = 0;
};

// Tells a presenter of each event of a type to an object, before the object handles it.
class EventWatch final : public QObject {
public:
    EventWatch(QEvent::Type type, std::function<void(QEvent*)> seen) : type_(type), seen_(std::move(seen)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) seen_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> seen_;
};

// A window's presenter, made when first asked for: none when
// KARVO_DIRECT_BAND=0 or the display server offers none. GUI thread; the
// window must outlive it.
class PresenterSlot {
public:
    explicit PresenterSlot(QWidget& window);
    ~PresenterSlot();
    struct Straight {
        AreaPresenter* presenter = nullptr;  // null when there is none
        int ratio = 0;                       // the window's whole device pixel ratio, when there is one
    };
    // None at a fractional ratio, where Qt scales pictures to the window.
    // The window's ratio is asked once: that goes through its screen.
    Straight get();
    // The presenter at any ratio, for a caller that knows where Qt puts its pixels.
    AreaPresenter* anyRatio();
    // The one made, without making one.
    AreaPresenter* made() const { return presenter_.get(); }

private:
    QWidget& window_;
    std::unique_ptr<AreaPresenter> presenter_;
    bool tried_ = false;
};

}  // namespace karvo
