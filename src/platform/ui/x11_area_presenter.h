#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/area_presenter.h"

class QTimer;
class QWidget;

namespace karvo {

class ChangedCells;
class DrawList;

// Shows parts of a top-level window that change many times a second (the
// lyric band, a slider's thumb) straight from their image on an X server,
// through shared memory (the image's own when image() made it, else a
// buffer it is copied to), and only the cells of it whose pixels changed:
// the server copies those alone. Or it has the server draw a part itself,
// from images it keeps (draw()). The window's backing store makes the
// program wait for the server before every paint it sends; here a reply
// asked for behind each picture tells that the server has read it, and
// only a write to that memory that comes before waits. The pictures go
// over a connection of their own, read only here, so that no reply wakes
// Qt's event reader. Qt's own painting of the window stays as it is and
// paints the same parts from the same images whenever it repaints, in
// order with the puts. As its backing store keeps an older picture of the
// parts, they are painted anew whenever the window is exposed. GUI thread;
// the window must outlive it.
class X11AreaPresenter final : public AreaPresenter {
public:
    // Null unless the window is on an X server that offers shared memory to
    // this program, in a visual whose pixels are a QImage::Format_RGB32's.
    static std::unique_ptr<X11AreaPresenter> create(QWidget& window);
    ~X11AreaPresenter() override;
    X11AreaPresenter(const X11AreaPresenter&) = delete;
    X11AreaPresenter& operator=(const X11AreaPresenter&) = delete;

    // Puts the changed cells on the window (AreaPresenter::present). False
    // also without shared memory or a native window. With `now` false a
    // thumb's put goes to the server with the band's frame, and wakes it once.
    bool present(const QImage& image, const ChangedCells& changed, QPoint at, bool now = true,
                 QSize shown = QSize()) override;
    // Carries out `drawing` with its picture's top left at `at` (device
    // pixels of the window, which shows that picture as it was but for the
    // drawing). The images it copies from are sent once and kept by the
    // server, until the list's imageGeneration moves on or they would take
    // more than kKeptPixels. False when it cannot (no native window): the
    // caller paints as usual.
    bool draw(const DrawList& drawing, QPoint at) override;
    bool drawsOnServer() const override { return true; }
    // The server's memory for kept images: 64 MB of pixels, as the program's own text images.
    static constexpr int64_t kKeptPixels = int64_t{1} << 24;
    // Waits until the server has shown every picture put, for a reader of
    // the window's pixels over another connection.
    void finish() override;

    // An image of `size` pixels in memory the server shares: present() puts
    // it without a copy. Before writing to it again, waitUntilRead(): the
    // server may be reading the last picture still. Null when no memory is
    // shared. It may outlive the presenter.
    QImage image(QSize size) override;
    // Until the server has read the last picture put from an image of image().
    void waitUntilRead() override;

private:
    X11AreaPresenter(void* connection, void* qtConnection, QWidget& window, int depth);
    bool ensureBuffer(QSize size);
    void dropBuffer();
    // The window's native window, which Qt may make anew, and a GC for it.
    void followWindow();
    // Before a put or a drawing: a window and GC to draw with, and Qt's
    // painting of it handled first. False when there is no window.
    bool begin();

    void* connection_;    // xcb_connection_t, this presenter's own
    void* qtConnection_;  // Qt's, which its painting of the window goes over
    QWidget& window_;
    uint32_t drawable_ = 0;
    uint32_t gc_ = 0;
    int depth_;
    QRect shown_;          // device pixels of the window it put pictures in, a box round all
    std::unique_ptr<QObject> exposeWatch_, paintWatch_;
    std::unique_ptr<QTimer> flushLater_;  // for puts sent with the next
    bool behindQt_ = false;  // Qt painted over the part since the last put

    // A shared-memory segment the server has attached.
    struct Segment {
        uint32_t id = 0;  // the server's
        uint8_t* data = nullptr;
        QSize size;  // in RGB32 pixels
    };
    struct Segments;
    std::shared_ptr<Segments> segments_;  // the images of image() hold it weakly
    std::optional<Segment> buffer_;       // what other images are copied to
    // The reply asked for behind the last put from images made here, and
    // from the buffer: the server has read those pixels when it comes.
    struct Pending {
        bool waiting = false;
        unsigned int reply = 0;  // the request's sequence number
    };
    Pending shared_, buffered_;
    void waitFor(Pending& put);
    void waitForAll();
    bool unsynced_ = false;  // drawn since the server last answered

    // Images the server keeps, by QImage::cacheKey().
    struct Kept {
        uint32_t pixmap;
        int64_t pixels;
    };
    std::unordered_map<int64_t, Kept> kept_;
    int64_t keptPixels_ = 0;
    uint64_t keptGeneration_ = 0;
    // The pixmap that holds `image` (RGB32), sent now if it is new; 0 when it cannot be kept.
    uint32_t keptPixmap(const QImage& image);
    void dropKept();
    // Sends `size` pixels of `image` from `from` to `to` of `drawable`, in as few puts as the server takes.
    void putPixels(uint32_t drawable, const QImage& image, QPoint from, QPoint to, QSize size);
    std::vector<uint32_t> rows_;          // a put's pixels, when the image's rows are longer
    std::optional<uint32_t> foreground_;  // the GC's
    bool clipped_ = false;                // the GC clips to the last put's runs
    // What the server copies, laid out as X's rectangles.
    struct Run {
        int16_t x, y;
        uint16_t width, height;
    };
    std::vector<Run> clip_;
};

}  // namespace karvo
