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
#include <cmath>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "controls/main_face.h"
#include "controls/window_book.h"
#include "platform/profile.h"
#include "platform/prompts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "player/player_core.h"
#include "player/ui/face_widgets.h"
#include "resources/menus.h"

namespace karvo {
namespace {

// Until the window manager has framed a new window, its moves are not the user's.
constexpr int kSettleMs = 400;
constexpr double kDefaultSplit = 0.75;

std::array<std::string, ModeButton::kMaxStates> modeNames() { return {"PROGRAM", "NORMAL", "SHUFFLE"}; }

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

void place(QWidget* w, const Rect& r) { w->setGeometry(toQRect(r)); }

}  // namespace

MainWindow::MainWindow(const BitmapStore& bitmaps, Prompts& prompts, ProfileFile& winIni)
    : bitmaps_(bitmaps),
      prompts_(prompts),
      winIni_(winIni),
      modeButton_(3, static_cast<int>(ModeState::Normal), modeNames(), 0, 3, 64, 24),
      startMixer_(detachedStarter()) {
    setWindowTitle("KARVO CD");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colors::kLightGrey));
    setPalette(pal);
    setAutoFillBackground(false);
    resize(550, 200);

    const std::pair<ButtonId, const char*> transport[] = {
        {ButtonId::Prev, "PREV"}, {ButtonId::Play, "PLAY"}, {ButtonId::Stop, "STOPPED"}, {ButtonId::Next, "NEXT"}};
    for (const auto& [id, bitmap] : transport) {
        auto* button = new FaceButton(this, bitmaps_, false);
        button->state.bitmapName = bitmap;
        buttons_[id] = button;
    }
    auto* repeat = new FaceButton(this, bitmaps_, true);
    repeat->state.bitmapName = "NOTREPEAT";
    buttons_[ButtonId::Repeat] = repeat;
    trackList_ = new TrackListBox(this, bitmaps_);
    trackList_->disc = [this]() -> const CurrentDisc* { return core_ ? &core_->disc() : nullptr; };

    auto click = [this](ButtonId id, std::function<void(PlayerCore&)> command) {
        connect(buttons_[id], &QAbstractButton::clicked, this, [this, command] {
            if (core_) command(*core_);
        });
    };
    click(ButtonId::Play, [](PlayerCore& c) { c.playPause(); });
    click(ButtonId::Stop, [](PlayerCore& c) { c.stop(); });
    click(ButtonId::Next, [](PlayerCore& c) { c.next(); });
    click(ButtonId::Prev, [](PlayerCore& c) { c.prev(); });
    click(ButtonId::Repeat, [](PlayerCore& c) { c.repeat(); });
    connect(trackList_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (core_ && index >= 0) core_->trackChosen(trackList_->itemData(index).toInt());
    });

    for (const CommandSpec& c : commandSpecs()) {
        if (!c.key) continue;
        auto* key = new QShortcut(QKeySequence(QString::fromLatin1(c.key)), this);
        connect(key, &QShortcut::activated, this, [this, id = c.id] { runCommand(id); });
    }
    bindOwnCommands();

    menu_ = std::make_unique<SystemMenu>(this, std::vector<MenuItem>{});
    connect(menu_.get(), &SystemMenu::chosen, this, [this](int id) { runCommand(id); });
    HelpViewer::closeWith(*this);
    layOut();
}

MainWindow::~MainWindow() = default;

void MainWindow::attach(PlayerCore& core, CdDriver& cd) {
    core_ = &core;
    cd_ = &cd;
    core.addObserver(*this);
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

// ---- the face ----

void MainWindow::ensureFace() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    if (face_.size() == want && face_.devicePixelRatio() == dpr) return;
    face_ = QImage(want, QImage::Format_RGB32);
    face_.setDevicePixelRatio(dpr);
    face_.fill(toQColor(colors::kLightGrey));
    faceStale_ = true;
}

