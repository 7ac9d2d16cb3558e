/*
 * Lets the user edit the player's program: the disc's tracks on the left, one side of the program
 * on the right. All player traffic goes through link_ as numbered messages: the constructor reads
 * the tracks and the current program into model_, and no edit reaches the player until done()
 * sends the draft. The handlers in between change only model_ and then call showModel(), which
 * redraws the right list and the labels from it. Closing leads to the destructor, which tells the
 * player that editing is over.
 */
#include "program/ui/program_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <string>

#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"
#include "player/player_core.h"
#include "program/fit_input.h"
#include "program/fit_search.h"
#include "program/program_model.h"

namespace karvo {
namespace {

constexpr int kFillTextHeight = 20;  // one line under the right list, once a fit was made

MessageReply send(const ProgramLink& link, PlayerMessage number, int32_t wParam = 0, std::string text = {}) {
    return link.message(static_cast<int32_t>(number), MessageArgs{wParam, std::move(text)});
}

// The track table through the player's messages; an error reads as no name
// and no length.
class MessageTracks final : public ProgramTracks {
public:
    explicit MessageTracks(const ProgramLink& link) : link_(link) {}
    int trackCount() override { return std::max(send(link_, PlayerMessage::TrackCount).result, 0); }
    std::string trackName(int track) override {
        const MessageReply reply = send(link_, PlayerMessage::GetTrackName, track);
        return reply.error == MessageError::None ? reply.text : std::string();
    }
    int32_t trackLengthSec(int track) override {
        const MessageReply reply = send(link_, PlayerMessage::GetTrackLength, track);
        return reply.error == MessageError::None ? reply.result : 0;
    }

private:
    const ProgramLink& link_;
};

// Returns -1 when nothing is selected. The lists allow a single selection, so the first selected
// item is the only one.
int selectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? -1 : list.row(items.front());
}

// Clearing deletes the old items and the selection with them, so after a refill selectedRow()
// gives -1 until the user picks a row again.
void fillList(QListWidget& list, const std::vector<ProgramRow>& rows) {
    list.clear();
    for (const ProgramRow& row : rows) list.addItem(toQString(row.text));
}

}  // namespace

