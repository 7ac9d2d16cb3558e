#include "platform/ui/wayland_area_presenter.h"

#include "platform/ui/changed_cells.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace karvo {
namespace {

constexpr int kBytesPerPixel = 4;  // QImage::Format_RGB32, and WL_SHM_FORMAT_XRGB8888 in memory
// A compositor holds a buffer until it has shown the next one, and may be a
// frame behind still; a fourth is not waited for: Qt paints then.
constexpr size_t kMaxBuffers = 3;
// Surface coordinates of a strip's rows: about two a line of text at the
// band's smallest, which leaves the rows between lines out of the damage.
constexpr int kStripHeight = 64;
// wl_surface.set_buffer_scale came with version 3, damage_buffer with 4.
constexpr uint32_t kScaleVersion = 3;
constexpr uint32_t kDamageBufferVersion = 4;

// Calls `run` with the pixels of each run of cells along a row that
// `marked(row, column)` tells, on an image of `size` device pixels.
template <typename Marked, typename Run>
void forEachRun(QSize size, int columns, int rows, const Marked& marked, const Run& run) {
    for (int row = 0; row < rows; ++row) {
        const int top = row * ChangedCells::kHeight;
        const int height = std::min(ChangedCells::kHeight, size.height() - top);
        for (int col = 0; col < columns;) {
            if (!marked(row, col)) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < columns && marked(row, col)) ++col;
            const int left = first * ChangedCells::kWidth;
            run(QRect(left, top, std::min(col * ChangedCells::kWidth, size.width()) - left, height));
        }
    }
}

}  // namespace

std::unique_ptr<WaylandAreaPresenter> WaylandAreaPresenter::create(QWidget& window) {
    if (!qGuiApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !window.isWindow())
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display) return nullptr;
    std::unique_ptr<WaylandAreaPresenter> presenter(new WaylandAreaPresenter(display, window));
    if (!presenter->bind()) return nullptr;
    return presenter;
}

WaylandAreaPresenter::WaylandAreaPresenter(wl_display* display, QWidget& window) : display_(display), window_(window) {
    // Qt paints over the part: its picture of the window takes the strips
    // away once it holds all of the part, which its backing store has not
    // had since the strips showed it.
    paintWatch_ = std::make_unique<EventWatch>(QEvent::Paint, [this](QEvent* event) {
        const QRegion& painted = static_cast<QPaintEvent*>(event)->region();
        if (!mapped_ || !painted.intersects(logical_)) return;
        if (painted.intersected(logical_) != QRegion(logical_))
            window_.update(logical_);
        else
            withdraw();
    });
    window_.installEventFilter(paintWatch_.get());
    // Qt may make the window's surface anew after it was hidden.
    hideWatch_ = std::make_unique<EventWatch>(QEvent::Hide, [this](QEvent*) { dropStrips(); });
    window_.installEventFilter(hideWatch_.get());
    surfaceWatch_ = std::make_unique<EventWatch>(QEvent::PlatformSurface, [this](QEvent* event) {
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            dropStrips();
    });
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(surfaceWatch_.get());
}

bool WaylandAreaPresenter::bind() {
    // The globals are bound in a queue of their own: their events never wake Qt's reader's handlers.
    queue_ = wl_display_create_queue(display_);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
            auto* p = static_cast<WaylandAreaPresenter*>(data);
            if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !p->compositor_) {
                p->compositorVersion_ = std::min(version, kDamageBufferVersion);
                p->compositor_ = static_cast<wl_compositor*>(
                    wl_registry_bind(registry, name, &wl_compositor_interface, p->compositorVersion_));
            } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && !p->subcompositor_) {
                p->subcompositor_ =
                    static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
            } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !p->shm_) {
                // XRGB8888 is a format every compositor takes.
                p->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry_, &listener, this);
    if (wl_display_roundtrip_queue(display_, queue_) < 0) return false;
    return compositor_ && compositorVersion_ >= kScaleVersion && subcompositor_ && shm_;
}

