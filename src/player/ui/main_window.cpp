/*
 * Joins the player core to the screen: it keeps a picture of the face, lets the face model draw
 * into it, and turns mouse, keys and menu choices into calls on the core or the drive. Drawing
 * calls pass through onFace(), which updates the picture and then either hands the changed area to
 * a presenter or asks Qt for a repaint; paintEvent() copies from that picture. The lyric band
 * bypasses it and goes from its own bitmap to the window. Core and drive arrive with attach(),
 * after construction, so much of the code has to cope with null pointers until then.
 */
#include "player/ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "controls/main_face.h"
#include "platform/profile.h"
#include "platform/prompts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/changed_cells.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/painter_places.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "platform/ui/window_system.h"
#include "platform/ui_text.h"
#include "player/player_core.h"
#include "player/ui/face_widgets.h"
#include "resources/menus.h"

namespace karvo {
namespace {

// Until the window manager has framed a new window, its moves are not the user's.
constexpr int kSettleMs = 400;

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

void place(QWidget* w, const Rect& r) { w->setGeometry(toQRect(r)); }

}  // namespace

// Everything here works without a core or drive; the handlers look at core_ when they run. The
// buttons and the list must exist before makeFaceParts(), which looks them up, and before
// layOut(), which places them.
MainWindow::MainWindow(const BitmapStore& bitmaps, Prompts& prompts, ProfileFile& winIni)
    : bitmaps_(bitmaps),
      prompts_(prompts),
      winIni_(winIni),
      startMixer_(detachedStarter()) {
    setWindowTitle("KARVO CD");
    // Promises Qt that paintEvent() fills each requested pixel, so Qt does not clear the
    // background first and the face does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colors::kLightGrey));
    setPalette(pal);
    setAutoFillBackground(false);
    resize(550, 200);

    const std::pair<ButtonId, const char*> transport[] = {
        {ButtonId::Prev, "PREV"}, {ButtonId::Play, "PLAY"}, {ButtonId::Stop, "STOPPED"}, {ButtonId::nextBelow, "NEXT"}};
    for (const auto& [id, bitmap] : transport) {
        auto* button = new FaceButton(this, bitmaps_, false);
        button->state.bitmapName = bitmap;
        buttons_[id] = button;
    }
    auto* repeat = new FaceButton(this, bitmaps_, true);
    repeat->state.bitmapName = "NOTREPEAT";
    buttons_[ButtonId::Repeat] = repeat;
    trackList_ = new TrackListBox(this, bitmaps_);
    // Reads core_ at each paint, so entries drawn before attach() stay blank and a later core is
    // picked up without setting this again.
    trackList_->disc = [this]() -> const CurrentDisc* { return core_ ? &core_->disc() : nullptr; };

    // The buttons run the commands their keys run.
    const std::pair<ButtonId, int> clicks[] = {{ButtonId::Play, kCmdPlayPause},
                                               {ButtonId::Stop, kCmdStop},
                                               {ButtonId::nextBelow, kCmdNext},
                                               {ButtonId::Prev, kCmdPrev},
                                               {ButtonId::Repeat, kCmdRepeat}};
    for (const auto& [id, command] : clicks)
        connect(buttons_[id], &QAbstractButton::clicked, this, [this, command = command] { runCommand(command); });
    // `activated` fires for the user's choice, not when the program sets the index, so
    // selectTrack() following the playback does not start a track.
    connect(trackList_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (core_ && index >= 0) core_->trackChosen(trackList_->itemData(index).toInt());
    });

    for (const CommandEntry& c : commandSpecs()) {
        if (!c.key) continue;
        // The shortcut keeps only the command's id, so it can be made before bindOwnCommands()
        // gives the id something to do.
        auto* key = new QShortcut(QKeySequence(QString::fromLatin1(c.key)), this);
        connect(key, &QShortcut::activated, this, [this, id = c.id] { runCommand(id); });
    }
    bindOwnCommands();
    makeFaceParts();

    menu_ = std::make_unique<SystemMenu>(this, std::vector<MenuItem>{});
    connect(menu_.get(), &SystemMenu::chosen, this, [this](int id) { runCommand(id); });
    HelpViewer::closeWith(*this);
    layOut();
}

MainWindow::~MainWindow() = default;

// Neither object is owned. The menu is built again because its Drive entry depends on cd_, and the
// layout because the split between the sliders now comes from the core's settings.
void MainWindow::attach(PlayerCore& core, CdDriver& cd) {
    core_ = &core;
    cd_ = &cd;
    core.addObserver(*this);
    core.addObserver(teller_);
    rebuildMenu();
    layOut();
}