void MainWindow::onFace(const std::function<void(Canvas&)>& draw, const Rect& area) {
    ensureFace();
    QPainter p(&face_);
    Canvas c(p, &bitmaps_);
    c.setFont(font());
    // Drawing goes onto an up-to-date face, as onto a window that has painted.
    if (faceStale_) {
        faceStale_ = false;
        paintFace(c);
        update();
    }
    draw(c);
    p.end();
    update(toQRect(area));
}

void MainWindow::paintFace(Canvas& c) {
    const int w = width(), h = height();
    c.fillRect(Rect{0, 0, w, h}, colors::kLightGrey);
    face::paintFrame(c, w, h);
    face::drawVolumeKnob(c, w, h, cd_ ? cd_->CdGetVolume() : 0, input_.drag() == FaceDrag::Volume, false);
    if (core_) {
        const Color ink = core_->settings().scrollBarColor;
        playlistSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), core_->order().tracks(), true, ink);
        trackSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), currentTrack(), true, ink);
        drawThumbs(c);
    } else {
        playlistSlider_.DrawRuler(c, CurrentDisc{}, false, {}, true, colors::kBlack);
        trackSlider_.DrawRuler(c, CurrentDisc{}, false, std::nullopt, true, colors::kBlack);
    }
    modeButton_.draw(c);
    if (lyricBand_) lyricBand_(c, toQRect(layout_.lyricBand));
    // The display comes back at once rather than at the next change of the time.
    if (core_ && !core_->statusActive() && !core_->shownTime().empty()) face::drawTime(c, core_->shownTime(), false);
}

std::optional<int> MainWindow::currentTrack() const {
    if (!core_ || !core_->order().hasCurrent()) return std::nullopt;
    return core_->order().currentTrack();
}

int MainWindow::thumbX(const Slider& s) const { return s.dragging() ? input_.dragX() : s.thumbX(); }

// Both strips were erased: their thumbs are drawn again where they are.
void MainWindow::drawThumbs(Canvas& c) {
    if (!core_ || !core_->discLoaded() || !core_->order().hasCurrent()) return;
    const PlayOrder& order = core_->order();
    const DiscPosition pos = core_->position();
    playlistSlider_.markStripErased();
    playlistSlider_.ShowPosition(c, order.tracks(), order.current(), core_->disc(), pos, thumbX(playlistSlider_));
    trackSlider_.markStripErased();
    trackSlider_.ShowPosition(c, order.currentTrack(), core_->disc(), pos, thumbX(trackSlider_));
}

void MainWindow::paintEvent(QPaintEvent* event) {
    ensureFace();
    if (faceStale_) {
        QPainter fp(&face_);
        Canvas c(fp, &bitmaps_);
        c.setFont(font());
        faceStale_ = false;
        paintFace(c);
    }
    QPainter p(this);
    p.drawImage(
        event->rect(), face_,
        QRectF(event->rect().topLeft() * face_.devicePixelRatio(), event->rect().size() * face_.devicePixelRatio()));
}

// ---- layout ----

int MainWindow::partCount() const {
    if (!core_ || !core_->order().hasCurrent()) return 0;
    return core_->disc().track(core_->order().currentTrack()).partCount;
}

QSize MainWindow::frameExtra() const {
    const QRect f = frameGeometry();
    return QSize(std::max(0, f.width() - width()), std::max(0, f.height() - height()));
}

WindowRect MainWindow::frameRect() const {
    const QRect f = frameGeometry();
    int left = f.left(), top = f.top();
    // Wayland tells a program nothing of where its window is: keep the place stored.
    if (core_ && QGuiApplication::platformName().startsWith("wayland")) {
        left = core_->settings().windowLeft;
        top = core_->settings().windowTop;
    }
    return WindowRect{left, top, left + f.width(), top + f.height()};
}

