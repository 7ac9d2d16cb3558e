/*
 * Builds the lyrics editing window from Qt widgets and acts as the view of a LyricsWindowModel:
 * button clicks go to the model, which drives the editor, caption and part number through the view
 * overrides. The controls sit in no Qt layout; one table of placements is applied again whenever
 * the client area changes size. An event filter sees those resizes, and catches dropped files
 * before the editor can take them as text. The constructor shows the window and then calls
 * setUp(), so the model starts work with the widgets in place, and closeEvent() tells the model
 * before the window goes away.
 */
#include "lyrics/ui/lyrics_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// A child widget does not paint its Window colour unless autoFillBackground is on, so the palette
// change alone would not show.
void setLightGrey(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(colors::kLightGrey));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// With w = 558 and h = 400 the editor is 560 x 330 from (-1, -1): its left, top and right borders
// fall just outside the client area and its bottom border is row 328. Step back then starts at x
// 214, Pause at 282 and Save at 489, which leaves 5 pixels at the right.
std::vector<LyricsPlacement> lyricsWindowPlacements(int w, int h) {
    return {
        {kLyricsEditor, QRect(-1, -1, w + 2, h - 70)},    {kLyricsPrevPart, QRect(10, h - 30, 20, 20)},
        {kLyricsNextPart, QRect(35, h - 30, 20, 20)},     {kLyricsPartNumber, QRect(20, h - 50, 30, 20)},
        {kLyricsDuetBox, QRect(5, h - 70, 55, 65)},       {kLyricsStepBack, QRect(w / 2 - 65, h - 45, 64, 40)},
        {kLyricsPause, QRect(w / 2 + 3, h - 45, 64, 40)}, {kLyricsSave, QRect(w - 69, h - 45, 64, 40)},
    };
}