QWidget* MainWindow::button(ButtonId id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

std::string MainWindow::buttonBitmap(ButtonId id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? std::string() : it->second->state.bitmapName;
}

QComboBox* MainWindow::trackList() const { return trackList_; }

// ---- the face: the model draws, the window keeps the picture ----

void MainWindow::ensureFace() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    // The picture is held in device pixels: a window of 550 x 200 at ratio 1.5 needs 825 x 300.
    // The ratio is compared as well, since a new ratio with a matching pixel size would still
    // change the scale of the drawing.
    if (face_.size() == want && face_.devicePixelRatio() == dpr) return;
    face_ = QImage(want, QImage::Format_RGB32);
    face_.setDevicePixelRatio(dpr);
    face_.fill(toQColor(colors::kLightGrey));
    faceStale_ = true;
}

// `draw` returns the area it touched, in window coordinates. `straight` asks for that area to go
// to the screen without a Qt repaint; where this cannot be done, the area falls back to update().
void MainWindow::onFace(const std::function<Rect(Canvas&)>& draw, bool straight) {
    ensureFace();
    QPainter p(&face_);
    Canvas c(p, &bitmaps_);
    c.setFont(font());
    // Drawing goes onto an up-to-date face, as onto a window that has painted.
    if (faceStale_) {
        faceStale_ = false;
        // The whole face has just been redrawn and a full update posted, so presenting only the
        // small area would leave the rest of the window old.
        straight = false;
        paintFace(c);
        update();
    }
    const Rect area = draw(c);
    // The painter must let go of face_ before presentFace() reads its pixels.
    p.end();
    if (!straight || !presentFace(toQRect(area))) update(toQRect(area));
}

bool MainWindow::mayGoStraight(const QRect& area) const {
    if (area.isEmpty() || !isVisible() || isMinimized()) return false;
    // Children are Qt's to paint; a drawn part's stand-in paints only its focus frame.
    for (const QObject* o : children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // Separate windows, hidden children and children away from the area do not matter. Of the
        // rest, a visible button or list in the area forces the normal paint path, since writing
        // straight would paint over it.
        if (!w || w->isWindow() || !w->isVisible() || !w->geometry().intersects(area)) continue;
        if (!dynamic_cast<const FacePartWidget*>(w) || w->hasFocus()) return false;
    }
    return true;
}

// False means nothing was shown and the caller must repaint. There are two routes: a presenter
// that does not cover the window gets the whole face with the changed cells marked, and for one
// that does, a second presenter shows just a slider strip.
bool MainWindow::presentFace(const QRect& area) {
    if (!mayGoStraight(area)) return false;
    const auto [presenter, ratio] = presenter_.get();
    if (!presenter) return false;
    if (!faceCells_) faceCells_ = std::make_unique<ChangedCells>();
    if (!presenter->covers()) {
        if (faceCells_->size() != face_.size()) faceCells_->reset(face_.size());
        faceCells_->clear();
        // Cells count device pixels: an area at (10, 20) of 30 x 5 at ratio 2 is marked at (20,
        // 40) with 60 x 10.
        faceCells_->mark(QRect(area.topLeft() * ratio, area.size() * ratio));
        // With the band's frame, as a rule: one write wakes the server for both.
        return presenter->present(face_, *faceCells_, QPoint(), false);
    }
    // A presenter that covers the window shows a slider's thumb strip
    // alone, over the rest of the face, from the face's own pixels.
    const FaceLayout& layout = model_.layout();
    QRect strip = toQRect(layout.track.strip());
    PresenterSlot* slot = &trackThumbPresenter_;
    // The track slider is tried first, then the play order's. An area lying in neither strip, such
    // as the time display, gets no thumb presenter and returns false.
    if (!strip.contains(area)) {
        strip = toQRect(layout.playlist.strip());
        slot = &orderThumbPresenter_;
    }
    AreaPresenter* thumb = strip.contains(area) ? slot->get().presenter : nullptr;
    if (!thumb) return false;
    const QRect device(strip.topLeft() * ratio, strip.size() * ratio);
    // Guards the raw pixel access below, which would read outside the image if the strip reached
    // past the face.
    if (!face_.rect().contains(device)) return false;
    // A view into the face's pixels, not a copy. The start is moved right by the strip's left edge
    // times the pixel size (40 pixels are 160 bytes) and the row stride stays the face's, so each
    // row begins at the strip. It is valid only while face_ keeps its buffer.
    const QImage part(face_.constScanLine(device.top()) + device.left() * sizeof(QRgb), device.width(),
                      device.height(), face_.bytesPerLine(), QImage::Format_RGB32);
    if (faceCells_->size() != part.size()) faceCells_->reset(part.size());
    faceCells_->clear();
    // Relative to the strip, because `part` starts there: an area at 130 in a strip at 100 with
    // ratio 2 is marked at 60.
    faceCells_->mark(QRect((area.topLeft() - strip.topLeft()) * ratio, area.size() * ratio));
    return thumb->present(part, *faceCells_, device.topLeft());
}