void MainWindow::placeSliders() {
    layout_ = FaceLayout::forClient(width(), height(), core_ ? core_->settings().sliderSplit : kDefaultSplit);
    playlistSlider_.Resize(layout_.playlist.x, layout_.playlist.baseline, layout_.playlist.width);
    trackSlider_.Resize(layout_.track.x, layout_.track.baseline, layout_.track.width);
}

void MainWindow::layOut() {
    placeSliders();
    place(buttons_[ButtonId::Prev], layout_.prevButton);
    place(buttons_[ButtonId::Play], layout_.playButton);
    place(buttons_[ButtonId::Stop], layout_.stopButton);
    place(buttons_[ButtonId::Next], layout_.nextButton);
    place(buttons_[ButtonId::Repeat], layout_.repeatButton);
    place(trackList_, layout_.trackList);
    trackList_->setMaxVisibleItems(layout_.trackListRows);
    modeButton_.Place(layout_.modeButton.left, layout_.modeButton.top);
    const QSize extra = frameExtra();
    setMinimumSize(std::max(1, FaceLayout::kMinWidth - extra.width()),
                   std::max(1, FaceLayout::kMinHeight - extra.height()));
    faceStale_ = true;
    update();
}

void MainWindow::resizeEvent(QResizeEvent*) {
    // A maximised window is not the size the user gave it.
    if (settled_ && core_ && !isMaximized() && !isFullScreen())
        book_.sized(isMinimized(), frameRect(), partCount(), core_->settings());
    if (frameFollower_ && !isMinimized()) frameFollower_(frameGeometry());
    if (core_) core_->setIconic(book_.iconic());
    layOut();
    rebuildLyricsSurface();
}

void MainWindow::moveEvent(QMoveEvent*) {
    if (settled_ && core_) book_.moved(isMinimized(), frameRect(), partCount(), core_->settings());
    if (frameFollower_ && !isMinimized() && !book_.layoutPending()) frameFollower_(frameGeometry());
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && core_ && settled_) {
        const bool minimized = isMinimized();
        if (minimized != book_.iconic()) book_.sized(minimized, frameRect(), partCount(), core_->settings());
        core_->setIconic(book_.iconic());
    }
    QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!settled_) QTimer::singleShot(kSettleMs, this, [this] { settleGeometry(); });
}

void MainWindow::settleGeometry() {
    if (settled_) return;
    // Now that the frame is known, the stored rectangle is applied once more
    // so that its size counts the frame in.
    if (core_) {
        const SettingsRecord& s = core_->settings();
        const int height = s.windowHeights[std::clamp(partCount(), 0, kWindowHeightCount - 1)];
        placeWindow(s.windowLeft, s.windowTop, s.windowRight - s.windowLeft, height);
    }
    settled_ = true;
}

void MainWindow::bringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::afterTick() {
    if (!core_ || !book_.layoutPending() || book_.iconic()) return;
    const SettingsRecord& s = core_->settings();
    setWindowSize(s.windowRight - s.windowLeft, s.windowHeights[std::clamp(partCount(), 0, kWindowHeightCount - 1)]);
    book_.layoutDone();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (core_) core_->closeQuery();
    event->accept();
    // The program ends with its main window, whatever else is open.
    QCoreApplication::quit();
}

// ---- PlayerView ----

void MainWindow::setCaption(std::string_view text) { setWindowTitle(toQString(text)); }

void MainWindow::setButtonBitmap(ButtonId id, std::string_view name) {
    auto it = buttons_.find(id);
    if (it == buttons_.end() || it->second->state.bitmapName == name) return;
    it->second->state.bitmapName = std::string(name.substr(0, 10));
    it->second->update();
}

void MainWindow::setModeButton(ModeState state) {
    onFace([&](Canvas& c) { modeButton_.SetState(static_cast<int>(state), c); }, modeButton_.rect());
}

void MainWindow::setMenuCheck(MenuCheck item, bool checked) {
    if (menu_) menu_->setChecked(static_cast<int>(item), checked);
}

