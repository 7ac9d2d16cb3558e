#include "lyrics/ui/tab_strip_window.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "controls/buttons.h"
#include "lyrics/lyrics_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_system.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr int kHelpFace = 70;  // each of the two faces is 30 x 70
constexpr const char* kHelpBitmap = "HELP_BITMAP";

// An owner-drawn button showing a bitmap pair, drawn by drawImagePair.
class ImagePairButton final : public QAbstractButton {
public:
    ImagePairButton(const BitmapStore& store, QWidget* parent) : QAbstractButton(parent), store_(store) {
        face_.bitmapName = kHelpBitmap;
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Canvas canvas(painter, &store_);
        DrawItem item{isDown() ? DrawAction::Select : DrawAction::DrawEntire, isDown(), false,
                      Rect{0, 0, width(), height()}};
        drawImagePair(canvas, item, face_);
    }

private:
    const BitmapStore& store_;
    BitmapButton face_;
};

void drawHelpFace(QPainter& p, int top, bool pressed) {
    const QRect face(0, top, 30, kHelpFace);
    p.fillRect(face, toQColor(colors::kLightGrey));
    const QColor light = toQColor(colors::kWhite), dark = toQColor(colors::kDarkGrey);
    p.setPen(pressed ? dark : light);
    p.drawLine(0, top, 29, top);
    p.drawLine(0, top, 0, top + kHelpFace - 1);
    p.setPen(pressed ? light : dark);
    p.drawLine(1, top + kHelpFace - 1, 29, top + kHelpFace - 1);
    p.drawLine(29, top + 1, 29, top + kHelpFace - 1);
    const int shift = pressed ? 1 : 0;  // the pressed face sinks by a pixel
    QFont mark(QStringLiteral("DejaVu Sans"));
    mark.setPixelSize(30);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(QColor(255, 0, 0));
    p.drawText(QRect(shift, top + 6 + shift, 30, 36), Qt::AlignCenter, QStringLiteral("?"));
    QFont word(QStringLiteral("DejaVu Sans"));
    word.setPixelSize(10);
    p.setFont(word);
    p.setPen(toQColor(colors::kBlack));
    p.drawText(QRect(shift, top + 46 + shift, 30, 14), Qt::AlignCenter, uiText(KARVO_TEXT("karvo", "Help")));
}

}  // namespace

QImage helpBitmap() {
    QImage image(30, 2 * kHelpFace, QImage::Format_RGB32);
    QPainter p(&image);
    drawHelpFace(p, 0, false);
    drawHelpFace(p, kHelpFace, true);
    return image;
}

Qt::WindowFlags tabStripWindowFlags(const QString& platformName) {
    if (platformName.startsWith(QLatin1String("wayland"))) return Qt::ToolTip | Qt::FramelessWindowHint;
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
}

TabStripWindow::TabStripWindow(QWidget& mainWindow, LyricsMessenger& messenger, Clock& clock)
    : QWidget(&mainWindow, tabStripWindowFlags(QGuiApplication::platformName())),
      main_(mainWindow),
      messenger_(messenger),
      model_(clock) {
    setObjectName(QStringLiteral("TabClass"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colors::kLightGrey));
    setPalette(pal);
    setAutoFillBackground(true);
    bitmaps_.add(kHelpBitmap, helpBitmap());

    struct Place {
        TabButton id;
        const char* text;
        int x, y;
        LyricsMessage message;
    };
    const Place places[] = {
        {TabButton::CdInfo, KARVO_TEXT("karvo", "CD Info"), 10, 10, LyricsMessage::OpenDiscViewer},
        {TabButton::Lyrics, KARVO_TEXT("karvo", "Lyrics"), 120, 10, LyricsMessage::OpenLyrics},
        {TabButton::Timing, KARVO_TEXT("karvo", "Timing"), 10, 50, LyricsMessage::OpenTiming},
        {TabButton::Edit, KARVO_TEXT("karvo", "Edit"), 120, 50, LyricsMessage::OpenSyllables},
    };
    for (const Place& s : places) {
        auto* b = new QPushButton(uiText(s.text), this);
        b->setGeometry(s.x, s.y, 70, 30);
        b->setFocusPolicy(Qt::NoFocus);
        const LyricsMessage message = s.message;
        connect(b, &QPushButton::clicked, this, [this, message] { messenger_.send(message); });
        buttons_.emplace_back(s.id, b);
    }
    auto* help = new ImagePairButton(bitmaps_, this);
    help->setGeometry(85, 10, 30, 70);
    connect(help, &QAbstractButton::clicked, this, [] { HelpViewer::showContext(kHelpTabStrip); });
    buttons_.emplace_back(TabButton::Help, help);
    for (auto& [id, b] : buttons_) b->hide();

    // On Wayland the strip becomes a popup of the main window's surface only
    // when that surface exists, which is after the main window's show event;
    // shown earlier it would be a window of its own, placed by the compositor.
    if (main_.isVisible()) showUnderMain();
    main_.installEventFilter(this);
}