void MainWindow::paintFace(Canvas& c) {
    // The band is shown whole after the face is.
    bandStale_ = true;
    model_.paint(c, scene());
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // May replace face_ after a change of size or ratio and mark it stale, so it has to run before
    // faceStale_ is tested.
    ensureFace();
    if (faceStale_) {
        QPainter fp(&face_);
        Canvas c(fp, &bitmaps_);
        c.setFont(font());
        faceStale_ = false;
        paintFace(c);
    }
    QPainter p(this);
    // The face is opaque: copied, not blended. One rectangle at a time, as
    // the raster engine hands a copy clipped to several rectangles (the band
    // and a slider strip in one frame) to its thread pool instead.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The band's picture goes straight from its bitmap to the window; the
    // face shows around it (and in its place while no song shows).
    QRegion face = event->region();
    if (lyricBand_) {
        const QRect band = toQRect(model_.layout().lyricBand);
        Canvas c(p, &bitmaps_);
        for (const QRect& r : face & band) {
            p.setClipRect(r);
            // The callback returns what it covered, and only that is taken off the region.
            // Limiting it to `r`, the clip in force, keeps pixels that were clipped away in the
            // face's share.
            face -= lyricBand_(c, band) & r;
        }
    }
    const qreal dpr = face_.devicePixelRatio();
    for (const QRect& r : face) {
        p.setClipRect(r);
        // The target is in window coordinates and the source in image pixels: at ratio 1.5 a 20 x
        // 20 square at (10, 10) is copied from (15, 15), 30 x 30.
        p.drawImage(r, face_, QRectF(r.topLeft() * dpr, r.size() * dpr));
    }
}

// Collected anew for each call, so the model sees the player as it is now. The disc is passed as a
// pointer into the core, so a scene is meant for immediate use and not for keeping.
FaceScene MainWindow::scene() const {
    FaceScene s;
    s.volume = cd_ ? cd_->cdGetVolume() : 0;
    s.paused = paused_;
    s.songTimed = songTimed_;
    if (!core_) return s;
    const PlayOrder& order = core_->order();
    s.disc = &core_->disc();
    s.discLoaded = core_->discLoaded();
    s.order = order.tracks();
    // Left unset when the order has no current entry, so the model can tell "no track" from index
    // 0.
    if (order.hasCurrent()) s.currentIndex = order.current();
    s.position = core_->position();
    s.rulerInk = core_->settings().scrollBarColor;
    // Left unset while a status is active, as the display then belongs to the status word.
    if (!core_->statusActive()) s.restingTime = core_->shownTime();
    s.secondaryWindowOpen = core_->secondaryWindowOpen();
    s.lyricMark = core_->settings().lyricMark;
    return s;
}

// ---- geometry: the book decides, the window places ----

WindowFacts MainWindow::windowFacts() const {
    WindowFacts f;
    f.minimized = isMinimized();
    f.maximized = isMaximized() || isFullScreen();
    const QRect frame = frameGeometry();
    // The edges are computed from the size, because QRect::right() and bottom() are one pixel
    // short of the end that WindowRect uses.
    f.frame = WindowRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    // Wayland does not tell a program where its window stands, so the position in `frame` has no
    // meaning there.
    f.placeKnown = !onWayland();
    f.partCount = partCount();
    return f;
}

int MainWindow::partCount() const {
    if (!core_ || !core_->order().hasCurrent()) return 0;
    return core_->disc().track(core_->order().currentTrack()).partCount;
}

// What the window manager's frame adds to the client area: a frame 560 wide around a client of 550
// gives 10. Before framing both are the same and the result is 0.
QSize MainWindow::frameExtra() const {
    const QRect f = frameGeometry();
    return QSize(std::max(0, f.width() - width()), std::max(0, f.height() - height()));
}

void MainWindow::layOut() {
    // The model computes the rectangles first; the placing below only copies them. Before attach()
    // there are no settings, hence the default split.
    model_.layOut(width(), height(), core_ ? core_->settings().sliderSplit : FaceLayout::kDefaultSplit);
    const FaceLayout& l = model_.layout();
    place(buttons_[ButtonId::Prev], l.prevButton);
    place(buttons_[ButtonId::Play], l.playButton);
    place(buttons_[ButtonId::Stop], l.stopButton);
    place(buttons_[ButtonId::nextBelow], l.nextButton);
    place(buttons_[ButtonId::Repeat], l.repeatButton);
    place(trackList_, l.trackList);
    trackList_->setMaxVisibleItems(l.trackListRows);
    placeFaceParts();
    const QSize extra = frameExtra();
    // The layout's minimum counts the frame, Qt's minimum does not, so a frame 10 pixels wide
    // lowers the figure by 10. The floor of 1 keeps the size positive.
    setMinimumSize(std::max(1, FaceLayout::kMinWidth - extra.width()),
                   std::max(1, FaceLayout::kMinHeight - extra.height()));
    faceStale_ = true;
    update();
}

void MainWindow::resizeEvent(QResizeEvent*) {
    if (core_) {
        // The book sees the new facts before iconic() is asked. The follower is called only when
        // the book reports true.
        if (book_.windowResized(windowFacts(), core_->settings()) && frameFollower_) frameFollower_(frameGeometry());
        core_->setIconic(book_.iconic());
    }
    layOut();
    // Last, so that whoever rebuilds the surface finds the band's new rectangle in the layout.
    rebuildLyricsSurface();
}