void MainWindow::enableImportDatabase(bool enabled) {
    importEnabled_ = enabled;
    rebuildMenu();
}

void MainWindow::setTrackList(std::span<const int> tracks) {
    const QSignalBlocker quiet(trackList_);
    trackList_->clear();
    for (int t : tracks) trackList_->addItem(QString::number(t), t);
    trackList_->setCurrentIndex(-1);
}

void MainWindow::selectTrack(std::optional<int> track) {
    const QSignalBlocker quiet(trackList_);
    trackList_->setCurrentIndex(track ? trackList_->findData(*track) : -1);
}

void MainWindow::showTimeText(std::string_view text, bool clearFirst) {
    onFace([&](Canvas& c) { face::drawTime(c, text, clearFirst); }, layout_.display);
}

void MainWindow::clearStatusArea() {
    onFace([&](Canvas& c) { face::clearDisplay(c, face::kDisplayLeft); }, layout_.display);
}

void MainWindow::drawStatusWord(std::string_view text, int x) {
    onFace([&](Canvas& c) { face::drawStatusWord(c, text, x); }, layout_.display);
}

void MainWindow::redrawVolumeKnob(bool blinkPhase) {
    const int w = width(), h = height();
    onFace(
        [&](Canvas& c) {
            face::drawVolumeKnob(c, w, h, cd_ ? cd_->CdGetVolume() : 0, input_.drag() == FaceDrag::Volume,
                                 blinkPhase);
        },
        layout_.knobArea);
}

void MainWindow::invalidate(bool) {
    faceStale_ = true;
    update();
    for (auto& [id, b] : buttons_) b->update();
    trackList_->update();
}

void MainWindow::invalidateLyrics(int bottomInset) {
    const Rect band{0, kLyricBandTop, width(), std::max(kLyricBandTop, height() - bottomInset)};
    // Erased only: the idle round copies the band again once the song plays,
    // so a stopped player or a track without lyrics shows none.
    onFace([&](Canvas& c) { c.fillRect(band, colors::kLightGrey); }, band);
}

void MainWindow::rebuildLyricsSurface() {
    if (lyricsRebuilder_) lyricsRebuilder_();
}

void MainWindow::repaintLyricBand() {
    if (!lyricBand_) return;
    const Rect band = layout_.lyricBand;
    onFace([&](Canvas& c) { lyricBand_(c, toQRect(band)); }, band);
}

void MainWindow::showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) {
    onFace([&](Canvas& c) { trackSlider_.ShowPosition(c, track, disc, position, 0); }, layout_.track.strip());
}

void MainWindow::setWindowSize(int width, int height) {
    const QSize extra = frameExtra();
    resize(std::max(1, width - extra.width()), std::max(1, height - extra.height()));
}

void MainWindow::placeWindow(int left, int top, int width, int height) {
    move(left, top);
    setWindowSize(width, height);
}

void MainWindow::restoreWindow() {
    if (isMinimized()) showNormal();
}

void MainWindow::drawPlaylistRuler(std::span<const int> order, bool erase) {
    if (!core_) return;
    onFace(
        [&](Canvas& c) {
            playlistSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), order, erase,
                                      core_->settings().scrollBarColor);
            if (erase) drawThumbs(c);
        },
        layout_.playlist.ruler());
}

void MainWindow::drawTrackRuler(std::optional<int> track) {
    if (!core_) return;
    onFace(
        [&](Canvas& c) {
            trackSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), track, true,
                                   core_->settings().scrollBarColor);
            if (track && core_->order().hasCurrent())
                trackSlider_.ShowPosition(c, track, core_->disc(), core_->position(), thumbX(trackSlider_));
        },
        layout_.track.ruler());
}

