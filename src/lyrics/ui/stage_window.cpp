/*
 * Shows the current song's lyrics full screen on a chosen monitor, in step with the sing-along
 * band. StageDisplay hears of the band's rounds and rebuilds, has the stage model compute a frame
 * for the play clock and passes it to StageWindow::showFrame(). The window compares it with the
 * frame it holds and draws the difference, straight through a presenter if it has one and through
 * Qt's paint events otherwise. With no song in play, a title card takes the same path. relayout()
 * has to come before new frames, as it sets the layout and the font of the text images.
 */
#include "lyrics/ui/stage_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <map>
#include <cmath>

#include "database/current_disc.h"
#include "database/settings_record.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/sync_log.h"
#include "lyrics/ui/lyric_band.h"
#include "lyrics/ui/sing_along_display.h"
#include "platform/own_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/changed_cells.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "platform/ui_text.h"
#include "player/player_core.h"

namespace karvo {
namespace {

// The stage's own menu.
enum StageCommand : int {
    kStageScroll = 1,
    kStageLines = 2,
    kStageClose = 99,
    // The highest value, so that any number of screens fits above it: the third screen has id 102.
    kStageScreens = 100,  // + the screen's index
};

// A run of hyphens at the end is drawn from one image of them.
size_t trailingHyphens(std::string_view text) {
    // For "la---" the last other character is at index 1, so the result is 5 - 1 - 1 = 3. A text
    // of hyphens alone counts whole, and an empty one gives 0.
    const size_t kept = text.find_last_not_of('-');
    return kept == std::string_view::npos ? text.size() : text.size() - kept - 1;
}

// The stage model's drawing on a widget: texts from the text images, lines
// and fills antialiased.
class StageSurface final : public Surface {
public:
    StageSurface(QPainter& painter, TextImages& texts) : painter_(painter), texts_(texts) {}