ProgramWindow::ProgramWindow(ProgramLink link, Prompts* prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(link)), prompts_(prompts) {
    // Without prompts from the caller the window makes and owns its own, so prompts_ is set either
    // way and the handlers use it without a test.
    if (!prompts_) {
        ownPrompts_ = std::make_unique<QtPrompts>(this);
        prompts_ = ownPrompts_.get();
    }
    setObjectName(QStringLiteral("Program Window"));
    setWindowTitle(uiText(KARVO_TEXT("karvo", "Custom Playlist")));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setMinimumSize(kMinimumSize, kMinimumSize);

    auto keep = [this](int id, QWidget* widget) {
        controls_[id] = widget;
        return widget;
    };
    auto makeList = [&](int id) {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        keep(id, list);
        return list;
    };
    auto makeButton = [&](int id, const char* text, void (ProgramWindow::*action)()) {
        auto* button = new QPushButton(uiText(text), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        keep(id, button);
    };
    auto makeLabel = [&](int id, const char* text, Qt::Alignment alignment) {
        auto* label = new QLabel(uiText(text), this);
        label->setAlignment(alignment);
        keep(id, label);
        return label;
    };

    leftList_ = makeList(kLeftList);
    rightList_ = makeList(kRightList);
    // The double-clicked item is not passed on: the click has selected it, and add() and remove()
    // read the selection.
    connect(leftList_, &QListWidget::itemDoubleClicked, this, &ProgramWindow::add);
    connect(rightList_, &QListWidget::itemDoubleClicked, this, &ProgramWindow::remove);
    makeButton(kAdd, KARVO_TEXT("karvo", "Add >>"), &ProgramWindow::add);
    makeButton(kRemove, KARVO_TEXT("karvo", "<< Remove"), &ProgramWindow::remove);
    makeButton(kDone, KARVO_TEXT("karvo", "Done"), &ProgramWindow::done);
    makeButton(kFit, KARVO_TEXT("karvo", "Fit To Time"), &ProgramWindow::fitToTime);
    makeButton(kPreviousSide, "<", &ProgramWindow::previousSide);
    makeButton(kNextSide, ">", &ProgramWindow::nextSide);
    makeLabel(kTotalLabel, KARVO_TEXT("karvo", "Total Playing Time:"), Qt::AlignLeft | Qt::AlignTop);
    totalValue_ = makeLabel(kTotalValue, "", Qt::AlignLeft | Qt::AlignTop);
    sideLabel_ = makeLabel(kSideLabel, "1", Qt::AlignHCenter | Qt::AlignTop);
    fillText_ = makeLabel(kFillText, "", Qt::AlignLeft | Qt::AlignVCenter);
    // An explicit hide keeps the label away when the window is shown; showModel() brings it up
    // once there is text.
    fillText_->hide();

    HelpViewer::closeWith(*this);

    MessageTracks tracks(link_);
    model_ = std::make_unique<ProgramModel>(tracks);
    model_->setUp(send(link_, PlayerMessage::GetProgram).text);
    fillList(*leftList_, model_->leftRows());
    // May lead to layOut(), which looks controls up by id and uses them unchecked, so each control
    // has to exist by now.
    showModel();

    resize(kWidth, kHeight);
    if (const QScreen* s = screen()) move(s->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

ProgramWindow::~ProgramWindow() {
    // Runs after done() too, since close() there only schedules the deletion; the player then gets
    // SetProgram, UseProgram and ResetModeButton in this order.
    send(link_, PlayerMessage::ResetModeButton);
    if (link_.closed) link_.closed();
}

QWidget* ProgramWindow::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void ProgramWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ProgramWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpViewer::showContext(kHelpProgramWindow);
    } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ProgramWindow::add() {
    if (model_->add(selectedRow(*leftList_)) == ProgramModel::AddResult::Full) prompts_->beep();
    showModel();
}

void ProgramWindow::remove() {
    if (model_->remove(selectedRow(*rightList_))) showModel();
}

void ProgramWindow::nextSide() {
    if (model_->nextSide()) showModel();
}

void ProgramWindow::previousSide() {
    if (model_->previousSide()) showModel();
}

void ProgramWindow::fitToTime() {
    // Both steps can come back empty, and then the model stays as it was, because applyFit() is
    // the first call that changes it.
    const std::optional<FitRequest> request = askFitToTime(*prompts_);
    if (!request) return;
    const std::optional<FitResult> fit = runFitSearch(model_->trackLengthsSec(), request->minutes, request->sides);
    if (!fit) return;
    model_->applyFit(fit->program, request->minutes);
    showModel();
}

void ProgramWindow::done() {
    // The text has to go first: UseProgram carries none, so it can only refer to what the player
    // already holds.
    send(link_, PlayerMessage::SetProgram, 0, model_->draft());
    send(link_, PlayerMessage::UseProgram);
    close();
}

void ProgramWindow::showModel() {
    fillList(*rightList_, model_->rightRows());
    totalValue_->setText(toQString(model_->totalText()));
    sideLabel_->setText(toQString(model_->sideLabel()));
    const std::string fill = model_->fillText();
    fillText_->setText(uiText(fill));
    // True just when the label's state and the text disagree: hidden with text, or shown without.
    // Only then does the right list change height and need a new layout. isHidden() reports the
    // label's own flag, so the test also works before the window is on screen.
    if (fillText_->isHidden() == !fill.empty()) {
        fillText_->setVisible(!fill.empty());
        layOut();
    }
}

void ProgramWindow::layOut() {
    const int w = width(), h = height();
    const int half = w / 2;
    // The fill line takes the bottom of the right list once there is one.
    const int fillHeight = fillText_->isHidden() ? 0 : kFillTextHeight;
    // At 558 x 420 half is 279, so both lists are 224 wide, the left from x 5 and the right from x
    // 329 to 553, five short of the edge. With the fill line the right list shrinks from 265 to
    // 245 high and ends at y 395, where the line begins.
    leftList_->setGeometry(5, 150, half - 55, h - 155);
    rightList_->setGeometry(half + 50, 150, half - 55, h - 155 - fillHeight);
    fillText_->setGeometry(half + 50, h - 5 - fillHeight, half - 55, fillHeight);
    control(kAdd)->setGeometry(half - 42, 155, 84, 30);
    control(kRemove)->setGeometry(half - 42, 190, 84, 30);
    control(kDone)->setGeometry(5, 5, 50, 30);
    control(kTotalLabel)->setGeometry(half + 50, 100, 200, 20);
    totalValue_->setGeometry(half + 55, 120, 200, 20);
    control(kFit)->setGeometry(half + 50, 10, 100, 30);
    control(kPreviousSide)->setGeometry(half + 50, 55, 30, 30);
    sideLabel_->setGeometry(half + 80, 60, 30, 30);
    control(kNextSide)->setGeometry(half + 110, 55, 30, 30);
}

ProgramWindow* openProgramWindow(PlayerCore& player, QWidget* parent, Prompts* prompts) {
    // Clears itself when the window is deleted, so the next call makes a new one. While a window
    // exists, the player, parent and prompts of a further call go unused.
    static QPointer<ProgramWindow> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    ProgramLink link{[&player](int32_t number, const MessageArgs& args) { return player.message(number, args); },
                     [&player] { player.setSecondaryWindowOpen(false); }};
    open = new ProgramWindow(std::move(link), prompts, parent);
    open->show();
    return open;
}

}  // namespace karvo