WaylandAreaPresenter::~WaylandAreaPresenter() {
    dropStrips();
    if (shm_) wl_shm_destroy(shm_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    if (queue_) wl_event_queue_destroy(queue_);
}

wl_surface* WaylandAreaPresenter::windowSurface(QPoint& origin, int& scale) const {
    QWindow* handle = window_.windowHandle();
    QPlatformWindow* platform = handle ? handle->handle() : nullptr;
    if (!platform) return nullptr;
    // The buffer scale, which is whole on Wayland; Qt's own scale factor comes on top.
    const qreal ratio = platform->devicePixelRatio();
    scale = static_cast<int>(ratio);
    if (scale < 1 || scale != ratio) return nullptr;
    // Decorations Qt draws itself lie in the same surface, before the content.
    const QMargins margins = platform->frameMargins();
    origin = QPoint(margins.left(), margins.top());
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", handle));
}

void WaylandAreaPresenter::layOut(wl_surface* parent, int scale, QSize size) {
    dropStrips();
    parent_ = parent;
    scale_ = scale;
    size_ = size;
    columns_ = (size.width() + ChangedCells::kWidth - 1) / ChangedCells::kWidth;
    const int height = kStripHeight * scale;  // a whole number of rows of cells
    for (int top = 0; top < size.height(); top += height) {
        Strip strip;
        strip.top = top;
        strip.height = std::min(height, size.height() - top);
        strip.firstRow = top / ChangedCells::kHeight;
        strip.rows = (strip.height + ChangedCells::kHeight - 1) / ChangedCells::kHeight;
        strip.surface = wl_compositor_create_surface(compositor_);
        strip.subsurface = wl_subcompositor_get_subsurface(subcompositor_, strip.surface, parent);
        wl_subsurface_set_desync(strip.subsurface);
        // Clicks and the pointer's moves go to the window below.
        wl_region* none = wl_compositor_create_region(compositor_);
        wl_surface_set_input_region(strip.surface, none);
        wl_region_destroy(none);
        // All of it hides the window below: the compositor draws only this.
        wl_region* all = wl_compositor_create_region(compositor_);
        wl_region_add(all, 0, 0, size.width() / scale, strip.height / scale);
        wl_surface_set_opaque_region(strip.surface, all);
        wl_region_destroy(all);
        wl_surface_set_buffer_scale(strip.surface, scale);
        strips_.push_back(std::move(strip));
    }
}

WaylandAreaPresenter::Buffer* WaylandAreaPresenter::newBuffer(Strip& strip) {
    if (strip.buffers.size() >= kMaxBuffers) return nullptr;
    const int stride = size_.width() * kBytesPerPixel;
    const size_t bytes = static_cast<size_t>(stride) * strip.height;
    const int fd = memfd_create("karvo-area", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* data = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    close(fd);  // the compositor has its own
    auto b = std::make_unique<Buffer>();
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size_.width(), strip.height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    b->data = static_cast<uint8_t*>(data);
    b->bytes = bytes;
    b->owed.assign(static_cast<size_t>(columns_) * strip.rows, 1);
    static const wl_buffer_listener listener = {
        [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
    };
    wl_buffer_add_listener(b->buffer, &listener, b.get());
    strip.buffers.push_back(std::move(b));
    return strip.buffers.back().get();
}

void WaylandAreaPresenter::dropStrips() {
    for (Strip& strip : strips_) {
        for (const auto& b : strip.buffers) {
            wl_buffer_destroy(b->buffer);
            munmap(b->data, b->bytes);
        }
        wl_subsurface_destroy(strip.subsurface);
        wl_surface_destroy(strip.surface);
    }
    strips_.clear();
    parent_ = nullptr;
    place_ = QRect();
    size_ = QSize();
    synced_ = false;
    mapped_ = false;
}

void WaylandAreaPresenter::withdraw() {
    if (!mapped_) return;
    for (Strip& strip : strips_) {
        if (!synced_) wl_subsurface_set_sync(strip.subsurface);
        wl_surface_attach(strip.surface, nullptr, 0, 0);
        wl_surface_commit(strip.surface);
        for (const auto& b : strip.buffers) std::fill(b->owed.begin(), b->owed.end(), 1);
    }
    synced_ = true;
    mapped_ = false;
    wl_display_flush(display_);
}

QImage WaylandAreaPresenter::image(QSize size) { return QImage(size, QImage::Format_RGB32); }

void WaylandAreaPresenter::finish() { wl_display_roundtrip_queue(display_, queue_); }

bool WaylandAreaPresenter::present(const QImage& image, const ChangedCells& changed, QPoint at, bool, QSize shown) {
    if (!changed.any()) return true;
    if (image.format() != QImage::Format_RGB32 || changed.size() != image.size()) return false;
    // Releases of buffers, read by Qt's reader into this queue.
    wl_display_dispatch_queue_pending(display_, queue_);
    QPoint origin;
    int scale = 1;
    wl_surface* parent = windowSurface(origin, scale);
    const QSize size = shown.isValid() ? shown.boundedTo(image.size()) : image.size();
    // A buffer's size is whole surface coordinates.
    if (!parent || size.isEmpty() || at.x() % scale || at.y() % scale || size.width() % scale || size.height() % scale)
        return false;
    if (parent != parent_ || scale != scale_ || size != size_) layOut(parent, scale, size);

    // A free buffer for each strip that changed, or for all when they are not shown.
    auto marked = [&](const Strip& strip, int row, int col) { return changed.marked(col, strip.firstRow + row); };
    for (Strip& strip : strips_) {
        strip.next = nullptr;
        bool any = !mapped_;
        for (int row = 0; row < strip.rows && !any; ++row)
            for (int col = 0; col < columns_ && !any; ++col) any = marked(strip, row, col);
        if (!any) continue;
        // The free one shown last lags least: a compositor that has copied
        // a buffer lets it go before the next frame, and it is used again.
        for (const auto& b : strip.buffers)
            if (!b->busy && (!strip.next || b->shown > strip.next->shown)) strip.next = b.get();
        if (!strip.next) strip.next = newBuffer(strip);
        if (!strip.next) return false;
    }

    const int stride = size_.width() * kBytesPerPixel;
    const bool inBuffer = compositorVersion_ >= kDamageBufferVersion;
    for (Strip& strip : strips_) {
        // Every buffer lags behind where this frame changed; the one shown now catches up.
        for (int row = 0; row < strip.rows; ++row)
            for (int col = 0; col < columns_; ++col)
                if (marked(strip, row, col))
                    for (const auto& b : strip.buffers) b->owed[static_cast<size_t>(row) * columns_ + col] = 1;
        Buffer* to = strip.next;
        if (!to) continue;
        const QSize stripSize(size_.width(), strip.height);
        auto owed = [&](int row, int col) { return to->owed[static_cast<size_t>(row) * columns_ + col] != 0; };
        forEachRun(stripSize, columns_, strip.rows, owed, [&](const QRect& r) {
            const size_t bytes = static_cast<size_t>(r.width()) * kBytesPerPixel;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(to->data + y * stride + r.left() * kBytesPerPixel,
                            image.constScanLine(strip.top + y) + r.left() * kBytesPerPixel, bytes);
        });
        std::fill(to->owed.begin(), to->owed.end(), 0);

        // The strip showed the image as it was: only this frame's cells are damaged.
        auto damage = [&](const QRect& r) {
            if (inBuffer) return wl_surface_damage_buffer(strip.surface, r.x(), r.y(), r.width(), r.height());
            const QRect s(QPoint(r.left() / scale, r.top() / scale), QPoint(r.right() / scale, r.bottom() / scale));
            wl_surface_damage(strip.surface, s.x(), s.y(), s.width(), s.height());
        };
        if (!mapped_)
            damage(QRect(QPoint(), stripSize));
        else
            forEachRun(
                stripSize, columns_, strip.rows, [&](int row, int col) { return marked(strip, row, col); }, damage);
        if (synced_) wl_subsurface_set_desync(strip.subsurface);
        wl_surface_attach(strip.surface, to->buffer, 0, 0);
        to->busy = true;
        to->shown = ++shown_;
        wl_surface_commit(strip.surface);
    }
    synced_ = false;

    const QRect place(origin + at / scale, size / scale);
    const bool moved = place != place_;
    if (moved) {
        for (const Strip& strip : strips_)
            wl_subsurface_set_position(strip.subsurface, place.x(), place.y() + strip.top / scale);
        place_ = place;
        const qreal ratio = window_.devicePixelRatioF();
        logical_ = QRectF(QPointF(at) / ratio, QSizeF(size) / ratio).toAlignedRect();
    }
    // The strips' places and their first showing come with the window's
    // commit; Qt has sent all its own with its last picture.
    if (moved || !mapped_) wl_surface_commit(parent_);
    mapped_ = true;
    wl_display_flush(display_);
    return true;
}

}  // namespace karvo