    // The style is ignored: lines are drawn solid.
    void setPen(Color color, int width, PenStyle) override { pen_ = QPen(toQColor(color), width); }
    void moveTo(int x, int y) override { at_ = QPoint(x, y); }
    void lineTo(int x, int y) override {
        painter_.setPen(pen_);
        painter_.drawLine(at_, QPoint(x, y));
        // The end becomes the next start, so repeated calls draw a connected line.
        at_ = QPoint(x, y);
    }
    void setPixel(int x, int y, Color color) override { painter_.fillRect(x, y, 1, 1, toQColor(color)); }
    void fillRect(const Rect& r, Color color) override {
        painter_.fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(color));
    }
    void rectangle(const Rect& r, std::optional<Color> fill) override {
        if (fill) fillRect(r, *fill);
        painter_.setPen(pen_);
        painter_.setBrush(Qt::NoBrush);
        // QPainter's outline reaches one pixel beyond the given width and height; with 1 taken
        // off, a rectangle of width 10 at x 0 covers pixels 0 to 9.
        painter_.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    }
    void drawText(int x, int y, std::string_view text, const TextStyle& style) override {
        if (!style.clip) {
            texts_.draw(painter_, x, y, text, trailingHyphens(text), style.color);
            return;
        }
        // Within the clip the window paints in.
        const Rect& c = *style.clip;
        // Saved and restored so that this text's clip does not cut off what is drawn after it.
        painter_.save();
        painter_.setClipRect(QRect(c.left, c.top, c.width(), c.height()), Qt::IntersectClip);
        texts_.draw(painter_, x, y, text, trailingHyphens(text), style.color);
        painter_.restore();
    }
    int textWidth(std::string_view text) override { return texts_.textWidth(text); }
    void drawBitmap(std::string_view, int, int, int, int, int, int) override {}

private:
    QPainter& painter_;
    TextImages& texts_;
    QPen pen_;
    QPoint at_;
};

// The screens' names, made unique, in the order Qt lists the screens.
std::vector<std::string> screenNames(const QList<QScreen*>& screens) {
    // Name i belongs to screens[i]; chosenScreen(), rebuildMenu() and command() rely on that.
    std::vector<std::string> names;
    for (QScreen* s : screens) names.push_back(fromQString(s->name()));
    return uniqueScreenNames(names);
}

// From the steady clock, so a change of the system time cannot disturb the measurements. Only
// differences between two values mean anything.
int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool sameLayout(const StageLayout& a, const StageLayout& b) {
    return a.style == b.style && a.width == b.width && a.height == b.height && a.parts == b.parts &&
           a.rowHeight == b.rowHeight && a.top == b.top && a.nowX == b.nowX;
}

// showFrame() limits or skips drawing on this answer, so a colour has to be compared here for its
// change to reach the whole stage.
bool samePalette(const StagePalette& a, const StagePalette& b) {
    return a.background == b.background && a.odd == b.odd && a.even == b.even && a.sungOdd == b.sungOdd &&
           a.sungEven == b.sungEven && a.nowLine == b.nowLine;
}

// Where `next` is drawn differently from `shown` over the same layout and
// palette: the texts, dots and now line that are not in both alike. Texts
// count by their line's bounding rectangle, as painting clipped to many
// small rectangles costs more than the pixels it saves.
QRegion frameChanges(const StageFrame& shown, const StageFrame& next, const StageLayout& layout,
                     const StagePalette& palette, TextImages& texts) {
    // Changed texts with the same y share one rectangle: two words far apart on a line also cover
    // the space between them.
    std::map<int, QRect> lines;  // by the top of the line
    auto textArea = [&](const StageText& t) {
        return texts.bounds(t.x, t.y, t.text, trailingHyphens(t.text), stageColour(palette, t.part, t.wipe >= 1));
    };
    // What is gone or altered has its old place painted again, or the old picture would stay
    // there.
    for (const StageText& t : shown.texts)
        if (std::find(next.texts.begin(), next.texts.end(), t) == next.texts.end()) lines[t.y] |= textArea(t);
    // The second pass adds the new places. A syllable that moves from x 300 to 297 is unequal in
    // both passes, so its line covers both positions.
    for (const StageText& t : next.texts)
        if (std::find(shown.texts.begin(), shown.texts.end(), t) == shown.texts.end()) lines[t.y] |= textArea(t);
    QRegion changed;
    for (const auto& [top, area] : lines) changed |= area;
    auto dotsArea = [](const StageFrame::Dots& d) {
        // The last dot has no step after it: 4 dots of size 8 at step 20 are 3 * 20 + 8 = 68
        // pixels wide.
        return QRect(d.x, d.y, std::max(d.count - 1, 0) * d.step + d.size, d.size);
    };
    for (const StageFrame::Dots& d : shown.dots)
        if (std::find(next.dots.begin(), next.dots.end(), d) == next.dots.end()) changed |= dotsArea(d);
    for (const StageFrame::Dots& d : next.dots)
        if (std::find(shown.dots.begin(), shown.dots.end(), d) == shown.dots.end()) changed |= dotsArea(d);
    if (shown.nowLineX != next.nowLineX) {
        // An antialiased line of one pixel touches the pixels beside its own, its caps those past its ends.
        const int height = std::max(layout.parts, 1) * layout.rowHeight;
        // For a line at x 100 this covers columns 99 to 101, and one row more at each end.
        if (shown.nowLineX) changed |= QRect(*shown.nowLineX - 1, layout.top - 1, 3, height + 2);
        if (next.nowLineX) changed |= QRect(*next.nowLineX - 1, layout.top - 1, 3, height + 2);
    }
    return changed;
}

}  // namespace

StageWindow::StageWindow() {
    setWindowTitle(uiText(KARVO_TEXT("karvo", "Karvo CD: Stage")));
    setObjectName(QStringLiteral("Stage"));
    // Every pixel is painted: no background is cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    menu_ = std::make_unique<SystemMenu>(this, std::vector<MenuItem>{});
    // The hook is looked up when an item is chosen, because the owner sets it after the window is
    // made.
    connect(menu_.get(), &SystemMenu::chosen, this, [this](int id) {
        if (chosen) chosen(id);
    });
}

StageWindow::~StageWindow() = default;

void StageWindow::setMenu(std::vector<MenuItem> items) { menu_->setItems(std::move(items)); }

void StageWindow::showFrame(const StageLayout& layout, const StageFrame& frame, const StagePalette& palette) {
    const bool same = sameLayout(layout, layout_) && samePalette(palette, palette_);
    if (same && frame == frame_) return;
    // Between two song frames only what moved or changed colour is drawn again.
    lastArea_ = rect();
    // A title card on either side means a full repaint, since frameChanges() does not compare
    // titles.
    if (same && !frame.title && !frame_.title) lastArea_ = frameChanges(frame_, frame, layout, palette, texts_) & rect();
    // Stored before any drawing, because paintArea() draws from these members.
    layout_ = layout;
    frame_ = frame;
    palette_ = palette;
    // Frames can differ without a visible change, for example in a text outside the window.
    if (lastArea_.isEmpty()) return;
    // Frames that arrive before the next paint keep the first one's time, so the wait is counted
    // from the oldest frame not yet seen.
    if (pendingSinceUs_ < 0) pendingSinceUs_ = nowUs();
    // If the frame cannot go out directly, Qt is asked for a paint event over the same area.
    if (!presentFrame(lastArea_)) update(lastArea_);
}

