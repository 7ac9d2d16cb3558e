#include "player/ui/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "controls/main_face.h"
#include "platform/profile.h"
#include "platform/prompts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "player/player_core.h"
#include "resources/menus.h"

namespace karvo {
namespace {

// Where the parts of the face sit, in client pixels.
constexpr int kSliderY = 51;
constexpr int kStripHeight = Slider::kStripHeight;
constexpr int kThumbReach = 4;   // a press this close to a thumb's x takes it
constexpr int kRulerInset = 10;  // the ruler starts and ends this far in from the slider's ends
constexpr int kLyricTop = 79;    // the band below the line at y 78
constexpr int kLyricBottomInset = 39;
constexpr int kButtonHeight = 30;
constexpr int kTrackListClosedHeight = 27;  // the closed drop-down: one 21-pixel item and its frame
constexpr QRect kTimeArea{4, 3, 100, 25};   // a click here toggles elapsed and remaining time
constexpr int kMinWidth = 295, kMinHeight = 147;
// The display's inside, where time and status words are drawn.
constexpr int kDisplayLeft = 6, kDisplayRight = 98, kDisplayTop = 5, kDisplayBottom = 20;
constexpr int kDisplayClip = 99;
constexpr int kTimeCentreX = 53;
// Until the window manager has framed a new window, its moves are not the user's.
constexpr int kSettleMs = 400;

struct ButtonPlace {
    ButtonId id;
    int x, width;
    const char* bitmap;
};
constexpr ButtonPlace kTransport[] = {
    {ButtonId::Prev, 5, 70, "PREV"},
    {ButtonId::Play, 74, 70, "PLAY"},
    {ButtonId::Stop, 143, 36, "STOPPED"},
    {ButtonId::Next, 178, 70, "NEXT"},
};

std::array<std::string, ModeButton::kMaxStates> modeNames() { return {"PROGRAM", "NORMAL", "SHUFFLE"}; }

Rect toRect(const QRect& r) { return Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// An owner-drawn push button: a BitmapButton shows its bitmap's upper or
// lower half, the repeat button a bevelled face.
class FaceButton final : public QAbstractButton {
public:
    FaceButton(QWidget* parent, const BitmapStore& bitmaps, bool bevel)
        : QAbstractButton(parent), bitmaps_(bitmaps), bevel_(bevel) {
        setFocusPolicy(Qt::TabFocus);
    }
    BitmapButton state;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Canvas c(p, &bitmaps_);
        DrawItem item;
        item.rect = Rect{0, 0, width(), height()};
        item.focused = hasFocus();
        item.selected = isDown();
        // A repaint shows what the button is now: pressed while held down.
        item.action = isDown() ? DrawAction::Select : DrawAction::DrawEntire;
        state.pressed = false;
        if (bevel_)
            DrawBevel(c, item, state);
        else
            DrawImagePair(c, item, state);
    }

private:
    const BitmapStore& bitmaps_;
    bool bevel_;
};

// Track list 107: owner-drawn entries of 21 pixels, each holding its track
// number as item data.
class TrackListBox final : public QComboBox {
public:
    TrackListBox(QWidget* parent, const BitmapStore& bitmaps) : QComboBox(parent), bitmaps_(bitmaps) {
        setItemDelegate(new Delegate(this));
        setFocusPolicy(Qt::TabFocus);
    }
    std::function<const CurrentDisc*()> disc;

    void drawEntry(QPainter& p, const QRect& r, int track, bool selected, bool focused) const {
        const CurrentDisc* d = disc ? disc() : nullptr;
        if (!d) return;
        Canvas c(p, &bitmaps_);
        c.setFont(font());
        face::drawTrackItem(c, toRect(r), track, *d, selected ? face::ItemLook::Selected : face::ItemLook::Normal,
                            focused, face::ItemColors{});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (currentIndex() < 0) return;
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        drawEntry(p, field, currentData().toInt(), hasFocus(), hasFocus());
    }

private:
    class Delegate final : public QStyledItemDelegate {
    public:
        explicit Delegate(TrackListBox* box) : QStyledItemDelegate(box), box_(box) {}
        void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            const bool selected = option.state & QStyle::State_Selected;
            box_->drawEntry(*p, option.rect, index.data(Qt::UserRole).toInt(), selected,
                            option.state & QStyle::State_HasFocus);
        }
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
            return QSize(option.rect.width(), face::kTrackItemHeight);
        }

    private:
        TrackListBox* box_;
    };