void MainWindow::moveEvent(QMoveEvent*) {
    if (core_ && book_.windowMoved(windowFacts(), core_->settings()) && frameFollower_) frameFollower_(frameGeometry());
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && core_) {
        // Minimizing and restoring arrive as state changes, so the core learns here, too, whether
        // the window is iconic.
        book_.windowStateChanged(windowFacts(), core_->settings());
        core_->setIconic(book_.iconic());
    }
    QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window shown twice within the delay starts two timers; the second finds the book settled
    // and does nothing.
    if (!book_.settled()) QTimer::singleShot(kSettleMs, this, [this] { settleGeometry(); });
}

void MainWindow::settleGeometry() {
    if (book_.settled()) return;
    // Now that the frame is known, the stored rectangle is applied once more
    // so that its size counts the frame in.
    if (core_) {
        const WindowRect r = WindowBook::storedFrame(partCount(), core_->settings());
        placeWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // After the placement, so that the program's own move and resize are requested while the book
    // still counts the window as unsettled.
    book_.settle();
}

// Applies a size the book has waiting, if there is one. layoutDone() follows the resize, so the
// book hears of completion only after the size was requested.
void MainWindow::afterTick() {
    if (!core_) return;
    const std::optional<WindowRect> r = book_.pendingFrame(partCount(), core_->settings());
    if (!r) return;
    setWindowSize(r->right - r->left, r->bottom - r->top);
    book_.layoutDone();
}

void MainWindow::bringToFront(const QString& activationToken) { bringWindowToFront(*this, activationToken); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // The core is asked first, while the window and its settings are still in place; the close is
    // accepted in any case.
    if (core_) core_->closeQuery();
    event->accept();
    // The program ends with its main window, whatever else is open.
    QCoreApplication::quit();
}

// ---- PlayerView ----

void MainWindow::setCaption(std::string_view text) { setWindowTitle(uiText(text)); }
// Names are the user's own words and are shown as they are, whereas setCaption() sends its text
// through translation.
void MainWindow::setNamesCaption(std::string_view names) { setWindowTitle(toQString(names)); }

void MainWindow::setButtonBitmap(ButtonId id, std::string_view name) {
    auto it = buttons_.find(id);
    // An unknown id and an unchanged name both end here, which spares a repaint when the core
    // repeats itself.
    if (it == buttons_.end() || it->second->state.bitmapName == name) return;
    it->second->state.bitmapName = std::string(name.substr(0, 10));
    it->second->update();
}

void MainWindow::setModeButton(ModeState state) {
    onFace([&](Canvas& c) { return model_.showMode(c, static_cast<int>(state)); });
}

void MainWindow::setMenuCheck(MenuCheck item, bool checked) {
    if (menu_) menu_->setChecked(static_cast<int>(item), checked);
}

void MainWindow::enableImportDatabase(bool enabled) {
    // The flag is read in two places: menuItems() for the menu and needMet() for commands that
    // need the old database.
    importEnabled_ = enabled;
    rebuildMenu();
}

void MainWindow::setTrackList(std::span<const int> tracks) {
    const QSignalBlocker quiet(trackList_);
    trackList_->clear();
    for (int t : tracks) trackList_->addItem(QString::number(t), t);
    // Adding the first item to an empty combo box makes it current, so the choice is cleared again
    // once the list is full.
    trackList_->setCurrentIndex(-1);
}

void MainWindow::selectTrack(std::optional<int> track) {
    const QSignalBlocker quiet(trackList_);
    // findData() gives -1 for a track that is not in the list, which shows the same empty field as
    // no track.
    trackList_->setCurrentIndex(track ? trackList_->findData(*track) : -1);
}

void MainWindow::showTimeText(std::string_view text, bool clearFirst) {
    // The track slider's seconds move with the time shown.
    teller_.mark(FacePart::Display);
    teller_.mark(FacePart::TrackSlider);
    onFace([&](Canvas& c) { return model_.showTime(c, text, clearFirst); });
}

void MainWindow::clearStatusArea() {
    teller_.mark(FacePart::Display);  // a status word begins; not told again as it slides out
    onFace([&](Canvas& c) { return model_.clearStatus(c); });
}

void MainWindow::drawStatusWord(std::string_view text, int x) {
    teller_.mark(FacePart::TrackSlider);  // the slider goes on while the word hides the time
    onFace([&](Canvas& c) { return model_.showStatusWord(c, text, x); });
}

void MainWindow::redrawVolumeKnob(bool blinkPhase) {
    teller_.mark(FacePart::VolumeKnob);
    onFace([&](Canvas& c) { return model_.showKnob(c, cd_ ? cd_->cdGetVolume() : 0, blinkPhase); });
}

void MainWindow::invalidate(bool) {
    // Takes effect at the next paintEvent() or onFace(), whichever comes first; both redraw a
    // stale face in full.
    faceStale_ = true;
    update();
    for (auto& [id, b] : buttons_) b->update();
    trackList_->update();
}

void MainWindow::invalidateLyrics(int bottomInset) {
    onFace([&](Canvas& c) { return model_.eraseLyrics(c, bottomInset); });
    // The band's place has been wiped on the face, so the next frame must show the band whole and
    // not just its changed cells.
    bandStale_ = true;
}

void MainWindow::rebuildLyricsSurface() {
    if (lyricsRebuilder_) lyricsRebuilder_();
}

// `changed` and `cells` describe the same change, the first in the band's logical coordinates, the
// second in image pixels. The order of attempts is a full repaint if something is stale, then the
// presenter, then a repaint of the changed region.
void MainWindow::repaintLyricBand(const QRegion& changed, const ChangedCells* cells, const DrawList* drawing) {
    teller_.mark(FacePart::LyricBand);
    if (!lyricBand_) return;
    const QRect area = toQRect(model_.layout().lyricBand);
    // Shown at once: the frame is due now, and a posted update would cost the
    // event loop another wake-up.
    if (bandStale_ || faceStale_) {
        bandStale_ = false;
        repaint(area);
        return;
    }
    if (changed.isEmpty() || presentBand(changed, cells, drawing, area)) return;
    // Moves the region from band to window coordinates: with the band at (20, 150), a change at
    // (5, 3) is repainted at (25, 153). The intersection keeps it from spilling onto the face.
    repaint(changed.translated(area.topLeft()) & area);
}

QImage MainWindow::lyricBandPixels(QSize devicePixels) {
    AreaPresenter* presenter = presenter_.anyRatio();
    return presenter ? presenter->image(devicePixels) : QImage();
}

void MainWindow::lyricBandWillDraw() {
    if (AreaPresenter* presenter = presenter_.made()) presenter->waitUntilRead();
}

bool MainWindow::lyricBandDrawsOnServer() {
    AreaPresenter* presenter = presenter_.get().presenter;
    // Setting the variable to 0 turns this off; unset or with another value it follows the
    // presenter's ability. It is read at each call.
    return presenter && presenter->drawsOnServer() && qEnvironmentVariable("KARVO_SERVER_BAND") != QLatin1String("0");
}

// False sends the caller back to a Qt repaint. A drawing list, when given, is used in place of the
// band's pixels, and no presenter from get() leads to the scaled route.
bool MainWindow::presentBand(const QRegion& changed, const ChangedCells* cells, const DrawList* drawing,
                             const QRect& area) {
    if (!lyricBandImage_ || !mayGoStraight(area)) return false;
    const auto [presenter, ratio] = presenter_.get();
    if (!presenter) return presentScaledBand(cells, area);
    if (drawing) return presenter->draw(*drawing, area.topLeft() * ratio);
    const QImage* image = lyricBandImage_();
    if (!image) return false;
    // Cells can be used only if they were counted for an image of this size; otherwise they are
    // worked out from `changed` below, cut to the band and scaled to device pixels.
    if (cells && cells->size() == image->size()) return presenter->present(*image, *cells, area.topLeft() * ratio);
    ChangedCells device;
    device.reset(image->size());
    device.mark(changed & QRect(QPoint(), area.size()), ratio);
    return presenter->present(*image, device, area.topLeft() * ratio);
}

// The route for when get() offers no presenter but anyRatio() does. It needs cells that match the
// image, since nothing here rebuilds them from a region.
bool MainWindow::presentScaledBand(const ChangedCells* cells, const QRect& area) {
    AreaPresenter* presenter = presenter_.anyRatio();
    const QImage* image = presenter ? lyricBandImage_() : nullptr;
    if (!image || !cells || cells->size() != image->size()) return false;
    // The band copies its whole logical pixels that fit the area.
    const QSizeF size = image->deviceIndependentSize();
    const QRect logical(area.topLeft(), QSize(static_cast<int>(size.width()), static_cast<int>(size.height()))
                                            .boundedTo(area.size()));
    const qreal ratio = devicePixelRatioF();
    // The place is worked out again only when the rectangle or the ratio changes, not for each
    // frame. An empty result is kept as well and makes the return below false until one of them
    // changes.
    if (!bandPlace_ || bandPlace_->logical != logical || bandPlace_->ratio != ratio)
        bandPlace_ = ScaledPlace{logical, ratio, copiedPixels(logical, ratio)};
    const std::optional<QRect>& device = bandPlace_->device;
    return device && presenter->present(*image, *cells, device->topLeft(), true, device->size());
}

void MainWindow::showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) {
    // Called every frame: most frames the thumb stands on the same pixel.
    if (!faceStale_ && !model_.trackSlider().wouldShow(track, disc, position)) return;
    // The thumb moves a pixel many times a second: it goes the band's way,
    // without a repaint by Qt, which waits for the server before each (as
    // the play order's thumb).
    onFace([&](Canvas& c) { return model_.showTrackPosition(c, track, disc, position); }, true);
}

