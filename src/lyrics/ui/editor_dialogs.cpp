/*
 * Builds two modeless editor windows from fixed templates and ties each to a model held as a
 * member. Button clicks arrive in onNotified() and become model calls; the view overrides are the
 * way back, writing texts, focus and checked states into the controls. Both constructors keep one
 * order: close behaviour and signals first, then placing, model_.setUp() and showing. The end of a
 * dialog reaches its model through QDialog::finished, while the object still exists.
 */
#include "lyrics/ui/editor_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// The dialogs are modeless and go away with their last close.
void makeModeless(TemplateDialog& d) {
    // Qt deletes the dialog itself, so it has to be created with new, and a pointer kept to it
    // dangles after the close.
    d.setAttribute(Qt::WA_DeleteOnClose);
    d.setModal(false);
}

}  // namespace

// Built on the first call and shared from then on; callers get a reference to the one static
// object. The numbers after a control's text are left, top, width and height: Start begins at 220
// and is 67 wide, so it ends at 287, inside the dialog's 293. The Duet frame has id -1 because no
// code here addresses it.
const DialogTemplate& timingTemplate() {
    static const DialogTemplate t{
        "KARVO_4",
        KARVO_TEXT("karvo", "Timing"),
        293,
        110,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {kTimingUpcoming, ControlKind::LText, "", 6, 6, 280, 8},
            {kTimingTapped, ControlKind::LText, "", 6, 18, 280, 8},
            {kTimingHitMe, ControlKind::DefPushButton, KARVO_TEXT("karvo", "HIT ME"), 6, 30, 208, 60},
            {kTimingStart, ControlKind::PushButton, KARVO_TEXT("karvo", "Start"), 220, 30, 67, 14},
            {kTimingOops, ControlKind::PushButton, KARVO_TEXT("karvo", "Oops"), 220, 47, 67, 14},
            {-1, ControlKind::GroupBox, KARVO_TEXT("karvo", "Duet"), 220, 62, 67, 28},
            {kPartPrev, ControlKind::PushButton, KARVO_TEXT("karvo", "<"), 225, 73, 14, 12},
            {kPartNumber, ControlKind::CText, KARVO_TEXT("karvo", "1"), 241, 75, 25, 8},
            {kPartNext, ControlKind::PushButton, KARVO_TEXT("karvo", ">"), 268, 73, 14, 12},
            {kTimingKeep, ControlKind::PushButton, KARVO_TEXT("karvo", "Keep"), 220, 93, 67, 14},
        },
    };
    return t;
}

// The frame kSyllableGroup spans 21 to 73 downwards (21 + 52) and holds the three kinds and the
// part arrows, which end at 70. The radio buttons stand in one run that opens with ctl::kGroup;
// checkKind() finds their button group through the first of them.
const DialogTemplate& syllableTemplate() {
    static const DialogTemplate t{
        "KARVO_5",
        KARVO_TEXT("karvo", "Syllable"),
        160,
        75,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {kSyllableText, ControlKind::Edit, "", 4, 4, 96, 15},
            {kSyllableUpdate, ControlKind::DefPushButton, KARVO_TEXT("karvo", "Update"), 104, 4, 52, 15},
            {kSyllableEarlier, ControlKind::PushButton, KARVO_TEXT("karvo", "<"), 4, 23, 14, 12},
            {kSyllableTime, ControlKind::CText, KARVO_TEXT("karvo", "Time"), 20, 25, 64, 8},
            {kSyllableLater, ControlKind::PushButton, KARVO_TEXT("karvo", ">"), 86, 23, 14, 12},
            {kSyllablePrev, ControlKind::PushButton, KARVO_TEXT("karvo", "Prev"), 4, 39, 30, 14},
            {kSyllableNext, ControlKind::PushButton, KARVO_TEXT("karvo", "Next"), 36, 39, 30, 14},
            {kSyllableSample, ControlKind::PushButton, KARVO_TEXT("karvo", "Sample"), 68, 39, 32, 14},
            {kSyllableAdd, ControlKind::PushButton, KARVO_TEXT("karvo", "Add"), 4, 57, 47, 14},
            {kSyllableRemove, ControlKind::PushButton, KARVO_TEXT("karvo", "Remove"), 53, 57, 47, 14},
            {kSyllableGroup, ControlKind::GroupBox, "", 104, 21, 52, 52},
            {kSyllableKindSyllable, ControlKind::AutoRadioButton, KARVO_TEXT("karvo", "Syllable"), 108, 27, 46, 10,
             ctl::kGroup},
            {kSyllableKindEndWord, ControlKind::AutoRadioButton, KARVO_TEXT("karvo", "Endword"), 108, 37, 46, 10},
            {kSyllableKindEndLine, ControlKind::AutoRadioButton, KARVO_TEXT("karvo", "Endline"), 108, 47, 46, 10},
            {kPartPrev, ControlKind::PushButton, KARVO_TEXT("karvo", "<<"), 108, 59, 14, 11},
            {kPartNumber, ControlKind::CText, KARVO_TEXT("karvo", "1"), 123, 61, 18, 8},
            {kPartNext, ControlKind::PushButton, KARVO_TEXT("karvo", ">>"), 142, 59, 14, 11},
        },
    };
    return t;
}