    const BitmapStore& bitmaps_;
};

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

    for (const ButtonPlace& b : kTransport) {
        auto* button = new FaceButton(this, bitmaps_, false);
        button->state.bitmapName = b.bitmap;
        buttons_[b.id] = button;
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

void MainWindow::onFace(const std::function<void(Canvas&)>& draw, const QRect& area) {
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
    update(area);
}

void MainWindow::paintFace(Canvas& c) {
    const int w = width(), h = height();
    c.fillRect(Rect{0, 0, w, h}, colors::kLightGrey);
    face::paintFrame(c, w, h);
    face::drawVolumeKnob(c, w, h, cd_ ? cd_->CdGetVolume() : 0, drag_ == Drag::Volume, false);
    if (core_) {
        const Color ink = core_->settings().scrollBarColor;
        playlistSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), core_->order().tracks(), true, ink);
        std::optional<int> track;
        if (core_->order().hasCurrent()) track = core_->order().currentTrack();
        trackSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), track, true, ink);
        drawThumbs(c, true);
    } else {
        playlistSlider_.DrawRuler(c, CurrentDisc{}, false, {}, true, colors::kBlack);
        trackSlider_.DrawRuler(c, CurrentDisc{}, false, std::nullopt, true, colors::kBlack);
    }
    modeButton_.draw(c);
    if (lyricBand_) lyricBand_(c, lyricBand());
    // The display comes back at once rather than at the next change of the time.
    if (core_ && !core_->statusActive() && !core_->shownTime().empty()) {
        const std::string& t = core_->shownTime();
        face::drawDisplayText(c, face::roundUp3(kTimeCentreX - face::displayTextWidth(t) / 2), kDisplayTop, t, true,
                              kDisplayClip);
    }
}

void MainWindow::drawThumbs(Canvas& c, bool force) {
    if (!core_ || !core_->discLoaded() || !core_->order().hasCurrent()) return;
    const PlayOrder& order = core_->order();
    const DiscPosition pos = core_->position();
    auto show = [&](Slider& s, const std::function<void(int)>& call) {
        call(s.dragging ? dragX_ : s.thumbX());
        if (!force || s.dragging) return;
        // The strip was erased: draw it again even where the thumb has not
        // moved, through the drag path, which always draws, at its last place.
        s.dragging = true;
        call(s.thumbX());
        s.dragging = false;
    };
    show(playlistSlider_,
         [&](int x) { playlistSlider_.ShowPosition(c, order.tracks(), order.current(), core_->disc(), pos, x); });
    show(trackSlider_, [&](int x) { trackSlider_.ShowPosition(c, order.currentTrack(), core_->disc(), pos, x); });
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
    const int w = width();
    const double split = core_ ? core_->settings().sliderSplit : 0.75;
    const int first = static_cast<int>(std::lround(w * split));
    playlistSlider_.Resize(0, kSliderY, first);
    trackSlider_.Resize(first, kSliderY, w - first);
}

void MainWindow::layOut() {
    const int w = width(), h = height();
    placeSliders();
    for (const ButtonPlace& b : kTransport) buttons_[b.id]->setGeometry(b.x, h - 34, b.width, kButtonHeight);
    trackList_->setGeometry(109, 2, std::max(0, w - 222), kTrackListClosedHeight);
    trackList_->setMaxVisibleItems(std::max(1, (h - 10 - kTrackListClosedHeight) / face::kTrackItemHeight));
    modeButton_.Place(w - 109, 3);
    buttons_[ButtonId::Repeat]->setGeometry(w - 42, 3, 38, 24);
    const QSize extra = frameExtra();
    setMinimumSize(std::max(1, kMinWidth - extra.width()), std::max(1, kMinHeight - extra.height()));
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
    const Rect r = modeButton_.rect();
    onFace([&](Canvas& c) { modeButton_.SetState(static_cast<int>(state), c); },
           QRect(r.left, r.top, r.width(), r.height()));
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
    onFace(
        [&](Canvas& c) {
            if (clearFirst) face::paintDisplayBackground(c, kDisplayLeft, kDisplayTop, kDisplayRight, kDisplayBottom);
            const int x = face::roundUp3(kTimeCentreX - face::displayTextWidth(text) / 2);
            face::drawDisplayText(c, x, kDisplayTop, text, true, kDisplayClip);
        },
        QRect(4, 3, 100, 25));
}

