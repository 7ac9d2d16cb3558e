#include "platform/ui/wayland_area_presenter.h"

#include "platform/ui/changed_cells.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace karvo {
namespace {

constexpr int kBytesPerPixel = 4;  // QImage::Format_RGB32, and WL_SHM_FORMAT_XRGB8888 in memory
// A compositor holds a buffer until it has shown the next one, and may be a
// frame behind still; a fourth is not waited for: Qt paints then.
constexpr size_t kMaxBuffers = 3;
// wl_surface.set_buffer_scale came with version 3, damage_buffer with 4.
constexpr uint32_t kScaleVersion = 3;
constexpr uint32_t kDamageBufferVersion = 4;

// Tells of each event of a type to an object, before the object handles it.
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
    // Qt paints over the part: its picture of the window takes the subsurface
    // away once it holds all of the part, which its backing store has not
    // had since the subsurface showed it.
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
    hideWatch_ = std::make_unique<EventWatch>(QEvent::Hide, [this](QEvent*) { dropSurface(); });
    window_.installEventFilter(hideWatch_.get());
    surfaceWatch_ = std::make_unique<EventWatch>(QEvent::PlatformSurface, [this](QEvent* event) {
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            dropSurface();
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
    dropSurface();
    dropBuffers();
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

WaylandAreaPresenter::Buffer* WaylandAreaPresenter::newBuffer() {
    if (buffers_.size() >= kMaxBuffers) return nullptr;
    const int stride = size_.width() * kBytesPerPixel;
    const size_t bytes = static_cast<size_t>(stride) * size_.height();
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
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size_.width(), size_.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    b->data = static_cast<uint8_t*>(data);
    b->bytes = bytes;
    b->owed.assign(static_cast<size_t>(columns_) * rows_, 1);
    static const wl_buffer_listener listener = {
        [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
    };
    wl_buffer_add_listener(b->buffer, &listener, b.get());
    buffers_.push_back(std::move(b));
    return buffers_.back().get();
}

void WaylandAreaPresenter::dropBuffers() {
    for (const auto& b : buffers_) {
        wl_buffer_destroy(b->buffer);
        munmap(b->data, b->bytes);
    }
    buffers_.clear();
}

void WaylandAreaPresenter::dropSurface() {
    if (subsurface_) wl_subsurface_destroy(subsurface_);
    if (surface_) wl_surface_destroy(surface_);
    subsurface_ = nullptr;
    surface_ = nullptr;
    parent_ = nullptr;
    place_ = QRect();
    synced_ = false;
    mapped_ = false;
    for (const auto& b : buffers_) std::fill(b->owed.begin(), b->owed.end(), 1);
}

void WaylandAreaPresenter::withdraw() {
    if (!mapped_) return;
    if (!synced_) {
        wl_subsurface_set_sync(subsurface_);
        synced_ = true;
    }
    wl_surface_attach(surface_, nullptr, 0, 0);
    wl_surface_commit(surface_);
    mapped_ = false;
    for (const auto& b : buffers_) std::fill(b->owed.begin(), b->owed.end(), 1);
    wl_display_flush(display_);
}

QImage WaylandAreaPresenter::image(QSize size) { return QImage(size, QImage::Format_RGB32); }

void WaylandAreaPresenter::finish() { wl_display_roundtrip_queue(display_, queue_); }

bool WaylandAreaPresenter::present(const QImage& image, const ChangedCells& changed, QPoint at, bool,
                                   QSize shown) {
    if (!changed.any()) return true;
    if (image.format() != QImage::Format_RGB32 || changed.size() != image.size()) return false;
    // Releases of buffers, read by Qt's reader into this queue.
    wl_display_dispatch_queue_pending(display_, queue_);
    QPoint origin;
    int scale = 1;
    wl_surface* parent = windowSurface(origin, scale);
    const QSize size = shown.isValid() ? shown.boundedTo(image.size()) : image.size();
    // A buffer's size is whole surface coordinates.
    if (!parent || size.isEmpty() || at.x() % scale || at.y() % scale || size.width() % scale ||
        size.height() % scale)
        return false;
    if (parent != parent_ || scale != scale_) dropSurface();
    if (!surface_) {
        surface_ = wl_compositor_create_surface(compositor_);
        subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, parent);
        wl_subsurface_set_desync(subsurface_);
        // Clicks and the pointer's moves go to the window below.
        wl_region* none = wl_compositor_create_region(compositor_);
        wl_surface_set_input_region(surface_, none);
        wl_region_destroy(none);
        wl_surface_set_buffer_scale(surface_, scale);
        parent_ = parent;
        scale_ = scale;
    }
    if (size != size_) {
        dropBuffers();
        size_ = size;
        columns_ = (size.width() + ChangedCells::kWidth - 1) / ChangedCells::kWidth;
        rows_ = (size.height() + ChangedCells::kHeight - 1) / ChangedCells::kHeight;
    }
    Buffer* to = nullptr;
    for (const auto& b : buffers_)
        if (!b->busy) to = b.get();
    if (!to) to = newBuffer();
    if (!to) return false;

    // Every buffer lags behind where this frame changed; the one shown now catches up.
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col)
            if (changed.marked(col, row))
                for (const auto& b : buffers_) b->owed[static_cast<size_t>(row) * columns_ + col] = 1;
    const int stride = size_.width() * kBytesPerPixel;
    for (int row = 0; row < rows_; ++row) {
        const int top = row * ChangedCells::kHeight;
        const int height = std::min(ChangedCells::kHeight, size_.height() - top);
        uint8_t* owed = to->owed.data() + static_cast<size_t>(row) * columns_;
        for (int col = 0; col < columns_;) {
            if (!owed[col]) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < columns_ && owed[col]) owed[col++] = 0;
            const int left = first * ChangedCells::kWidth;
            const size_t bytes = static_cast<size_t>(std::min(col * ChangedCells::kWidth, size_.width()) - left) *
                                 kBytesPerPixel;
            for (int y = top; y < top + height; ++y)
                std::memcpy(to->data + y * stride + left * kBytesPerPixel,
                            image.constScanLine(y) + left * kBytesPerPixel, bytes);
        }
    }

    // The surface showed the image as it was: only this frame's cells are damaged.
    const bool inBuffer = compositorVersion_ >= kDamageBufferVersion;
    auto damage = [&](int x, int y, int width, int height) {
        if (inBuffer) {
            wl_surface_damage_buffer(surface_, x, y, width, height);
        } else {
            const QRect r(QPoint(x / scale, y / scale), QPoint((x + width - 1) / scale, (y + height - 1) / scale));
            wl_surface_damage(surface_, r.x(), r.y(), r.width(), r.height());
        }
    };
    if (!mapped_) {
        damage(0, 0, size_.width(), size_.height());
    } else {
        for (int row = 0; row < rows_; ++row) {
            const int top = row * ChangedCells::kHeight;
            const int height = std::min(ChangedCells::kHeight, size_.height() - top);
            for (int col = 0; col < columns_;) {
                if (!changed.marked(col, row)) {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < columns_ && changed.marked(col, row)) ++col;
                const int left = first * ChangedCells::kWidth;
                damage(left, top, std::min(col * ChangedCells::kWidth, size_.width()) - left, height);
            }
        }
    }
    if (synced_) {
        wl_subsurface_set_desync(subsurface_);
        synced_ = false;
    }
    const QRect place(origin + at / scale, size / scale);
    const bool moved = place != place_;
    if (moved) {
        wl_subsurface_set_position(subsurface_, place.x(), place.y());
        place_ = place;
        const qreal ratio = window_.devicePixelRatioF();
        logical_ = QRectF(QPointF(at) / ratio, QSizeF(size) / ratio).toAlignedRect();
    }
    wl_surface_attach(surface_, to->buffer, 0, 0);
    to->busy = true;
    wl_surface_commit(surface_);
    // A subsurface's place and its first showing come with the window's
    // commit; Qt has sent all its own with its last picture.
    if (moved || !mapped_) wl_surface_commit(parent_);
    mapped_ = true;
    wl_display_flush(display_);
    return true;
}

}  // namespace karvo
