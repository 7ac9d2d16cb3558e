#include "platform/ui/x11_area_presenter.h"

#include "platform/ui/changed_cells.h"
#include "platform/ui/draw_list.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <QEvent>
#include <QPaintEvent>
#include <QTimer>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace karvo {
namespace {

constexpr int kBytesPerPixel = 4;  // QImage::Format_RGB32, and a 32-bit ZPixmap

xcb_connection_t* xcb(void* connection) { return static_cast<xcb_connection_t*>(connection); }

// A round trip: the server has handled every request sent before.
void sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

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

// Shared-memory segments the server attaches: the copy buffer's, and those of
// the images made here, while those live.
struct X11AreaPresenter::Segments {
    explicit Segments(xcb_connection_t* c) : connection(c) {}
    xcb_connection_t* connection;
    std::vector<Segment> made;
    bool broken = false;  // shared memory would not attach: never again

    // A segment of `size` RGB32 pixels the server reads from; nullopt when none attaches.
    std::optional<Segment> attach(QSize size) {
        if (broken || size.isEmpty()) return std::nullopt;
        const size_t bytes = static_cast<size_t>(size.width()) * size.height() * kBytesPerPixel;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* data = id == -1 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        xcb_generic_error_t* error = nullptr;
        Segment s{0, nullptr, size};
        if (data != reinterpret_cast<void*>(-1)) {
            s.id = xcb_generate_id(connection);
            // Read-only for the server: it only ever reads the pictures.
            error = xcb_request_check(connection, xcb_shm_attach_checked(connection, s.id, id, 1));
            s.data = static_cast<uint8_t*>(data);
        }
        // Gone with the last detach, also when the program ends abruptly.
        if (id != -1) shmctl(id, IPC_RMID, nullptr);
        if (!s.data || error) {
            // A server on another machine, or no shared memory to spare: the window paints as usual.
            std::free(error);
            if (s.data) shmdt(s.data);
            broken = true;
            return std::nullopt;
        }
        return s;
    }
    // The server keeps its own mapping until it handles the detach, after any put before it.
    void detach(const Segment& s) {
        xcb_shm_detach(connection, s.id);
        shmdt(s.data);
    }
    const Segment* madeFor(const uint8_t* data, QSize size) const {
        for (const Segment& s : made)
            if (s.data == data && s.size == size) return &s;
        return nullptr;
    }
};

std::unique_ptr<X11AreaPresenter> X11AreaPresenter::create(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window.isWindow()) return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // $DISPLAY, Qt's display unless it was given another on its command line.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* shm =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_shm_id);
    int depth = 0;
    // The window is not there on another server.
    if (!shm || !shm->present || !takesRgb32(c, id, depth)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<X11AreaPresenter>(new X11AreaPresenter(c, x11->connection(), window, depth));
}

X11AreaPresenter::X11AreaPresenter(void* connection, void* qtConnection, QWidget& window, int depth)
    : connection_(connection),
      qtConnection_(qtConnection),
      window_(window),
      depth_(depth),
      segments_(std::make_shared<Segments>(xcb(connection))) {
    // An expose shows the backing store's picture, older than the last put:
    // the area is painted anew, within the same expose.
    exposeWatch_ = std::make_unique<EventWatch>(QEvent::Expose, [this](QEvent*) {
        if (shown_.isEmpty()) return;
        const qreal ratio = window_.devicePixelRatioF();
        window_.update(QRectF(shown_.topLeft() / ratio, shown_.size() / ratio).toAlignedRect());
    });
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(exposeWatch_.get());
    // Qt is about to paint over the part: its picture must land after the
    // last put, and the next put after it.
    paintWatch_ = std::make_unique<EventWatch>(QEvent::Paint, [this](QEvent* event) {
        const QRegion& painted = static_cast<QPaintEvent*>(event)->region();
        if (shown_.isEmpty()) {
            behindQt_ = true;
            return;
        }
        const int ratio = static_cast<int>(window_.devicePixelRatioF());
        const QRect area(shown_.topLeft() / ratio, shown_.size() / ratio);
        if (!painted.intersects(area)) return;
        waitForAll();
        if (unsynced_) {
            sync(xcb(connection_));
            unsynced_ = false;
        }
        behindQt_ = true;
    });
    window_.installEventFilter(paintWatch_.get());
    flushLater_ = std::make_unique<QTimer>();
    flushLater_->setSingleShot(true);
    QObject::connect(flushLater_.get(), &QTimer::timeout, [c = xcb(connection_)] { xcb_flush(c); });
}

X11AreaPresenter::~X11AreaPresenter() {
    dropBuffer();
    // The server frees the GC and the segment with the connection.
    xcb_disconnect(xcb(connection_));
}

void X11AreaPresenter::finish() {
    if (behindQt_) sync(xcb(qtConnection_));
    waitForAll();
    sync(xcb(connection_));
    unsynced_ = false;
}

void X11AreaPresenter::waitUntilRead() { waitFor(shared_); }

void X11AreaPresenter::waitForAll() {
    waitFor(shared_);
    waitFor(buffered_);
}

void X11AreaPresenter::waitFor(Pending& put) {
    if (!put.waiting) return;
    xcb_connection_t* c = xcb(connection_);
    void* reply = nullptr;
    if (!xcb_poll_for_reply(c, put.reply, &reply, nullptr)) {
        // The reply came long ago, as a rule: one read without a wait takes
        // it, where a wait would ask the socket first. Errors of the puts
        // come as events; they are only dropped.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
        if (!xcb_poll_for_reply(c, put.reply, &reply, nullptr)) reply = xcb_wait_for_reply(c, put.reply, nullptr);
    }
    std::free(reply);
    put.waiting = false;
}

void X11AreaPresenter::followWindow() {
    // Qt may make the native window anew (another screen, a new parent).
    const auto id = static_cast<uint32_t>(window_.internalWinId());
    if (id == drawable_) return;
    xcb_connection_t* c = xcb(connection_);
    if (gc_) xcb_free_gc(c, gc_);
    gc_ = 0;
    foreground_.reset();
    clipped_ = false;
    drawable_ = id;
    if (!id) return;
    gc_ = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

QImage X11AreaPresenter::image(QSize size) {
    std::optional<Segment> s = segments_->attach(size);
    if (!s) return QImage();
    segments_->made.push_back(*s);
    // The image may outlive the presenter; the connection's end detaches its segment then.
    struct Owner {
        std::weak_ptr<Segments> segments;
        uint8_t* data;
    };
    auto* owner = new Owner{segments_, s->data};
    auto release = [](void* info) {
        auto* o = static_cast<Owner*>(info);
        if (auto segments = o->segments.lock()) {
            auto& made = segments->made;
            const auto it = std::find_if(made.begin(), made.end(), [&](const Segment& m) { return m.data == o->data; });
            if (it != made.end()) {
                segments->detach(*it);
                made.erase(it);
            }
        } else {
            shmdt(o->data);
        }
        delete o;
    };
    return QImage(s->data, size.width(), size.height(), size.width() * kBytesPerPixel, QImage::Format_RGB32, release,
                  owner);
}

bool X11AreaPresenter::ensureBuffer(QSize size) {
    if (buffer_ && buffer_->size == size) return true;
    dropBuffer();
    buffer_ = segments_->attach(size);
    return buffer_.has_value();
}

void X11AreaPresenter::dropBuffer() {
    if (!buffer_) return;
    segments_->detach(*buffer_);
    buffer_.reset();
}

bool X11AreaPresenter::present(const QImage& image, const ChangedCells& changed, QPoint at, bool now,
                               QSize shown) {
    if (!changed.any()) return true;
    if (image.format() != QImage::Format_RGB32 || changed.size() != image.size()) return false;
    // An image made here is read by the server as it is; another is copied to the buffer.
    const Segment* from = segments_->madeFor(image.constBits(), image.size());
    if (!from && !ensureBuffer(image.size())) return false;
    if (!from) from = &*buffer_;
    if (!begin()) return false;
    xcb_connection_t* c = xcb(connection_);
    // The server is a frame behind: it reads the buffer still. Only the
    // memory written next waits: a thumb's put just before does not hold up
    // the band's.
    Pending& put = from == &*buffer_ ? buffered_ : shared_;
    waitFor(put);
    const QSize size = image.size();
    const QSize visible = shown.isValid() ? shown.boundedTo(size) : size;
    shown_ |= QRect(at, visible);

    // Each row of cells is a band of runs: the server copies only those.
    // A row whose runs are the row above's widens that band instead: a tall
    // syllable is then a few rectangles, not one a row.
    const int stride = size.width() * kBytesPerPixel;
    clip_.clear();
    size_t band = 0;  // where the last band's runs begin
    const int rows = (visible.height() + ChangedCells::kHeight - 1) / ChangedCells::kHeight;
    const int columns = (visible.width() + ChangedCells::kWidth - 1) / ChangedCells::kWidth;
    for (int row = 0; row < rows; ++row) {
        const int top = row * ChangedCells::kHeight;
        const int height = std::min(ChangedCells::kHeight, visible.height() - top);
        const size_t begin = clip_.size();
        for (int col = 0; col < columns;) {
            if (!changed.marked(col, row)) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < columns && changed.marked(col, row)) ++col;
            const int left = first * ChangedCells::kWidth;
            const int width = std::min(col * ChangedCells::kWidth, visible.width()) - left;
            if (from == &*buffer_)
                for (int y = top; y < top + height; ++y)
                    std::memcpy(from->data + y * stride + left * kBytesPerPixel,
                                image.constScanLine(y) + left * kBytesPerPixel,
                                static_cast<size_t>(width) * kBytesPerPixel);
            clip_.push_back({static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(width),
                             static_cast<uint16_t>(height)});
        }
        const size_t count = clip_.size() - begin;
        const bool same = count > 0 && begin - band == count && clip_[band].y + clip_[band].height == top &&
                          std::equal(clip_.begin() + band, clip_.begin() + begin, clip_.begin() + begin,
                                     [](const Run& a, const Run& b) { return a.x == b.x && a.width == b.width; });
        if (!same) {
            if (count > 0) band = begin;
            continue;
        }
        for (size_t i = band; i < begin; ++i) clip_[i].height += static_cast<uint16_t>(height);
        clip_.resize(begin);
    }
    if (clip_.empty()) return true;  // the changes lie where the window does not show the image
    // One put of the runs' bounds, clipped to the runs.
    int left = clip_.front().x, right = 0, bottom = 0;
    const int top = clip_.front().y;
    for (const Run& r : clip_) {
        left = std::min<int>(left, r.x);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    static_assert(sizeof(Run) == sizeof(xcb_rectangle_t));
    xcb_set_clip_rectangles(c, XCB_CLIP_ORDERING_YX_BANDED, gc_, static_cast<int16_t>(at.x()),
                            static_cast<int16_t>(at.y()), static_cast<uint32_t>(clip_.size()),
                            reinterpret_cast<const xcb_rectangle_t*>(clip_.data()));
    clipped_ = true;
    xcb_shm_put_image(c, drawable_, gc_, size.width(), size.height(), left, top, right - left, bottom - top,
                      at.x() + left, at.y() + top, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, from->id, 0);
    // Its reply comes after the server has read the buffer: the buffer is free again then.
    put = {true, xcb_get_input_focus(c).sequence};
    if (now) {
        xcb_flush(c);
    } else if (!flushLater_->isActive()) {
        flushLater_->start(0);
    }
    return true;
}

bool X11AreaPresenter::begin() {
    followWindow();
    xcb_connection_t* c = xcb(connection_);
    if (!gc_ || xcb_connection_has_error(c)) return false;
    // Errors of requests that have no reply come as events; a window Qt made anew is one.
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) std::free(e);
    if (behindQt_) {
        behindQt_ = false;
        sync(xcb(qtConnection_));
    }
    return true;
}

bool X11AreaPresenter::draw(const DrawList& drawing, QPoint at) {
    if (!begin()) return false;
    xcb_connection_t* c = xcb(connection_);
    if (drawing.imageGeneration != keptGeneration_) {
        dropKept();
        keptGeneration_ = drawing.imageGeneration;
    }
    if (clipped_) {
        const uint32_t none = XCB_NONE;
        xcb_change_gc(c, gc_, XCB_GC_CLIP_MASK, &none);
        clipped_ = false;
    }
    const std::vector<DrawList::Op>& ops = drawing.ops();
    QRect bounds;
    for (size_t i = 0; i < ops.size();) {
        const DrawList::Op& op = ops[i];
        const QPoint to = at + op.area.topLeft();
        bounds |= op.area;
        if (op.kind == DrawList::Kind::Fill) {
            // A run of fills in one colour is one request.
            clip_.clear();
            for (; i < ops.size() && ops[i].kind == DrawList::Kind::Fill && ops[i].pixel == op.pixel; ++i) {
                const QRect& r = ops[i].area;
                bounds |= r;
                clip_.push_back({static_cast<int16_t>(at.x() + r.left()), static_cast<int16_t>(at.y() + r.top()),
                                 static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
            }
            // A pixel of the window's depth: 24 bits but at 32.
            const uint32_t pixel = depth_ == 32 ? op.pixel : op.pixel & 0xffffff;
            if (foreground_ != pixel) {
                xcb_change_gc(c, gc_, XCB_GC_FOREGROUND, &pixel);
                foreground_ = pixel;
            }
            xcb_poly_fill_rectangle(c, drawable_, gc_, static_cast<uint32_t>(clip_.size()),
                                    reinterpret_cast<const xcb_rectangle_t*>(clip_.data()));
            continue;
        }
        const uint32_t pixmap = op.kind == DrawList::Kind::Copy ? keptPixmap(op.image) : 0;
        if (pixmap)
            xcb_copy_area(c, pixmap, drawable_, gc_, static_cast<int16_t>(op.from.x()),
                          static_cast<int16_t>(op.from.y()), static_cast<int16_t>(to.x()), static_cast<int16_t>(to.y()),
                          static_cast<uint16_t>(op.area.width()), static_cast<uint16_t>(op.area.height()));
        else
            putPixels(drawable_, op.image, op.from, to, op.area.size());
        ++i;
    }
    shown_ |= bounds.translated(at);
    unsynced_ = true;
    xcb_flush(c);
    return true;
}

uint32_t X11AreaPresenter::keptPixmap(const QImage& image) {
    if (image.format() != QImage::Format_RGB32 || image.isNull()) return 0;
    if (const auto it = kept_.find(image.cacheKey()); it != kept_.end()) return it->second.pixmap;
    const int64_t pixels = int64_t{image.width()} * image.height();
    if (pixels > kKeptPixels) return 0;
    if (keptPixels_ + pixels > kKeptPixels) dropKept();
    xcb_connection_t* c = xcb(connection_);
    const uint32_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, static_cast<uint8_t>(depth_), pixmap, drawable_, static_cast<uint16_t>(image.width()),
                      static_cast<uint16_t>(image.height()));
    putPixels(pixmap, image, QPoint(), QPoint(), image.size());
    kept_.emplace(image.cacheKey(), Kept{pixmap, pixels});
    keptPixels_ += pixels;
    return pixmap;
}

void X11AreaPresenter::dropKept() {
    for (const auto& [key, k] : kept_) xcb_free_pixmap(xcb(connection_), k.pixmap);
    kept_.clear();
    keptPixels_ = 0;
}

void X11AreaPresenter::putPixels(uint32_t drawable, const QImage& image, QPoint from, QPoint to, QSize size) {
    if (image.format() != QImage::Format_RGB32 || size.isEmpty()) return;
    xcb_connection_t* c = xcb(connection_);
    // What a request may hold, less its header.
    constexpr size_t kPutHeaderBytes = 32;
    const size_t rowBytes = static_cast<size_t>(size.width()) * kBytesPerPixel;
    const size_t most = size_t{xcb_get_maximum_request_length(c)} * 4 - kPutHeaderBytes;
    const int rowsPerPut = static_cast<int>(std::max<size_t>(1, most / rowBytes));
    const bool asItIs = static_cast<size_t>(image.bytesPerLine()) == rowBytes;  // whole rows, one after another
    for (int y = 0; y < size.height(); y += rowsPerPut) {
        const int rows = std::min(rowsPerPut, size.height() - y);
        const uint8_t* data = image.constScanLine(from.y() + y) + from.x() * kBytesPerPixel;
        if (!asItIs) {
            rows_.resize(static_cast<size_t>(rows) * size.width());
            for (int r = 0; r < rows; ++r)
                std::memcpy(rows_.data() + static_cast<size_t>(r) * size.width(),
                            image.constScanLine(from.y() + y + r) + from.x() * kBytesPerPixel, rowBytes);
            data = reinterpret_cast<const uint8_t*>(rows_.data());
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_, static_cast<uint16_t>(size.width()),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(to.x()), static_cast<int16_t>(to.y() + y), 0,
                      static_cast<uint8_t>(depth_), static_cast<uint32_t>(rows * rowBytes), data);
    }
}

}  // namespace karvo