void MainWindow::setWindowSize(int width, int height) {
    const QSize extra = frameExtra();
    // The requested size includes the frame, but resize() sets the client area: 560 with a
    // 10-pixel frame becomes 550.
    resize(std::max(1, width - extra.width()), std::max(1, height - extra.height()));
}

void MainWindow::placeWindow(int left, int top, int width, int height) {
    // The compositor places windows on Wayland; a move would only put Qt's
    // idea of the place out of step with the popups anchored to it.
    if (!onWayland()) move(left, top);
    setWindowSize(width, height);
}

void MainWindow::restoreWindow() {
    if (isMinimized()) showNormal();
}

void MainWindow::drawPlaylistRuler(std::span<const int> order, bool erase) {
    // Without a core the scene has no disc or order to draw from, so the call is dropped. The same
    // holds for the rulers and the play order's thumb below.
    if (core_) onFace([&](Canvas& c) { return model_.drawPlaylistRuler(c, scene(), order, erase); });
}

void MainWindow::drawTrackRuler(std::optional<int> track) {
    if (core_) onFace([&](Canvas& c) { return model_.drawTrackRuler(c, scene(), track); });
}

void MainWindow::showPlaylistPosition(std::span<const int> order, int currentIndex, DiscPosition position) {
    if (core_)
        onFace([&](Canvas& c) { return model_.showPlaylistPosition(c, scene(), order, currentIndex, position); },
               true);
}

