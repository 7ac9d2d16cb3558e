#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/area_presenter.h"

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
// on surfaces of its own, subsurfaces of the window's placed over the part
// in strips: each frame only the changed cells are copied into a free
// buffer of their strip and only they are damaged. The subsurfaces take no
// input: clicks go to the window below. Whenever Qt paints the window over
// the part, they are taken away with Qt's next picture of the window, which
// then shows the part as Qt paints it; the next present() shows them again.
// One part at a time: another place or size lays the strips out anew. The
// requests and the compositor's events go over Qt's connection, in a queue
// of their own that is read only here. GUI thread; the window must outlive it.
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
    // Takes the subsurfaces away with the window's next commit; the next
    // present() shows the whole part anew.
    void withdraw();
    // Strips for a part of `size` device pixels on `parent`, at `scale`.
    void layOut(wl_surface* parent, int scale, QSize size);
    void dropStrips();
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
    std::unique_ptr<QObject> paintWatch_, hideWatch_, surfaceWatch_;

    // A buffer of a strip's size, and the cells its pixels lag behind the image in.
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint8_t* data = nullptr;
        size_t bytes = 0;
        bool busy = false;   // the compositor may read it until it lets it go
        uint64_t shown = 0;  // when it was last attached, counted in strips shown
        std::vector<uint8_t> owed;
    };
    // Rows of the part on a subsurface of their own: a compositor may redraw
    // all that a surface's damage spans (weston does), and lines of text lie
    // apart, with rows between them that do not change.
    struct Strip {
        wl_surface* surface = nullptr;
        wl_subsurface* subsurface = nullptr;
        int top = 0, height = 0;     // device pixels of the part
        int firstRow = 0, rows = 0;  // rows of cells
        std::vector<std::unique_ptr<Buffer>> buffers;
        Buffer* next = nullptr;  // what the frame being shown goes to
    };
    Buffer* newBuffer(Strip& strip);

    wl_surface* parent_ = nullptr;  // Qt's surface the strips are subsurfaces of
    std::vector<Strip> strips_;
    bool mapped_ = false;
    bool synced_ = false;  // the strips' state waits for the window's commit
    QRect place_;          // surface coordinates of the window's surface
    QRect logical_;        // the same in logical pixels of the window
    int scale_ = 1;        // device pixels a surface coordinate
    QSize size_;           // device pixels of the part
    int columns_ = 0;      // of cells
    uint64_t shown_ = 0;   // strips shown so far
};

}  // namespace karvo