void MainWindow::clearStatusArea() {
    onFace(
        [&](Canvas& c) { face::paintDisplayBackground(c, kDisplayLeft, kDisplayTop, kDisplayRight, kDisplayBottom); },
        QRect(4, 3, 100, 25));
}

void MainWindow::drawStatusWord(std::string_view text, int x) {
    onFace(
        [&](Canvas& c) {
            const int end = face::roundUp3(x + face::displayTextWidth(text));
            if (end <= kDisplayRight) face::paintDisplayBackground(c, end, kDisplayTop, kDisplayRight, kDisplayBottom);
            face::drawDisplayText(c, x, kDisplayTop, text, true, kDisplayClip);
        },
        QRect(4, 3, 100, 25));
}

void MainWindow::redrawVolumeKnob(bool blinkPhase) {
    const int w = width(), h = height();
    onFace(
        [&](Canvas& c) {
            face::drawVolumeKnob(c, w, h, cd_ ? cd_->CdGetVolume() : 0, drag_ == Drag::Volume, blinkPhase);
        },
        QRect(w - 36, h - 36, 36, 36));
}

void MainWindow::invalidate(bool) {
    faceStale_ = true;
    update();
    for (auto& [id, b] : buttons_) b->update();
    trackList_->update();
}

void MainWindow::invalidateLyrics(int bottomInset) {
    const QRect band(0, kLyricTop, width(), std::max(0, height() - bottomInset - kLyricTop));
    // Erased only: the idle round copies the band again once the song plays,
    // so a stopped player or a track without lyrics shows none.
    onFace([&](Canvas& c) { c.fillRect(toRect(band), colors::kLightGrey); }, band);
}

void MainWindow::rebuildLyricsSurface() {
    if (lyricsRebuilder_) lyricsRebuilder_();
}

void MainWindow::repaintLyricBand() {
    if (!lyricBand_) return;
    const QRect band = lyricBand();
    onFace([&](Canvas& c) { lyricBand_(c, band); }, band);
}

void MainWindow::showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) {
    const Slider& s = trackSlider_;
    onFace([&](Canvas& c) { trackSlider_.ShowPosition(c, track, disc, position, 0); },
           QRect(s.x(), s.y() - kStripHeight, s.width(), kStripHeight));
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
    const Slider& s = playlistSlider_;
    onFace(
        [&](Canvas& c) {
            playlistSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), order, erase,
                                      core_->settings().scrollBarColor);
            if (erase) drawThumbs(c, true);
        },
        QRect(s.x(), s.y() - kStripHeight, s.width(), kStripHeight + 25));
}

void MainWindow::drawTrackRuler(std::optional<int> track) {
    if (!core_) return;
    const Slider& s = trackSlider_;
    onFace(
        [&](Canvas& c) {
            trackSlider_.DrawRuler(c, core_->disc(), core_->discLoaded(), track, true,
                                   core_->settings().scrollBarColor);
            if (track && core_->order().hasCurrent())
                trackSlider_.ShowPosition(c, track, core_->disc(), core_->position(),
                                          trackSlider_.dragging ? dragX_ : trackSlider_.thumbX());
        },
        QRect(s.x(), s.y() - kStripHeight, s.width(), kStripHeight + 25));
}