void MainWindow::openProgramWindow() {
    // The windows are opened by functions set from outside; while one is unset, the request is
    // ignored.
    if (openers_.programWindow) openers_.programWindow();
}
void MainWindow::openDiscViewer() {
    if (openers_.discViewer) openers_.discViewer();
}
void MainWindow::openLyricsWindow(int track) {
    if (openers_.lyricsWindow) openers_.lyricsWindow(track);
}
void MainWindow::openTimingDialog(int track) {
    if (openers_.timingDialog) openers_.timingDialog(track);
}
void MainWindow::openSyllableDialog(int track) {
    if (openers_.syllableDialog) openers_.syllableDialog(track);
}

// Kept here for scene(), which reads it at each drawing. A cued player counts as paused.
void MainWindow::stateChanged(PlayState state) { paused_ = state == PlayState::Paused || state == PlayState::Cued; }

void MainWindow::lyricsLoaded(bool timed) { songTimed_ = timed; }

// ---- the mouse: the model decides, the window carries it out ----

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    carryOut(model_.press(at.x(), at.y(), scene()));
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so this also runs for moves without a button held.
    if (activity_) {
        activity_(isActiveWindow());
        emit idleWanted();
    }
    const QPoint at = event->position().toPoint();
    carryOut(model_.move(at.x(), at.y(), scene()));
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) return;
    carryOut(model_.release());
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Needs the drive but not the core, which is why the volume device branch in carryOut() tests
    // core_ again.
    if (event->button() == Qt::LeftButton && cd_) carryOut(model_.doubleClick(at.x(), at.y()));
}

void MainWindow::carryOut(const FaceCommand& c) {
    using Kind = FaceCommand::Kind;
    // Done ahead of the switch, because a command of kind None can still carry a new cursor.
    if (c.cursor) setCursor(*c.cursor == FaceCursor::SizeHorizontal ? Qt::SizeHorCursor : Qt::ArrowCursor);
    switch (c.kind) {
        case Kind::None:
            return;
        case Kind::nextBelow:
            return core_->next();
        case Kind::Previous:
            return core_->prev();
        case Kind::SeekForward:
            return core_->seek(+1);
        case Kind::SeekBack:
            return core_->seek(-1);
        case Kind::ModeThird:
            return core_->modeButton(c.third == 0 ? ModeThird::Left : c.third == 1 ? ModeThird::Middle : ModeThird::Right);
        case Kind::ToggleTime:
            return core_->toggleElapsedMode();
        case Kind::DragStarted:
            core_->showStatus(c.status);
            if (c.drag == FaceDrag::PlaylistThumb) core_->setPlaylistDragging(true);
            if (c.drag == FaceDrag::Volume) {
                core_->setVolumeDragging(true);
                // Keeps the moves and the release coming here when the pointer leaves the window
                // during the drag. It is paired with the releaseMouse() calls under VolumeReleased
                // and ChooseVolumeDevice.
                grabMouse();
            }
            return;
        case Kind::ThumbMoved:
            return onFace([&](Canvas& canvas) { return model_.followThumb(canvas, scene(), c); });
        case Kind::SplitMoved:
            core_->settings().sliderSplit = c.ratio;
            faceStale_ = true;
            // The whole face is stale and will be redrawn in the picture, but only the area
            // returned by moveSplit() is copied to the screen. moveSplit() runs before
            // placeFaceParts(), which reads the new layout.
            update(toQRect(model_.moveSplit(c)));
            return placeFaceParts();
        case Kind::LyricMarkMoved:
            core_->settings().lyricMark = c.ratio;
            return invalidateLyrics(FaceLayout::kLyricBottomInset);
        case Kind::VolumeAt:
            core_->setVolume(model_.volumeAt(c));
            // The knob is drawn from the volume read back from the drive, so it shows what was
            // really set.
            return redrawVolumeKnob(false);
        case Kind::ThumbDropped: {
            const DiscPosition resumeAt = model_.dropThumb(c, scene());
            // The dragging flag is cleared before playback resumes, so the core does not resume
            // while it still believes the thumb is held.
            if (c.drag == FaceDrag::PlaylistThumb) core_->setPlaylistDragging(false);
            // Track 0 means the drop gave no place to resume from, and playback is left alone.
            if (resumeAt.track() != 0) core_->resumeAfterDrag(resumeAt);
            return;
        }
        case Kind::VolumeReleased:
            core_->setVolumeDragging(false);
            releaseMouse();
            return redrawVolumeKnob(false);
        case Kind::ChooseVolumeDevice:
            // The first press of a double click may already have started a volume drag. It is
            // ended before the device choice opens, or this window would still hold the mouse
            // meanwhile.
            if (c.drag == FaceDrag::Volume) {
                if (core_) core_->setVolumeDragging(false);
                releaseMouse();
            }
            selectVolumeDevice(*cd_, winIni_, nullptr, volumeScript_);
            if (core_) core_->volumeChanged();
            return redrawVolumeKnob(false);
        case Kind::StageDisplay:
            return runCommand(kCmdStageDisplay);
    }
}

