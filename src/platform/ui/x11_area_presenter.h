#pragma once
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <memory>

class QImage;
class QObject;
class QWidget;

namespace karvo {

// Shows a part of a top-level window that changes every frame (the lyric
// band) straight from its image on an X server, through a shared-memory
// buffer. The window's backing store makes the program wait for the server
// before every paint it sends through shared memory; here nothing waits: a
// reply asked for behind each picture tells, when it has come, that the
// server has read the buffer, and a frame before that is painted as usual.
// Qt's own painting of the window stays as it is and paints the same part
// from the same image whenever it repaints; as its backing store keeps an
// older picture of the part, the part is painted anew whenever the window is
// exposed. GUI thread; the window must outlive it.
class X11AreaPresenter {
public:
    // Null unless the window is on an X server that offers shared memory to
    // this program, in a visual whose pixels are a QImage::Format_RGB32's.
    static std::unique_ptr<X11AreaPresenter> create(QWidget& window);
    ~X11AreaPresenter();
    X11AreaPresenter(const X11AreaPresenter&) = delete;
    X11AreaPresenter& operator=(const X11AreaPresenter&) = delete;

    // Puts the `changed` part of `image` (device pixels of a
    // QImage::Format_RGB32 image, the window's last picture of that area)
    // with the image's top left at `at` (device pixels of the window).
    // False when it did not: the caller paints them as usual.
    bool present(const QImage& image, const QRegion& changed, QPoint at);

private:
    struct Buffer {
        uint32_t segment = 0;  // the server's id for it
        uint8_t* data = nullptr;
        QRegion stale;           // where it differs from the image
        bool waiting = false;    // for the reply behind its last put
        unsigned int reply = 0;  // that request's sequence number
    };
    X11AreaPresenter(void* connection, QWidget& window, int depth);
    bool ensureBuffer(QSize size);
    void dropBuffer();
    // The window's native window, which Qt may make anew, and a GC for it.
    void followWindow();
    // The server has read the buffer's last picture.
    bool ready(Buffer& b);

    void* connection_;  // xcb_connection_t, Qt's own
    QWidget& window_;
    uint32_t drawable_ = 0;
    uint32_t gc_ = 0;
    int depth_;
    bool broken_ = false;  // shared memory would not attach: never again
    QRect shown_;  // device pixels of the window it last put pictures in
    std::unique_ptr<QObject> exposeWatch_;
    QSize size_;  // of the buffer, in pixels
    Buffer buffer_;
};

}  // namespace karvo
