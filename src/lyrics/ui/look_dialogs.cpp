/*
 * Builds two modeless windows, one for colours and one for the font, whose controls drive a model
 * that holds the settings and the messenger. Both fill their controls from the model first and
 * connect the handlers afterwards, so the initial values are not taken for choices of the user.
 * From then on list rows and bar positions go to the model as plain indexes and numbers, which
 * makes the order of the entries part of the contract. The colour swatch is painted on demand from
 * the model's current colour.
 */
#include "lyrics/ui/look_dialogs.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "controls/buttons.h"
#include "database/settings_record.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// The place in this array is the bar number the model uses: kColoursGreen is bar 1 in both
// position() and scrolled(). Reordering it would mix up the colour parts.
constexpr int kBars[] = {kColoursRed, kColoursGreen, kColoursBlue};
// Steps of a click beside the thumb.
constexpr int kBarPageStep = 10;

}  // namespace

// The label and bar rows are 13 units apart (5, 18, 31). The swatch is an owner-drawn button,
// painted by the callback set in the constructor, and is kept out of the tab order.
const DialogTemplate& coloursTemplate() {
    static const DialogTemplate t{
        "COLORS_DLG",
        KARVO_TEXT("karvo", "Customize Colors"),
        193,
        68,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, ControlKind::LText, KARVO_TEXT("karvo", "R"), 5, 6, 8, 8},
            {kColoursRed, ControlKind::HScrollBar, "", 15, 5, 100, 10},
            {-1, ControlKind::LText, KARVO_TEXT("karvo", "G"), 5, 19, 8, 8},
            {kColoursGreen, ControlKind::HScrollBar, "", 15, 18, 100, 10},
            {-1, ControlKind::LText, KARVO_TEXT("karvo", "B"), 5, 32, 8, 8},
            {kColoursBlue, ControlKind::HScrollBar, "", 15, 31, 100, 10},
            {kColoursList, ControlKind::ListBox, "", 122, 5, 66, 36},
            {kColoursSwatch, ControlKind::OwnerDrawButton, KARVO_TEXT("karvo", "Text"), 37, 46, 54, 18,
             ctl::kNoTabStop},
            {1, ControlKind::DefPushButton, KARVO_TEXT("karvo", "Ok"), 135, 48, 40, 14},
        },
    };
    return t;
}

const DialogTemplate& fontTemplate() {
    static const DialogTemplate t{
        "FONT_DLG",
        KARVO_TEXT("karvo", "Customize Font"),
        175,
        92,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {kFontFaces, ControlKind::ListBox, "", 5, 5, 110, 82, ctl::kVScroll},
            {-1, ControlKind::CText, KARVO_TEXT("karvo", "Line Spacing"), 120, 5, 50, 8},
            {kFontSpacing, ControlKind::ListBox, "", 125, 15, 40, 40},
            {1, ControlKind::DefPushButton, KARVO_TEXT("karvo", "Ok"), 125, 72, 40, 14},
        },
    };
    return t;
}

// ---- colours ----

ColoursDialog::ColoursDialog(SettingsRecord& settings, LyricsMessenger& messenger, QWidget* owner)
    : TemplateDialog(coloursTemplate(), owner), model_(settings, messenger) {
    setAttribute(Qt::WA_DeleteOnClose);
    centreOnScreen(*this);
    for (int id : kBars) {
        auto* bar = control<QScrollBar>(id);
        // Has to come before showBars(): a scroll bar clamps its value to its range, and Qt's
        // default range ends at 99, so a position of 200 would be shown as 99.
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(kBarPageStep);
    }
    // Rows follow kEntryNames, so the row number can go straight to model_.select().
    for (const char* name : ColoursModel::kEntryNames) addString(kColoursList, name);
    setCurrentIndex(kColoursList, 0);
    model_.setUp();
    showBars();
    setOwnerDraw(kColoursSwatch, [this](QPainter& painter, const QRect& rect, bool pressed, bool focused) {
        Canvas canvas(painter);
        // QRect::right() and bottom() name the last pixel inside, while Rect takes the edge just
        // past it. A box 54 wide at 0 has right() 53 and is passed on as 54.
        DrawItem item{DrawAction::DrawEntire, pressed, focused,
                      Rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}};
        // The colour is fetched at each painting, so an update() of the swatch is enough to show a
        // change.
        drawSwatch(canvas, item, model_.composedColor());
    });
    connect(this, &TemplateDialog::notified, this, &ColoursDialog::onNotified);
    showModeless();
}

// Copies the model's three positions into the bars, at the start and whenever another entry is
// chosen.
void ColoursDialog::showBars() {
    for (int bar = 0; bar < 3; ++bar) {
        auto* scroll = control<QScrollBar>(kBars[bar]);
        // Set by the program: the model already holds these positions.
        const QSignalBlocker quiet(scroll);
        scroll->setValue(model_.position(bar));
    }
}

void ColoursDialog::onNotified(int id, Notification code) {
    if (code == Notification::Scrolled) {
        for (int bar = 0; bar < 3; ++bar)
            if (kBars[bar] == id) model_.scrolled(bar, control<QScrollBar>(id)->value());
        // The composed colour depends on all three bars, so the swatch is repainted whichever one
        // moved.
        control(kColoursSwatch)->update();
    } else if (code == Notification::SelChange && id == kColoursList) {
        model_.select(currentIndex(kColoursList));
        // The newly selected entry has a colour of its own, so the bars must follow it; otherwise
        // the next move would start from the previous entry's position.
        showBars();
        control(kColoursSwatch)->update();
    }
}

// Tells the model to finish and then lets the dialog close. It does not ask how the close was
// started, and it never refuses one.
bool ColoursDialog::closeQuery() {
    model_.ok();
    return true;
}

// ---- font ----

FontDialog::FontDialog(SettingsRecord& settings, LyricsMessenger& messenger, QWidget* owner)
    : TemplateDialog(fontTemplate(), owner), model_(settings, messenger) {
    setAttribute(Qt::WA_DeleteOnClose);
    centreOnScreen(*this);
    std::vector<std::string> faces;
    for (const QString& family : QFontDatabase::families()) faces.push_back(fromQString(family));
    // The vector is moved into the model; the loop below therefore reads model_.faces() and not
    // the local list.
    model_.setUp(std::move(faces));
    // selectFace() is later given a row number, so the lines must stay in the order of
    // model_.faces().
    for (const std::string& face : model_.faces()) addString(kFontFaces, face);
    for (const char* name : FontModel::kSpacingNames) addString(kFontSpacing, name);
    setCurrentIndex(kFontSpacing, model_.spacingIndex());

    // A list view makes its first line current when it gets the focus; only a
    // selection by the user chooses a face.
    auto* list = control<QListWidget>(kFontFaces);
    // The signal also comes when a selection is cleared; the list of chosen items is then empty
    // and the face stays as it was.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        if (!chosen.isEmpty()) model_.selectFace(list->row(chosen.front()));
    });
    // Handles the spacing list alone; faces take the selection signal above instead. Connected
    // after setCurrentIndex(), so showing the stored spacing does not select it anew.
    connect(this, &TemplateDialog::notified, this, [this](int id, Notification code) {
        if (id == kFontSpacing && code == Notification::SelChange) model_.selectSpacing(currentIndex(kFontSpacing));
    });
    showModeless();
}

}  // namespace karvo