// ---- the menu and commands ----

std::vector<MenuItem> MainWindow::menuItems() const {
    const bool reshuffle = core_ && core_->settings().reshuffleAtEnd;
    const bool autoplay = core_ && core_->settings().autoplayUnrecognized;
    std::vector<MenuItem> items = playerSystemMenu(importEnabled_, reshuffle, autoplay);
    if (cd_) {
        // Both insertions are at the front, so the one made second ends up first: the Drive popup,
        // then the line, then the player's items.
        items.insert(items.begin(), MenuItem::line());
        items.insert(items.begin(), MenuItem::popup(KARVO_TEXT("karvo", "Drive"), menuOf(CommandPlace::DriveMenu, commands_)));
    }
    return items;
}

void MainWindow::rebuildMenu() {
    if (menu_) menu_->setItems(menuItems());
}

// Needs that concern the drive are unmet without one. The last return covers a value outside the
// listed needs.
bool MainWindow::needMet(CommandNeed need) const {
    switch (need) {
        case CommandNeed::Nothing:
            return true;
        case CommandNeed::VirtualTray:
            return cd_ && cd_->drive().abilities().virtualTray;
        case CommandNeed::Eject:
            return cd_ && cd_->drive().abilities().ejects;
        case CommandNeed::OldDatabase:
            return importEnabled_;
    }
    return false;
}

// ---- keyboard and screen readers ----

void MainWindow::makeFaceParts() {
    const std::pair<FacePart, ButtonId> buttons[] = {{FacePart::RepeatButton, ButtonId::Repeat},
                                                     {FacePart::PrevButton, ButtonId::Prev},
                                                     {FacePart::PlayButton, ButtonId::Play},
                                                     {FacePart::StopButton, ButtonId::Stop},
                                                     {FacePart::NextButton, ButtonId::nextBelow}};
    for (const auto& [part, id] : buttons) {
        markFacePart(*buttons_[id], part);
        faceParts_[part] = buttons_[id];
    }
    // Qt would read the list by its entries' text, which is the bare track number.
    markFacePart(*trackList_, FacePart::TrackList);
    faceParts_[FacePart::TrackList] = trackList_;
    for (FacePart part : kFaceParts)
        if (!faceParts_.count(part)) faceParts_[part] = new FacePartWidget(part, this);
    QWidget* previous = nullptr;
    for (FacePart part : kFaceParts) {
        // Qt sets the tab order in pairs, so the chain grows link by link: first to second, second
        // to third. The order of kFaceParts is thus the order of the Tab key.
        if (previous) setTabOrder(previous, faceParts_[part]);
        previous = faceParts_[part];
    }
}

void MainWindow::placeFaceParts() {
    const FaceLayout& l = model_.layout();
    const std::pair<FacePart, Rect> drawn[] = {{FacePart::Display, l.display},
                                               {FacePart::ModeButton, l.modeButton},
                                               {FacePart::PlaylistSlider, l.playlist.ruler()},
                                               {FacePart::TrackSlider, l.track.ruler()},
                                               {FacePart::LyricBand, l.lyricBand},
                                               {FacePart::VolumeKnob, l.knob}};
    for (const auto& [part, r] : drawn)
        if (QWidget* w = facePart(part)) place(w, r);
}