// ---- timing ----

TimingDialog::TimingDialog(int track, LyricsHost& host, CdDriver& cd, QWidget* owner)
    : TemplateDialog(timingTemplate(), owner), model_(track, host, cd, *this) {
    makeModeless(*this);
    // A tap counts when the button goes down; clicked() would wait for its release.
    auto* hitMe = control<QPushButton>(kTimingHitMe);
    // A held button or key must give one tap; with auto-repeat on, pressed() would be emitted
    // again and again.
    hitMe->setAutoRepeat(false);
    // This is the one path for taps: onNotified() has no case for kTimingHitMe, so the click that
    // follows the press is not counted a second time.
    connect(hitMe, &QAbstractButton::pressed, this, [this] { model_.hitMe(); });
    connect(this, &TemplateDialog::notified, this, &TimingDialog::onNotified);
    // finished() is emitted for an accepted and a rejected dialog alike, so the model hears of the
    // end whichever way it came.
    connect(this, &QDialog::finished, this, [this] { model_.closed(); });
    centreOnScreen(*this);
    // Runs only now because the model talks back through the view overrides, which need the
    // controls built by the base class and the connections made above.
    model_.setUp();
    showModeless();
    // With the focus here the Space key taps at once, without a click on the button first.
    hitMe->setFocus();
}

// Deleted without a close only along with its owner, when the player is gone too.
TimingDialog::~TimingDialog() = default;

// Passes clicks on to the model and drops other notifications. Ids without a case, such as
// kTimingHitMe, end in the default branch. The part arrows have the same ids in both dialogs,
// which is no clash because each handler is connected to its own dialog only.
void TimingDialog::onNotified(int id, Notification code) {
    if (code != Notification::Clicked) return;
    switch (id) {
        case kTimingStart:
            model_.start();
            break;
        case kTimingOops:
            model_.oops();
            break;
        case kTimingKeep:
            model_.keep();
            break;
        case kPartPrev:
            model_.prevPart();
            break;
        case kPartNext:
            model_.nextPart();
            break;
        default:
            break;
    }
}

void TimingDialog::setCaption(std::string_view text) { setWindowTitle(toQString(text)); }
void TimingDialog::showUpcoming(std::string_view text) { setItemText(kTimingUpcoming, text); }
void TimingDialog::showTapped(std::string_view text) { setItemText(kTimingTapped, text); }
void TimingDialog::showPartNumber(int part) { setItemText(kPartNumber, std::to_string(part)); }
void TimingDialog::focusHitMe() { control(kTimingHitMe)->setFocus(); }
// The model may call this from inside one of its own methods. Qt's delete on close is deferred to
// the event loop, so model_ is still alive when the call returns into it.
void TimingDialog::closeDialog() { close(); }

// ---- syllables ----