void TabStripWindow::showUnderMain() {
    if (isVisible() || !main_.isVisible()) return;
    follow();
    show();
    shownOffset_ = geometry().topLeft() - main_.geometry().topLeft();
}

bool TabStripWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &main_ && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &TabStripWindow::showUnderMain, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

QAbstractButton* TabStripWindow::button(TabButton id) const {
    for (const auto& [bid, b] : buttons_)
        if (bid == id) return b;
    return nullptr;
}

Rect TabStripWindow::mainFrame() const {
    const QRect f = main_.frameGeometry();
    return Rect{f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
}

void TabStripWindow::place(const Rect& r) {
    // It hangs below the main window's frame, so the stacking order between
    // the two never shows; a window manager keeps it with its owner.
    const QRect wanted(r.left, r.top, r.width(), r.height());
    // A Wayland popup keeps the place under its parent it was shown at; a new
    // place means showing it anew. Only the height changes while it slides.
    const QPoint offset = wanted.topLeft() - main_.geometry().topLeft();
    const bool reshow = onWayland() && isVisible() && offset != shownOffset_;
    if (reshow) hide();
    setGeometry(wanted);
    if (reshow) show();
    if (isVisible()) shownOffset_ = offset;
}

void TabStripWindow::animate() {
    const TabStripStep step = model_.animate(mainFrame());
    if (step.showButtons)
        for (auto& [id, b] : buttons_) b->show();
    if (step.hideButtons)
        for (auto& [id, b] : buttons_) b->hide();
    if (step.place) place(*step.place);
}

void TabStripWindow::follow() { place(model_.placement(mainFrame())); }

void TabStripWindow::mouseMoveEvent(QMouseEvent* event) {
    model_.mouseOverStrip(main_.isActiveWindow());
    if (slideStarted_ && model_.animating()) slideStarted_();
    event->accept();
}

void TabStripWindow::changeEvent(QEvent* event) {
    // The strip never keeps the activation: it goes back to the main window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) main_.activateWindow();
    QWidget::changeEvent(event);
}

void TabStripWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Canvas c(painter);
    const int W = width(), H = height();
    c.fillRect(Rect{0, 0, W, 5}, colors::kLightGrey);
    c.setPen(colors::kBlack);
    // Two open frames: no line along the top, which touches the main window.
    c.moveTo(0, 0);
    c.lineTo(0, H - 1);
    c.lineTo(W - 1, H - 1);
    c.lineTo(W - 1, -1);
    c.moveTo(3, 0);
    c.lineTo(3, H - 4);
    c.lineTo(W - 4, H - 4);
    c.lineTo(W - 4, -1);
    // The grip.
    const int mid = W / 2;
    const struct { int y, half; } grip[] = {{H - 9, 15}, {H - 11, 13}, {H - 13, 9}};
    for (const auto& g : grip) {
        c.moveTo(mid - g.half, g.y);
        c.lineTo(mid + g.half, g.y);
    }
}

}  // namespace karvo