void MainWindow::showPlaylistPosition(std::span<const int> order, int currentIndex, DiscPosition position) {
    if (!core_) return;
    const Slider& s = playlistSlider_;
    onFace([&](Canvas& c) { playlistSlider_.ShowPosition(c, order, currentIndex, core_->disc(), position, dragX_); },
           QRect(s.x(), s.y() - kStripHeight, s.width(), kStripHeight));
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

// ---- the mouse ----

int MainWindow::lyricMarkX() const {
    return core_ ? static_cast<int>(std::lround(core_->settings().lyricMark * width())) : width() / 2;
}

QRect MainWindow::lyricBand() const {
    return QRect(0, kLyricTop, width(), std::max(0, height() - kLyricBottomInset - kLyricTop));
}

bool MainWindow::inKnob(int x, int y) const {
    const int w = width(), h = height();
    return x >= w - 30 && x <= w - 6 && y >= h - 30 && y <= h - 6;
}

void MainWindow::setVolumeFromPointer(int x, int y) {
    if (!cd_ || !core_) return;
    const uint32_t v = volumeAtPointer(x, y, width() - 22, height() - 22);
    core_->setVolume(v | v << 16);
    redrawVolumeKnob(false);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    auto inStrip = [&](const Slider& s) { return y >= s.y() - kStripHeight && y <= s.y(); };
    auto startThumb = [&](Slider& s, Drag which) {
        core_->ShowStatus("REPOSITIONING");
        s.dragging = true;
        drag_ = which;
        dragX_ = s.thumbX();
        if (which == Drag::PlaylistThumb) core_->setPlaylistDragging(true);
    };
    if (!core_->paused()) {
        Slider& p = playlistSlider_;
        if (!core_->secondaryWindowOpen() && inStrip(p)) {
            if (std::abs(x - p.thumbX()) <= kThumbReach) return startThumb(p, Drag::PlaylistThumb);
            if (x > p.thumbX() && x < p.x() + p.width() - kRulerInset) return core_->next();
            if (x < p.thumbX() && x > p.x() + kRulerInset) return core_->prev();
        }
        Slider& t = trackSlider_;
        if (inStrip(t)) {
            if (std::abs(x - t.thumbX()) <= kThumbReach) return startThumb(t, Drag::TrackThumb);
            if (x > t.thumbX() && x <= t.x() + t.width() - kRulerInset) return core_->Seek(+1);
            if (x < t.thumbX() && x >= t.x() + kRulerInset) return core_->Seek(-1);
        }
    }
    const Slider& p = playlistSlider_;
    const Slider& t = trackSlider_;
    if (y >= t.y() - kStripHeight && y <= t.y() + 10 && x >= p.x() + p.width() - kRulerInset &&
        x <= t.x() + kRulerInset) {
        core_->ShowStatus("REPOSITIONING");
        drag_ = Drag::Split;
        return;
    }
    if (core_->songTimed() && y >= kLyricTop && y <= kLyricTop + lyricBand().height() &&
        std::abs(x - lyricMarkX()) <= 1) {
        core_->ShowStatus("REPOSITIONING");
        drag_ = Drag::LyricMark;
        return;
    }
    const Rect m = modeButton_.rect();
    if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) {
        const int third = (x - m.left) * 3 / std::max(1, m.width());
        core_->modeButton(third == 0 ? ModeThird::Left : third == 1 ? ModeThird::Middle : ModeThird::Right);
        return;
    }
    if (inKnob(x, y)) {
        core_->ShowStatus("ADJUSTING VOLUME");
        drag_ = Drag::Volume;
        core_->setVolumeDragging(true);
        grabMouse();
        return;
    }
    if (x >= 4 && x <= 103 && y >= 3 && y <= 27) core_->toggleElapsedMode();
}