QWidget* MainWindow::facePart(FacePart part) const {
    auto it = faceParts_.find(part);
    return it == faceParts_.end() ? nullptr : it->second;
}

// A snapshot of what the face shows, for readFace() to put into words. Without a core it holds
// just the play button's bitmap and, given a drive, the volume.
FaceShown MainWindow::faceShown() const {
    FaceShown s;
    // at() relies on the constructor having made the Play button; a missing entry would throw.
    s.playBitmap = buttons_.at(ButtonId::Play)->state.bitmapName;
    if (cd_) s.volume = cd_->cdGetVolume();
    if (!core_) return s;
    s.statusActive = core_->statusActive();
    s.statusText = core_->statusText();
    s.shownTime = core_->shownTime();
    s.elapsedMode = core_->elapsedMode();
    s.discLoaded = core_->discLoaded();
    s.mode = model_.modeButton().text();
    s.repeat = core_->disc().repeat;
    const PlayOrder& order = core_->order();
    s.orderCount = static_cast<int>(order.tracks().size());
    if (s.discLoaded && order.hasCurrent()) {
        // Counted from 1 for the listener: the first entry, index 0, is reported as 1.
        s.orderIndex = order.current() + 1;
        s.track = order.currentTrack();
        s.trackLength = core_->disc().track(s.track).length;
        // Before playback has started the drive's seconds are not asked for, and the track reads
        // as standing at 0.
        s.trackSeconds = core_->playStarted() && cd_ ? cd_->cdTrackSeconds() : 0;
        s.trackListText = "[" + std::to_string(s.track) + "] " + core_->disc().track(s.track).name;
    }
    if (sungLine_) s.sungLine = sungLine_();
    return s;
}

FaceReading MainWindow::faceReading(FacePart part) const { return readFace(part, faceShown()); }

void MainWindow::bindOwnCommands() {
    for (MenuCheck option : {MenuCheck::ReshuffleAtEnd, MenuCheck::AutoplayUnrecognized})
        commands_.bind(static_cast<int>(option), [this, option] {
            if (core_) core_->toggleOption(option);
        });
    commands_.bind(kCmdDefineMixer, [this] { defineMixer(prompts_, winIni_); });
    commands_.bind(kCmdAbout, [this] { openAboutDialog(this); });
    commands_.bind(kCmdHelp, [] { HelpViewer::showIndex(); });
    commands_.bind(kCmdMixer, [this] { startMixer(winIni_, startMixer_); });
    // Lambdas without captures, stored as plain function pointers; the core is passed when the
    // command runs, so binding works before there is one.
    const std::pair<int, void (*)(PlayerCore&)> transport[] = {
        {kCmdPlayPause, [](PlayerCore& c) { c.playPause(); }}, {kCmdStop, [](PlayerCore& c) { c.stop(); }},
        {kCmdNext, [](PlayerCore& c) { c.next(); }},           {kCmdPrev, [](PlayerCore& c) { c.prev(); }},
        {kCmdRepeat, [](PlayerCore& c) { c.repeat(); }}};
    for (const auto& [id, command] : transport)
        commands_.bind(id, [this, command = command] {
            if (core_) command(*core_);
        });
    for (int direction : {-1, +1}) {
        // One pass for -1 and one for +1 binds both ends of each pair, and the direction is copied
        // into the command.
        commands_.bind(direction < 0 ? kCmdSeekBack : kCmdSeekForward, [this, direction] {
            if (core_) core_->seek(direction);
        });
        commands_.bind(direction < 0 ? kCmdVolumeDown : kCmdVolumeUp, [this, direction] {
            if (!cd_) return;
            // Steps from the drive's present volume and not from a remembered one, so a change
            // made elsewhere is taken into account.
            cd_->cdSetVolume(face::steppedVolume(cd_->cdGetVolume(), direction));
            redrawVolumeKnob(false);
        });
    }
    // The four drive commands share one handler that passes its id along.
    for (int id : {kCmdOpenDrawer, kCmdCloseDrawer, kCmdLoadImage, kCmdEject})
        commands_.bind(id, [this, id] {
            if (cd_) runDriveCommand(id, cd_->drive(), prompts_);
        });
}


// ---- dropped files ----

void MainWindow::setFileDropHandler(std::function<void(const std::string&)> dropped) {
    fileDropped_ = std::move(dropped);
    // An empty handler turns dropping off again, so other programs are not offered a target that
    // does nothing.
    setAcceptDrops(static_cast<bool>(fileDropped_));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first address counts: with several files dragged, the first decides acceptance and
    // is the one dropEvent() loads.
    if (fileDropped_ && !urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    // Checked again at the drop, as the path is taken from this event's own data. It is copied
    // into the queued call, since the event is gone when that runs.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!fileDropped_ || urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // After the drop: the import may ask, and the dragging program should not wait on that.
    QMetaObject::invokeMethod(
        this, [this, path = fromQString(urls.first().toLocalFile())] { fileDropped_(path); }, Qt::QueuedConnection);
}

}  // namespace karvo