void MainWindow::showPlaylistPosition(std::span<const int> order, int currentIndex, DiscPosition position) {
    if (!core_) return;
    onFace(
        [&](Canvas& c) {
            playlistSlider_.ShowPosition(c, order, currentIndex, core_->disc(), position, input_.dragX());
        },
        layout_.playlist.strip());
}

void MainWindow::openProgramWindow() {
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

// ---- the mouse: FaceInput decides, the window carries it out ----

FaceFacts MainWindow::faceFacts() const {
    FaceFacts f;
    f.paused = paused_;
    f.songTimed = songTimed_;
    f.secondaryWindowOpen = core_ && core_->secondaryWindowOpen();
    f.lyricMarkX = core_ ? static_cast<int>(std::lround(core_->settings().lyricMark * width())) : width() / 2;
    f.playlistThumbX = playlistSlider_.thumbX();
    f.trackThumbX = trackSlider_.thumbX();
    return f;
}

void MainWindow::stateChanged(PlayState state) { paused_ = state == PlayState::Paused || state == PlayState::Cued; }

void MainWindow::lyricsLoaded(bool timed) { songTimed_ = timed; }

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    carryOut(input_.press(at.x(), at.y(), layout_, faceFacts()));
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (activity_) {
        activity_(isActiveWindow());
        emit idleWanted();
    }
    const QPoint at = event->position().toPoint();
    carryOut(input_.move(at.x(), at.y(), layout_, faceFacts()));
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) return;
    carryOut(input_.release());
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && cd_) carryOut(input_.doubleClick(at.x(), at.y(), layout_));
}

Slider& MainWindow::slider(FaceDrag thumb) {
    if (thumb == FaceDrag::PlaylistThumb) return playlistSlider_;
    return trackSlider_;
}

void MainWindow::carryOut(const FaceCommand& c) {
    using Kind = FaceCommand::Kind;
    if (c.cursor) setCursor(*c.cursor == FaceCursor::SizeHorizontal ? Qt::SizeHorCursor : Qt::ArrowCursor);
    switch (c.kind) {
        case Kind::None:
            return;
        case Kind::Next:
            return core_->next();
        case Kind::Previous:
            return core_->prev();
        case Kind::SeekForward:
            return core_->Seek(+1);
        case Kind::SeekBack:
            return core_->Seek(-1);
        case Kind::ModeThird:
            return core_->modeButton(c.third == 0 ? ModeThird::Left : c.third == 1 ? ModeThird::Middle : ModeThird::Right);
        case Kind::ToggleTime:
            return core_->toggleElapsedMode();
        case Kind::DragStarted:
            core_->ShowStatus(c.status);
            if (c.drag == FaceDrag::PlaylistThumb || c.drag == FaceDrag::TrackThumb) slider(c.drag).setDragging(true);
            if (c.drag == FaceDrag::PlaylistThumb) core_->setPlaylistDragging(true);
            if (c.drag == FaceDrag::Volume) {
                core_->setVolumeDragging(true);
                grabMouse();
            }
            return;
        case Kind::ThumbMoved: {
            onFace(
                [&](Canvas& canvas) {
                    if (!core_->discLoaded() || !core_->order().hasCurrent()) return;
                    const PlayOrder& o = core_->order();
                    if (c.drag == FaceDrag::PlaylistThumb)
                        playlistSlider_.ShowPosition(canvas, o.tracks(), o.current(), core_->disc(), core_->position(),
                                                     c.x);
                    else
                        trackSlider_.ShowPosition(canvas, o.currentTrack(), core_->disc(), core_->position(), c.x);
                },
                (c.drag == FaceDrag::PlaylistThumb ? layout_.playlist : layout_.track).strip());
            return;
        }
        case Kind::SplitMoved:
            core_->settings().sliderSplit = c.ratio;
            placeSliders();
            faceStale_ = true;
            update(toQRect(layout_.sliders()));
            return;
        case Kind::LyricMarkMoved:
            core_->settings().lyricMark = c.ratio;
            invalidateLyrics(FaceLayout::kLyricBottomInset);
            return;
        case Kind::VolumeAt: {
            const uint32_t v = volumeAtPointer(c.x, c.y, layout_.knobCentreX, layout_.knobCentreY);
            core_->setVolume(v | v << 16);
            redrawVolumeKnob(false);
            return;
        }
        case Kind::ThumbDropped:
            return dropThumb(c.drag, c.x);
        case Kind::VolumeReleased:
            core_->setVolumeDragging(false);
            releaseMouse();
            redrawVolumeKnob(false);
            return;
        case Kind::ChooseVolumeDevice:
            if (c.drag == FaceDrag::Volume) {
                if (core_) core_->setVolumeDragging(false);
                releaseMouse();
            }
            SelectVolumeDevice(*cd_, winIni_, nullptr, volumeScript_);
            if (core_) core_->volumeChanged();
            redrawVolumeKnob(false);
            return;
        case Kind::StageDisplay:
            return runCommand(kCmdStageDisplay);
    }
}

