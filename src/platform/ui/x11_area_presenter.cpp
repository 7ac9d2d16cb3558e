#include "platform/ui/x11_area_presenter.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <QEvent>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace karvo {
namespace {

constexpr int kBytesPerPixel = 4;  // QImage::Format_RGB32, and a 32-bit ZPixmap

xcb_connection_t* xcb(void* connection) { return static_cast<xcb_connection_t*>(connection); }

// Tells of each expose of a window, before the window handles it.
class ExposeWatch final : public QObject {
public:
    explicit ExposeWatch(std::function<void()> exposed) : exposed_(std::move(exposed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose) exposed_();
        return false;
    }

private:
    std::function<void()> exposed_;
};

// The window's visual takes the image's bytes as they are: 32 bits a pixel,
// least significant byte first, red, green and blue in 0x00RRGGBB.
bool takesRgb32(xcb_connection_t* c, xcb_window_t window, int& depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    auto geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    auto attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool known = geometry && attributes;
    depth = geometry ? geometry->depth : 0;
    const xcb_visualid_t visual = attributes ? attributes->visual : 0;
    std::free(geometry);
    std::free(attributes);
    if (!known || (depth != 24 && depth != 32)) return false;
    bool pixels32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) pixels32 = f.data->bits_per_pixel == 32;
    if (!pixels32) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff;
    return false;
}

}  // namespace

std::unique_ptr<X11AreaPresenter> X11AreaPresenter::create(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window.isWindow()) return nullptr;
    xcb_connection_t* c = x11->connection();
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    int depth = 0;
    if (!takesRgb32(c, id, depth)) return nullptr;
    return std::unique_ptr<X11AreaPresenter>(new X11AreaPresenter(c, window, depth));
}

X11AreaPresenter::X11AreaPresenter(void* connection, QWidget& window, int depth)
    : connection_(connection), window_(window), depth_(depth) {
    // An expose shows the backing store's picture, older than the last put:
    // the area is painted anew, within the same expose.
    exposeWatch_ = std::make_unique<ExposeWatch>([this] {
        if (shown_.isEmpty()) return;
        const qreal ratio = window_.devicePixelRatioF();
        window_.update(QRectF(shown_.topLeft() / ratio, shown_.size() / ratio).toAlignedRect());
    });
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(exposeWatch_.get());
}

X11AreaPresenter::~X11AreaPresenter() {
    dropBuffer();
    if (gc_) xcb_free_gc(xcb(connection_), gc_);
    xcb_flush(xcb(connection_));
}

void X11AreaPresenter::followWindow() {
    // Qt may make the native window anew (another screen, a new parent).
    const auto id = static_cast<uint32_t>(window_.internalWinId());
    if (id == drawable_) return;
    xcb_connection_t* c = xcb(connection_);
    if (gc_) xcb_free_gc(c, gc_);
    gc_ = 0;
    drawable_ = id;
    if (!id) return;
    gc_ = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    buffer_.stale = QRect(QPoint(), size_);
}

bool X11AreaPresenter::ensureBuffer(QSize size) {
    if (size == size_ && buffer_.data) return true;
    dropBuffer();
    if (broken_ || size.isEmpty()) return false;
    xcb_connection_t* c = xcb(connection_);
    const size_t bytes = static_cast<size_t>(size.width()) * size.height() * kBytesPerPixel;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* data = id == -1 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    xcb_generic_error_t* error = nullptr;
    if (data != reinterpret_cast<void*>(-1)) {
        buffer_.segment = xcb_generate_id(c);
        // Read-only for the server: it only ever reads the pictures.
        error = xcb_request_check(c, xcb_shm_attach_checked(c, buffer_.segment, id, 1));
        buffer_.data = static_cast<uint8_t*>(data);
    }
    // Gone with the last detach, also when the program ends abruptly.
    if (id != -1) shmctl(id, IPC_RMID, nullptr);
    if (!buffer_.data || error) {
        // A server on another machine, or no shared memory to spare: the window paints as usual.
        std::free(error);
        if (buffer_.data) shmdt(buffer_.data);
        buffer_ = Buffer{};
        broken_ = true;
        return false;
    }
    buffer_.stale = QRect(QPoint(), size);
    size_ = size;
    return true;
}

void X11AreaPresenter::dropBuffer() {
    xcb_connection_t* c = xcb(connection_);
    if (buffer_.waiting) xcb_discard_reply(c, buffer_.reply);
    // The server keeps its own mapping until it handles the detach, after any put before it.
    if (buffer_.data) {
        xcb_shm_detach(c, buffer_.segment);
        shmdt(buffer_.data);
    }
    buffer_ = Buffer{};
    size_ = QSize();
}

bool X11AreaPresenter::ready(Buffer& b) {
    if (!b.waiting) return true;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(xcb(connection_), b.reply, &reply, &error)) return false;
    std::free(reply);
    std::free(error);
    b.waiting = false;
    return true;
}

bool X11AreaPresenter::present(const QImage& image, const QRegion& changed, QPoint at) {
    if (changed.isEmpty()) return true;
    if (image.format() != QImage::Format_RGB32 || !ensureBuffer(image.size())) return false;
    followWindow();
    Buffer& b = buffer_;
    if (!gc_ || !ready(b)) {
        b.stale |= changed;
        return false;
    }
    xcb_connection_t* c = xcb(connection_);
    const QRect whole(QPoint(), size_);
    const int stride = size_.width() * kBytesPerPixel;
    for (const QRect& r : (b.stale | changed) & whole) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(b.data + y * stride + r.left() * kBytesPerPixel,
                        image.constScanLine(y) + r.left() * kBytesPerPixel,
                        static_cast<size_t>(r.width()) * kBytesPerPixel);
    }
    b.stale = QRegion();
    for (const QRect& r : changed & whole)
        xcb_shm_put_image(c, drawable_, gc_, size_.width(), size_.height(), r.left(), r.top(), r.width(), r.height(),
                          at.x() + r.left(), at.y() + r.top(), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, b.segment, 0);
    // Its reply comes after the server has read the buffer: the buffer is free again then.
    b.reply = xcb_get_input_focus(c).sequence;
    b.waiting = true;
    xcb_flush(c);
    shown_ = QRect(at, size_);
    return true;
}

}  // namespace karvo