void StageWindow::paintArea(QPainter& painter, const QRegion& area) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    StageSurface surface(painter, texts_);
    // One rectangle at a time: clipped to a region of several, the raster
    // engine blends every image span by span.
    for (const QRect& r : area) {
        painter.setClipRect(r);
        painter.fillRect(r, toQColor(palette_.background));
        // The whole stage is drawn for each rectangle, and the clip keeps the part inside it.
        paintStage(surface, layout_, frame_, palette_);
    }
}

// Draws into a picture kept between frames and hands it to the presenter. False means that nothing
// was shown and the caller must go through Qt.
bool StageWindow::presentFrame(const QRegion& area) {
    const auto [presenter, ratio] = isVisible() ? presenter_.get() : PresenterSlot::Straight{};
    // Qt paints from the frame itself from now on: the picture would fall behind.
    if (!presenter) {
        picture_ = QImage();
        return false;
    }
    // In device pixels: a window of 1280 x 720 at a ratio of 1.5 needs a picture of 1920 x 1080.
    const QSize size = this->size() * ratio;
    QRegion paint = area;
    if (picture_.size() != size) {
        picture_ = presenter->image(size);
        if (picture_.isNull()) return false;
        picture_.setDevicePixelRatio(ratio);
        // A new picture holds no earlier frame, so the changed area alone would leave the rest
        // undrawn.
        paint = rect();
    }
    const int64_t startUs = nowUs();
    // The picture is used again from frame to frame, so the wait comes before the first drawing
    // into it.
    presenter->waitUntilRead();
    {
        // In a block of its own, so that the painter has finished before the picture is presented.
        QPainter painter(&picture_);
        paintArea(painter, paint);
    }
    ChangedCells cells;
    cells.reset(size);
    cells.mark(paint, ratio);
    if (!presenter->present(picture_, cells, QPoint())) {
        // Dropping the picture makes paintEvent() draw from the frame itself, and the next direct
        // frame starts from a full new picture.
        picture_ = QImage();
        return false;
    }
    countPaint(startUs);
    return true;
}

// Adds one paint from either path to the statistics. A frame that came at 1000 and was painted
// from 3000 to 4500 adds 1500 to paintUs and counts as a wait of 3500. A repaint with no frame
// waiting, such as after the window was covered, adds no wait.
void StageWindow::countPaint(int64_t startUs) {
    const int64_t endUs = nowUs();
    ++stats_.paints;
    stats_.paintUs += endUs - startUs;
    if (pendingSinceUs_ >= 0) stats_.worstWaitUs = std::max(stats_.worstWaitUs, endUs - pendingSinceUs_);
    pendingSinceUs_ = -1;
}

void StageWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int64_t startUs = nowUs();
    // Just after a resize the picture still has the old size; the area is then painted from the
    // frame.
    if (!picture_.isNull() && picture_.deviceIndependentSize() == QSizeF(size())) {
        // The frames went straight to the server: the window shows the same picture.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The source rectangle is in picture pixels: at a ratio of 1.5 a piece of 200 x 20 at
        // (100, 40) is read from (150, 60) as 300 x 30.
        const qreal ratio = picture_.devicePixelRatio();
        for (const QRect& r : event->region())
            painter.drawImage(r, picture_, QRectF(r.topLeft() * ratio, r.size() * ratio));
    } else {
        paintArea(painter, event->region());
    }
    countPaint(startUs);
}

void StageWindow::keyPressEvent(QKeyEvent* event) {
    // A held key repeats: the stage would blink on and off.
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) && !event->isAutoRepeat()) {
        if (closeRequested) closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StageWindow::closeEvent(QCloseEvent* event) {
    // Closed by the window manager: hidden like Esc does, ready to come back.
    event->ignore();
    if (closeRequested) closeRequested();
}

void StageWindow::resizeEvent(QResizeEvent*) {
    if (resized) resized();
}

void StageWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window can be shown many times but is connected once; otherwise each showing would add
    // another call per screen change. A new screen can bring another pixel ratio at the same size,
    // which no resize event would report.
    if (screenWatched_ || !windowHandle()) return;
    screenWatched_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        if (resized) resized();
    });
}