// The model receives *this before the widget pointers are set, so it must not call the view until
// setUp(). CustomizeWindowHint drops Qt's default title bar buttons, which leaves the title,
// system menu and close button asked for here.
LyricsWindow::LyricsWindow(int track, LyricsHost& host, CdDriver& cd, QWidget* owner)
    : QMainWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
      model_(track, host, cd, *this) {
    setObjectName(QStringLiteral("Lyrics Window"));
    // The window must therefore be made with new, and pointers to it are dead after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The placements subtract fixed amounts, so the window needs a least size: at width 300 Pause
    // ends at x 216 and Save starts at 231.
    setMinimumSize(kMinWidth, kMinHeight);

    client_ = new QWidget(this);
    setLightGrey(client_);
    setCentralWidget(client_);
    // The client area is watched for its own resizes, because the menu bar takes part of the
    // window's height.
    client_->installEventFilter(this);
    setAcceptDrops(true);

    // The editor: a bordered child holding the edit control.
    frame_ = new QFrame(client_);
    static_cast<QFrame*>(frame_)->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    edit_ = new QPlainTextEdit(frame_);
    edit_->setFrameStyle(QFrame::NoFrame);
    // A dropped file is a lyrics file to import, not text to insert.
    edit_->viewport()->installEventFilter(this);
    // The window filters its own events too, so a file dropped beside the editor takes the same
    // path.
    installEventFilter(this);
    frameLayout->addWidget(edit_);

    duet_ = new QGroupBox(uiText(KARVO_TEXT("karvo", "Duet")), client_);
    duet_->setFlat(true);
    prev_ = new QPushButton(QStringLiteral("<"), client_);
    next_ = new QPushButton(QStringLiteral(">"), client_);
    partNumber_ = new QLabel(QStringLiteral("1"), client_);
    partNumber_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stepBack_ = new QPushButton(QStringLiteral("<<"), client_);
    pause_ = new QPushButton(uiText(KARVO_TEXT("karvo", "Pause")), client_);
    pause_->setDefault(true);
    save_ = new QPushButton(uiText(KARVO_TEXT("karvo", "Save")), client_);
    // A click on one of these buttons leaves the keyboard focus where it was, so typing can go on
    // in the editor.
    for (QPushButton* b : {prev_, next_, stepBack_, pause_, save_}) b->setFocusPolicy(Qt::TabFocus);

    connect(prev_, &QPushButton::clicked, this, [this] { model_.prevPart(); });
    connect(next_, &QPushButton::clicked, this, [this] { model_.nextPart(); });
    connect(stepBack_, &QPushButton::clicked, this, [this] { model_.stepBack(); });
    connect(pause_, &QPushButton::clicked, this, [this] { model_.pause(); });
    connect(save_, &QPushButton::clicked, this, [this] { model_.save(); });

    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Edit"));
    struct Item {
        int id;
        const char* text;
        QKeySequence keys;
    };
    // An entry with a null text is a separator, and its id is not used.
    const Item items[] = {
        {kEditUndo, "&Undo", QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {0, nullptr, {}},
        {kEditCut, "&Cut", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {kEditCopy, "C&opy", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {kEditPaste, "&Paste", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {kEditDelete, "&Delete", QKeySequence(Qt::Key_Delete)},
        {kEditClearAll, "C&lear All", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
    };
    for (const Item& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setShortcut(item.keys);
        // The editor's own keys go first (Del deletes a character there).
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut of this context needs the action on a widget that contains the focus; being
        // in the menu alone would not make the keys work in the editor.
        addAction(action);
        // Copied because the handler outlives the table, which is local to the constructor.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        commands_.emplace_back(id, action);
    }
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { HelpViewer::showContext(kHelpLyricsWindow); });
    HelpViewer::closeWith(*this);

    resize(kWidth, kHeight);
    // Qt holds back the resize events of a hidden window until it is shown; the event filter then
    // places the controls again at the real size.
    placeControls();
    centreOnScreen(*this);
    show();
    // Comes last because the model may use the whole view from here on.
    model_.setUp();
}

LyricsWindow::~LyricsWindow() = default;

// The editor's id gives its frame, not the text control inside. placeControls() uses the result
// without a null check, so each id in the placement table needs a case here.
QWidget* LyricsWindow::control(int id) const {
    switch (id) {
        case kLyricsEditor:
            return frame_;
        case kLyricsSave:
            return save_;
        case kLyricsPause:
            return pause_;
        case kLyricsStepBack:
            return stepBack_;
        case kLyricsPartNumber:
            return partNumber_;
        case kLyricsPrevPart:
            return prev_;
        case kLyricsNextPart:
            return next_;
        case kLyricsDuetBox:
            return duet_;
        default:
            return nullptr;
    }
}

QAction* LyricsWindow::command(int id) const {
    for (const auto& [cid, action] : commands_)
        if (cid == id) return action;
    return nullptr;
}

void LyricsWindow::placeControls() {
    for (const auto& [id, rect] : lyricsWindowPlacements(client_->width(), client_->height()))
        control(id)->setGeometry(rect);
    // The duet box overlaps the part controls: at h = 350 it covers rows 280 to 344, while the
    // number starts at 300 and the arrows at 320. At the bottom of the stacking order it neither
    // hides them nor takes their clicks.
    duet_->lower();
}

bool LyricsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed here; it goes on to the client area.
    if (watched == client_ && event->type() == QEvent::Resize) placeControls();
    const QEvent::Type type = event->type();
    if (fileDropped_ && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Qt derives the enter and move events from QDropEvent, so one cast serves the three
        // types.
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        // The first URL decides: of three dropped files one is imported. Other drags, such as
        // plain text, go on to the usual handling.
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
            drop->acceptProposedAction();
            // After the drop: the import may ask, and the dragging program should not wait on that.
            if (type == QEvent::Drop)
                QMetaObject::invokeMethod(
                    this, [this, path = fromQString(urls.first().toLocalFile())] { fileDropped_(path); },
                    Qt::QueuedConnection);
            // Ends the event here, so the editor does not insert the file's address.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LyricsWindow::runCommand(int id) {
    switch (id) {
        case kEditUndo:
            edit_->undo();
            break;
        case kEditCut:
            edit_->cut();
            break;
        case kEditCopy:
            edit_->copy();
            break;
        case kEditPaste:
            edit_->paste();
            break;
        case kEditDelete:
            // Without a selection this does nothing.
            edit_->textCursor().removeSelectedText();
            break;
        case kEditClearAll: {
            // Through the cursor, so that the change can be undone and counts as typed.
            QTextCursor c(edit_->document());
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            break;
        }
        default:
            break;
    }
}

void LyricsWindow::addMenu(const std::vector<MenuItem>& items, std::function<void(int)> run) {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Lyrics"));
    fillMenu(*menu, items);
    // One connection serves the whole menu. The id travels in the action's data, and an action
    // without data would report 0.
    connect(menu, &QMenu::triggered, this, [run = std::move(run)](QAction* action) { run(action->data().toInt()); });
}

// Replaces the text through a cursor, which keeps the undo history, whereas setPlainText() in
// setEditorText() clears it.
void LyricsWindow::offerText(std::string_view text) {
    QTextCursor c(edit_->document());
    c.select(QTextCursor::Document);
    c.insertText(toQString(text));
    // Needed when the edit itself changes nothing, such as empty text offered to an empty editor.
    edit_->document()->setModified(true);
}

void LyricsWindow::closeEvent(QCloseEvent* event) {
    // Set before the model is told, so that a closeWindow() call from the model does not start a
    // second close.
    closing_ = true;
    model_.destroyed();
    QMainWindow::closeEvent(event);
}

void LyricsWindow::setCaption(std::string_view text) { setWindowTitle(toQString(text)); }

void LyricsWindow::setEditorText(std::string_view text) {
    edit_->setPlainText(toQString(text));
    // Loaded text does not count as a change; editorModified() turns true with a later edit or
    // offerText().
    edit_->document()->setModified(false);
}

std::string LyricsWindow::editorText() { return fromQString(edit_->toPlainText()); }

bool LyricsWindow::editorModified() { return edit_->document()->isModified(); }

int LyricsWindow::editorLineCount() { return edit_->document()->lineCount(); }

void LyricsWindow::scrollEditor(int lines) {
    // The vertical scroll bar of a QPlainTextEdit counts lines, not pixels, so the number is added
    // as it is; setValue() keeps the result in range.
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

void LyricsWindow::showPartNumber(int part) { partNumber_->setText(QString::number(part)); }

void LyricsWindow::focusEditor() { edit_->setFocus(); }

void LyricsWindow::closeWindow() {
    if (!closing_) close();
}

}  // namespace karvo