SyllableDialog::SyllableDialog(int track, LyricsHost& host, CdDriver& cd, QWidget* owner)
    : TemplateDialog(syllableTemplate(), owner), prompts_(this), model_(track, host, cd, prompts_, *this) {
    makeModeless(*this);
    // Caps what the user can type at the model's own limit, so that the two cannot drift apart.
    setMaxLength(kSyllableText, static_cast<int>(SyllableEditorModel::kMaxTypedText));
    connect(this, &TemplateDialog::notified, this, &SyllableDialog::onNotified);
    connect(this, &QDialog::finished, this, [this] { model_.closed(); });
    centreOnScreen(*this);
    // As in the timing dialog, the model fills the controls before the window is shown, so the
    // user does not see the template's placeholder texts such as "Time".
    model_.setUp();
    showModeless();
}

// Members are destroyed in reverse order of declaration: model_ goes before prompts_, which it was
// given when built. Keep prompts_ declared first in the class.
SyllableDialog::~SyllableDialog() = default;

// Maps each button to one model call. The radio buttons and the text field have no case: their
// state is not pushed to the model but read through checkedKind() and syllableText().
void SyllableDialog::onNotified(int id, Notification code) {
    if (code != Notification::Clicked) return;
    switch (id) {
        case kSyllablePrev:
            model_.prev();
            break;
        case kSyllableNext:
            model_.next();
            break;
        case kSyllableSample:
            model_.sample();
            break;
        case kSyllableEarlier:
            model_.earlier();
            break;
        case kSyllableLater:
            model_.later();
            break;
        case kSyllableAdd:
            model_.add();
            break;
        case kSyllableRemove:
            model_.remove();
            break;
        case kSyllableUpdate:
            model_.update();
            break;
        case kPartPrev:
            model_.prevPart();
            break;
        case kPartNext:
            model_.nextPart();
            break;
        default:
            break;
    }
}

void SyllableDialog::setCaption(std::string_view text) { setWindowTitle(toQString(text)); }
void SyllableDialog::showPartNumber(int part) { setItemText(kPartNumber, std::to_string(part)); }
void SyllableDialog::showTime(std::string_view text) { setItemText(kSyllableTime, text); }

// Shows one kind, or none for an empty optional. checkedKind() is its counterpart and reads the
// same three buttons.
void SyllableDialog::checkKind(std::optional<SyllableKind> kind) {
    // An exclusive group refuses to uncheck its last checked button.
    auto* first = control<QAbstractButton>(kSyllableKindSyllable);
    // The group is null when the button is missing or ungrouped; the checks below are then set
    // without touching exclusivity.
    QButtonGroup* group = first ? first->group() : nullptr;
    if (group) group->setExclusive(false);
    const std::pair<int, SyllableKind> buttons[] = {{kSyllableKindSyllable, SyllableKind::Syllable},
                                                    {kSyllableKindEndWord, SyllableKind::EndWord},
                                                    {kSyllableKindEndLine, SyllableKind::EndLine}};
    // An empty optional equals no kind, so nullopt unchecks all three. For EndWord the comparisons
    // give false, true, false.
    for (auto [id, k] : buttons) setChecked(id, kind == k);
    // Without this the user could check two kinds at once. Turning it back on checks nothing by
    // itself, so an empty choice stays empty.
    if (group) group->setExclusive(true);
}

// Returns nullopt when no button is checked, the state that checkKind(std::nullopt) leaves, so
// callers have to handle an empty result.
std::optional<SyllableKind> SyllableDialog::checkedKind() {
    if (isChecked(kSyllableKindSyllable)) return SyllableKind::Syllable;
    if (isChecked(kSyllableKindEndWord)) return SyllableKind::EndWord;
    if (isChecked(kSyllableKindEndLine)) return SyllableKind::EndLine;
    return std::nullopt;
}

void SyllableDialog::setSyllableText(std::string_view text) { setItemText(kSyllableText, text); }
std::string SyllableDialog::syllableText() { return itemText(kSyllableText); }
void SyllableDialog::closeDialog() { close(); }

}  // namespace karvo