StageDisplay::StageDisplay(PlayerCore& core, SingAlongDisplay& singAlong, std::string winIniPath, ProfileWriter writer)
    : core_(core), singAlong_(singAlong), winIniPath_(std::move(winIniPath)), writer_(std::move(writer)) {
    const OwnSettings own = readOwnSettings(winIniPath_);
    screen_ = own.stageScreen;
    // A style name that is not known falls back to Scroll.
    style_ = stageStyleNamed(own.stageStyle).value_or(StageStyle::Scroll);
    singAlong_.setFollower(
        {[this] { relayout(); }, [this](int32_t clockMs, int64_t systemMs) { round(clockMs, systemMs); }});
    core_.addObserver(*this);
}

// Both registrations hold a pointer to this object, so they are taken back before it goes.
StageDisplay::~StageDisplay() {
    core_.removeObserver(*this);
    singAlong_.setFollower({});
}

// A closed stage keeps its window hidden, so having a window does not mean being open.
bool StageDisplay::isOpen() const { return window_ && window_->isVisible(); }

void StageDisplay::setOpen(bool open) {
    if (open == isOpen()) return;
    if (!open) {
        // The window exists here: a call to close gets past the first test only while a visible
        // window is there.
        window_->hide();
        return;
    }
    // The screen as WIN.INI names it now: the user may have edited it.
    screen_ = readOwnSettings(winIniPath_).stageScreen;
    // Made at the first opening and used again for later ones, hooks included.
    if (!window_) {
        window_ = std::make_unique<StageWindow>();
        window_->closeRequested = [this] { setOpen(false); };
        window_->resized = [this] { relayout(); };
        window_->chosen = [this](int id) { command(id); };
    }
    rebuildMenu();
    place();
    window_->raise();
    window_->activateWindow();
}

void StageDisplay::place() {
    QScreen* screen = chosenScreen();
    // Without a screen the stage stays closed.
    if (!screen) return;
    if (window_->isVisible()) window_->hide();
    window_->winId();  // a native window to put on the screen
    // windowHandle() is null until winId() has created the native window, so this cannot move
    // above it.
    window_->windowHandle()->setScreen(screen);
    // Without a window manager to make it full screen, the window covers the screen itself.
    window_->setGeometry(screen->geometry());
    window_->showFullScreen();
    // relayout() returns at once while the window is hidden, so it has to follow the showing.
    relayout();
}

QScreen* StageDisplay::chosenScreen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int primary = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
    const int chosen = chooseStageScreen(screenNames(screens), primary, screen_);
    // Can be null when there is no screen at all, which place() checks.
    return chosen < 0 ? QGuiApplication::primaryScreen() : screens[chosen];
}

void StageDisplay::setScreen(const std::string& name) {
    screen_ = name;
    // Written even while the stage is closed, because setOpen() reads the screen back from the
    // file.
    writeOwnSetting(winIniPath_, kStageScreenKey, name, writer_);
    if (!isOpen()) return;
    rebuildMenu();
    place();
}

// Unlike the screen, the style is not read again at opening; the member keeps it for as long as
// this object lives.
void StageDisplay::setStyle(StageStyle style) {
    style_ = style;
    writeOwnSetting(winIniPath_, kStageStyleKey, stageStyleName(style), writer_);
    if (!isOpen()) return;
    rebuildMenu();
    relayout();
}

void StageDisplay::rebuildMenu() {
    std::vector<MenuItem> items{
        MenuItem::command(kStageScroll, KARVO_TEXT("karvo", "Scroll"), style_ == StageStyle::Scroll),
        MenuItem::command(kStageLines, KARVO_TEXT("karvo", "Lines"), style_ == StageStyle::Lines),
        MenuItem::line(),
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<std::string> unique = screenNames(screens);
    // The mark goes to the screen really used, so when the stored name matches no screen the
    // fallback is marked.
    QScreen* current = chosenScreen();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QSize size = screens[i]->size();
        items.push_back(MenuItem::command(
            kStageScreens + static_cast<int>(i),
            unique[i] + " (" + std::to_string(size.width()) + " x " + std::to_string(size.height()) + ")",
            screens[i] == current));
    }
    items.push_back(MenuItem::line());
    items.push_back(MenuItem::command(kStageClose, KARVO_TEXT("karvo", "Close")));
    window_->setMenu(std::move(items));
}