void MainWindow::pointerCursor(int x, int y) {
    bool resize = false;
    auto onThumb = [&](const Slider& s) {
        return y >= s.y() - kStripHeight && y <= s.y() && std::abs(x - s.thumbX()) <= kThumbReach;
    };
    const Slider& p = playlistSlider_;
    const Slider& t = trackSlider_;
    if (onThumb(p) || onThumb(t)) resize = true;
    if (y >= t.y() - kStripHeight && y <= t.y() + 10 && x >= p.x() + p.width() - kRulerInset &&
        x <= t.x() + kRulerInset)
        resize = true;
    if (core_ && core_->songTimed() && y >= kLyricTop && y <= kLyricTop + lyricBand().height() &&
        std::abs(x - lyricMarkX()) <= 1)
        resize = true;
    setCursor(resize ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    if (activity_) {
        activity_(isActiveWindow());
        emit idleWanted();
    }
    const int w = width();
    auto followThumb = [&](Slider& s, bool first) {
        if (x < s.x() + kRulerInset || x > s.x() + s.width() - kRulerInset || x == dragX_) return;
        setCursor(Qt::SizeHorCursor);
        dragX_ = x;
        onFace(
            [&](Canvas& c) {
                if (!core_->discLoaded() || !core_->order().hasCurrent()) return;
                const PlayOrder& o = core_->order();
                if (first)
                    playlistSlider_.ShowPosition(c, o.tracks(), o.current(), core_->disc(), core_->position(), x);
                else
                    trackSlider_.ShowPosition(c, o.currentTrack(), core_->disc(), core_->position(), x);
            },
            QRect(s.x(), s.y() - kStripHeight, s.width(), kStripHeight));
    };
    switch (drag_) {
        case Drag::PlaylistThumb:
            followThumb(playlistSlider_, true);
            break;
        case Drag::TrackThumb:
            followThumb(trackSlider_, false);
            break;
        case Drag::Split:
            if (x >= 30 && x <= w - 30) {
                core_->settings().sliderSplit = static_cast<double>(x) / w;
                redrawSliders();
            }
            break;
        case Drag::LyricMark:
            if (x >= 10 && x <= w - 10) {
                core_->settings().lyricMark = static_cast<double>(x) / w;
                invalidateLyrics(kLyricBottomInset);
            }
            break;
        case Drag::Volume:
            setVolumeFromPointer(x, y);
            break;
        case Drag::None:
            pointerCursor(x, y);
            break;
    }
}

void MainWindow::redrawSliders() {
    placeSliders();
    faceStale_ = true;
    update(QRect(0, kSliderY - kStripHeight, width(), kStripHeight + 25));
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !core_) return;
    const Drag ended = drag_;
    drag_ = Drag::None;
    switch (ended) {
        case Drag::PlaylistThumb: {
            playlistSlider_.dragging = false;
            core_->setPlaylistDragging(false);
            const auto order = core_->order().tracks();
            const DiscPosition pos = playlistDropPosition(core_->disc(), order.data(), static_cast<int>(order.size()),
                                                          dragX_, playlistSlider_.x(), playlistSlider_.width());
            if (pos.track() != 0) core_->resumeAfterDrag(pos);
            break;
        }
        case Drag::TrackThumb: {
            trackSlider_.dragging = false;
            const int track = core_->order().currentTrack();
            const DiscPosition pos =
                trackDropPosition(core_->disc(), track, dragX_, trackSlider_.x(), trackSlider_.width());
            if (pos.track() != 0) core_->resumeAfterDrag(pos);
            break;
        }
        case Drag::Volume:
            core_->setVolumeDragging(false);
            releaseMouse();
            redrawVolumeKnob(false);
            break;
        case Drag::Split:
        case Drag::LyricMark:
        case Drag::None:
            break;
    }
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    if (event->button() == Qt::LeftButton && inKnob(x, y) && cd_) {
        if (drag_ == Drag::Volume) {
            drag_ = Drag::None;
            if (core_) core_->setVolumeDragging(false);
            releaseMouse();
        }
        SelectVolumeDevice(*cd_, winIni_, nullptr, volumeScript_);
        if (core_) core_->volumeChanged();
        redrawVolumeKnob(false);
    }
    // Elsewhere the second click of a double click does nothing.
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

void MainWindow::toggleOption(MenuCheck item) {
    if (!core_) return;
    SettingsRecord& s = core_->settings();
    bool& flag = item == MenuCheck::ReshuffleAtEnd ? s.reshuffleAtEnd : s.autoplayUnrecognized;
    flag = !flag;
    setMenuCheck(item, flag);
}

void MainWindow::bindOwnCommands() {
    commands_.bind(kCmdReshuffleAtEnd, [this] { toggleOption(MenuCheck::ReshuffleAtEnd); });
    commands_.bind(kCmdAutoplayUnrecognized, [this] { toggleOption(MenuCheck::AutoplayUnrecognized); });
    commands_.bind(kCmdDefineMixer, [this] { DefineMixer(prompts_, winIni_); });
    commands_.bind(kCmdAbout, [this] { openAboutDialog(this); });
    commands_.bind(kCmdHelp, [] { HelpViewer::showIndex(); });
    commands_.bind(kCmdMixer, [this] { StartMixer(winIni_, startMixer_); });
    for (int id : {kCmdOpenDrawer, kCmdCloseDrawer, kCmdLoadImage, kCmdEject})
        commands_.bind(id, [this, id] { driveCommand(id); });
}

void MainWindow::driveCommand(int id) {
    Drive& drive = cd_->drive();
    std::string error;
    bool ok = true;
    switch (id) {
        case kCmdOpenDrawer:
        case kCmdEject:
            ok = drive.openTray();
            if (!ok) error = "The drive cannot open its drawer.";
            break;
        case kCmdCloseDrawer:
            ok = drive.closeTray();
            if (!ok) error = "The drive cannot close its drawer.";
            break;
        case kCmdLoadImage: {
            auto path = prompts_.openFile("Load Disc Image", "Disc images (*.cue *.toc *.nrg);;All files (*)");
            if (!path) return;
            ok = drive.load(*path, &error);
            break;
        }
        default:
            return;
    }
    if (!ok) {
        prompts_.beep();
        prompts_.messageBox(error, "Error", MessageIcon::Exclamation);
    }
}

}  // namespace karvo