void MainWindow::dropThumb(FaceDrag thumb, int x) {
    slider(thumb).setDragging(false);
    DiscPosition pos;
    if (thumb == FaceDrag::PlaylistThumb) {
        core_->setPlaylistDragging(false);
        const auto order = core_->order().tracks();
        pos = playlistDropPosition(core_->disc(), order.data(), static_cast<int>(order.size()), x,
                                   layout_.playlist.x, layout_.playlist.width);
    } else {
        pos = trackDropPosition(core_->disc(), core_->order().currentTrack(), x, layout_.track.x, layout_.track.width);
    }
    if (pos.track() != 0) core_->resumeAfterDrag(pos);
}

// ---- the menu and commands ----

std::vector<MenuItem> MainWindow::menuItems() const {
    const bool reshuffle = core_ && core_->settings().reshuffleAtEnd;
    const bool autoplay = core_ && core_->settings().autoplayUnrecognized;
    std::vector<MenuItem> items = playerSystemMenu(importEnabled_, reshuffle, autoplay);
    if (cd_) {
        items.insert(items.begin(), MenuItem::line());
        items.insert(items.begin(), MenuItem::popup("Drive", menuOf(CommandPlace::DriveMenu, commands_)));
    }
    return items;
}

void MainWindow::rebuildMenu() {
    if (menu_) menu_->setItems(menuItems());
}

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

void MainWindow::bindOwnCommands() {
    for (MenuCheck option : {MenuCheck::ReshuffleAtEnd, MenuCheck::AutoplayUnrecognized})
        commands_.bind(static_cast<int>(option), [this, option] {
            if (core_) core_->toggleOption(option);
        });
    commands_.bind(kCmdDefineMixer, [this] { DefineMixer(prompts_, winIni_); });
    commands_.bind(kCmdAbout, [this] { openAboutDialog(this); });
    commands_.bind(kCmdHelp, [] { HelpViewer::showIndex(); });
    commands_.bind(kCmdMixer, [this] { StartMixer(winIni_, startMixer_); });
    for (int id : {kCmdOpenDrawer, kCmdCloseDrawer, kCmdLoadImage, kCmdEject})
        commands_.bind(id, [this, id] {
            if (cd_) runDriveCommand(id, cd_->drive(), prompts_);
        });
}


// ---- dropped files ----

void MainWindow::setFileDropHandler(std::function<void(const std::string&)> dropped) {
    fileDropped_ = std::move(dropped);
    setAcceptDrops(static_cast<bool>(fileDropped_));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (fileDropped_ && !urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!fileDropped_ || urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // After the drop: the import may ask, and the dragging program should not wait on that.
    QMetaObject::invokeMethod(
        this, [this, path = fromQString(urls.first().toLocalFile())] { fileDropped_(path); }, Qt::QueuedConnection);
}

}  // namespace karvo