void StageDisplay::command(int id) {
    if (id == kStageScroll) return setStyle(StageStyle::Scroll);
    if (id == kStageLines) return setStyle(StageStyle::Lines);
    if (id == kStageClose) return setOpen(false);
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = id - kStageScreens;
    // The screens are listed anew and may have changed since the menu was built: with two screens
    // left, id 102 gives index 2 and is ignored. Unknown ids below 100 give a negative index.
    if (index < 0 || index >= screens.size()) return;
    setScreen(screenNames(screens)[index]);
}

// The order of the tests matters: the track number is read only when there is a current track, and
// the disc's entry only when the number is in range. relayout() and round() read that entry
// relying on this result.
bool StageDisplay::songShown() const {
    if (!core_.order().hasCurrent() || !singAlong_.lyrics().singAlong().songTimed()) return false;
    const int track = core_.order().currentTrack();
    return track >= 1 && track <= kMaxTracks && core_.disc().track(track).partCount > 0;
}

void StageDisplay::relayout() {
    if (!isOpen()) return;
    // Null when no song is shown, and the layout is then made for zero parts.
    const TrackEntry* track = songShown() ? &core_.disc().track(core_.order().currentTrack()) : nullptr;
    const StageLayout layout =
        computeStageLayout(style_, window_->width(), window_->height(), track ? track->partCount : 0);
    // Scroll asks for letters of a width in fixed proportion to their height, rounded to whole
    // pixels; Lines passes 0.
    const int letterWidth =
        style_ == StageStyle::Scroll ? static_cast<int>(std::lround(layout.letterHeight * kStageLetterWidth)) : 0;
    TextImages& texts = window_->texts();
    // The text images get the new font first, because setLayout() is then given them.
    texts.reset(lyricFont(core_.settings().lyricFontFace, layout.letterHeight, letterWidth),
                window_->devicePixelRatioF(), true);
    stage_.setLayout(layout, singAlong_.lyrics().song(), track, texts);
    if (syncLog_) syncLog_->restart();
    // A song in play at the clock of the band's last round; otherwise the title card.
    if (songShown() && core_.playStarted()) return round(singAlong_.lyricsClockMs(), lastSystemMs_);
    showTitle();
}

void StageDisplay::round(int32_t clockMs, int64_t systemMs) {
    if (!isOpen() || !songShown()) return;
    // Kept so that relayout() can draw the last round again between two rounds.
    lastSystemMs_ = systemMs;
    const int parts = core_.disc().track(core_.order().currentTrack()).partCount;
    stage_.frame(singAlong_.lyrics().song(), parts, clockMs, systemMs, title(), window_->texts(), frame_);
    // The log takes its geometry from the scrolling layout, so the Lines style and title cards are
    // left out. Parts beyond those in the layout are not logged: of 3 parts in a layout of 2,
    // parts 1 and 2 are.
    if (syncLog_ && style_ == StageStyle::Scroll && !frame_.title)
        for (int p = 1; p <= std::min(parts, stage_.layout().parts); ++p)
            syncLog_->partDrawn(singAlong_.lyrics().song(), stage_.scroll(), p, clockMs);
    window_->showFrame(stage_.layout(), frame_, palette());
}

// Gathers several requests into one refresh: three calls before control returns to the event loop
// start a single timer.
void StageDisplay::refreshSoon() {
    if (!isOpen() || refreshPending_) return;
    refreshPending_ = true;
    // With the window as its context, the timer dies together with it. The flag is cleared before
    // refresh(), so that a request made during the refresh can start a new one.
    QTimer::singleShot(0, window_.get(), [this] {
        refreshPending_ = false;
        refresh();
    });
}

void StageDisplay::refresh() {
    // Asked again because the stage may have been closed while the timer was waiting.
    if (!isOpen()) return;
    // A song in play is drawn by the band's rounds; paused, it holds still.
    if (songShown() && core_.playStarted()) return;
    showTitle();
}

// Cheap to call repeatedly: showFrame() returns early if the card, layout and colours are the same
// as before.
void StageDisplay::showTitle() {
    stage_.titleFrame(title(), window_->texts(), frame_);
    window_->showFrame(stage_.layout(), frame_, palette());
}

StageTitle StageDisplay::title() const {
    const std::optional<int> track =
        core_.order().hasCurrent() ? std::optional(core_.order().currentTrack()) : std::nullopt;
    return stageTitleOf(core_.disc(), core_.discLoaded(), track);
}

// Read from the settings for each frame, so a new duet colour shows with the next frame drawn.
StagePalette StageDisplay::palette() const {
    return stagePaletteFor(core_.settings().oddDuetColor, core_.settings().evenDuetColor);
}

}  // namespace karvo
