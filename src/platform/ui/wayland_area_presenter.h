#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/area_presenter.h"

class QObject;
struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace karvo {

// On Wayland the window's backing store sends the whole window on every
// paint, and waits for the compositor's frame callback. Here one part goes
// on a surface of its own, a subsurface of the window's, placed over the
// part: each frame only the changed cells are copied into a free buffer of
// its own and only they are damaged. The subsurface takes no input: clicks
// go to the window below. Whenever Qt paints the window over the part, the
// subsurface is taken away with Qt's next picture of the window, which then
// shows the part as Qt paints it; the next present() shows it again. One
// part at a time: another place or size moves the subsurface. Its requests
// and the compositor's events go over Qt's connection, in a queue of their
// own that is read only here. GUI thread; the window must outlive it.
class WaylandAreaPresenter final : public AreaPresenter {
public:
    // Null unless the window is on a Wayland compositor that offers shared
    // memory and subsurfaces, at a whole buffer scale.
    static std::unique_ptr<WaylandAreaPresenter> create(QWidget& window);
    ~WaylandAreaPresenter() override;
    WaylandAreaPresenter(const WaylandAreaPresenter&) = delete;
    WaylandAreaPresenter& operator=(const WaylandAreaPresenter&) = delete;

    bool present(const QImage& image, const ChangedCells& changed, QPoint at, bool now = true,
                 QSize shown = QSize()) override;
    bool covers() const override { return true; }
    QImage image(QSize size) override;
    void finish() override;

private:
    WaylandAreaPresenter(wl_display* display, QWidget& window);
    bool bind();
    // Takes the subsurface away with the window's next commit; the next
    // present() shows the whole part anew.
    void withdraw();
    void dropSurface();
    void dropBuffers();
    // The window's surface and where its content starts in it, in surface coordinates.
    wl_surface* windowSurface(QPoint& origin, int& scale) const;

    wl_display* display_;  // Qt's
    QWidget& window_;
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    uint32_t compositorVersion_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;

    wl_surface* parent_ = nullptr;  // Qt's surface the subsurface is of
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    bool mapped_ = false;
    bool synced_ = false;  // the subsurface's state waits for the window's commit
    QRect place_;          // surface coordinates of the window's surface
    QRect logical_;        // the same in logical pixels of the window
    int scale_ = 1;        // device pixels a surface coordinate
    std::unique_ptr<QObject> paintWatch_, hideWatch_, surfaceWatch_;

    // A buffer of the part's size, and the cells its pixels lag behind the image in.
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint8_t* data = nullptr;
        size_t bytes = 0;
        bool busy = false;  // the compositor may read it until it lets it go
        std::vector<uint8_t> owed;
    };
    std::vector<std::unique_ptr<Buffer>> buffers_;
    QSize size_;  // device pixels of the buffers
    int columns_ = 0, rows_ = 0;
    Buffer* newBuffer();
};

}  // namespace karvo
