#include "skip/ui/skip_setup_dialog.h"

#include <QLineEdit>

#include "platform/prompts.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

enum Id {
    kEnable = 101,
    kForwardAuto = 102,
    kForwardPrompt = 104,
    kForwardNone = 110,
    kCircularAuto = 103,
    kCircularPrompt = 107,
    kCircularNone = 111,
    kForwardCount = 105,
    kCircularCount = 106,
};

}  // namespace

const DialogTemplate& skipSetupTemplate() {
    using K = ControlKind;
    static const DialogTemplate tmpl{
        "SKIP_SETUP",
        KARVO_TEXT("karvo", "Skip Detection Setup"),
        187,
        72,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {kEnable, K::CheckBox, KARVO_TEXT("karvo", "Enable Skip Detection"), 8, 5, 100, 12},
            {1, K::DefPushButton, KARVO_TEXT("karvo", "Ok"), 155, 5, 25, 15},
            {108, K::GroupBox, KARVO_TEXT("karvo", "Track Deletion"), 6, 20, 175, 46},
            {-1, K::CText, KARVO_TEXT("karvo", "Auto"), 63, 25, 16, 8},
            {-1, K::CText, KARVO_TEXT("karvo", "Prompt"), 88, 25, 25, 8},
            {-1, K::CText, KARVO_TEXT("karvo", "None"), 125, 25, 16, 8},
            {-1, K::LText, KARVO_TEXT("karvo", "After"), 158, 25, 16, 8},
            {-1, K::LText, KARVO_TEXT("karvo", "Forward Skips"), 8, 35, 50, 8},
            {kForwardAuto, K::RadioButton, "", 68, 35, 10, 12},
            {kForwardPrompt, K::RadioButton, "", 98, 35, 10, 12},
            {kForwardNone, K::RadioButton, "", 128, 35, 10, 12},
            {kForwardCount, K::Edit, "15", 153, 35, 25, 12},
            {-1, K::LText, KARVO_TEXT("karvo", "Circular Skips"), 8, 50, 50, 8},
            {kCircularAuto, K::RadioButton, "", 68, 50, 10, 12},
            {kCircularPrompt, K::RadioButton, "", 98, 50, 10, 12},
            {kCircularNone, K::RadioButton, "", 128, 50, 10, 12},
            {kCircularCount, K::Edit, "5", 153, 50, 25, 12},
        },
    };
    return tmpl;
}

SkipSetupDialog::SkipSetupDialog(SkipSettings& settings, Prompts& prompts, QWidget* parent)
    : TemplateDialog(skipSetupTemplate(), parent), model_(settings), prompts_(prompts) {
    setMaxLength(kForwardCount, SkipSetupModel::kCountChars);
    setMaxLength(kCircularCount, SkipSetupModel::kCountChars);
    setItemText(kForwardCount, model_.forwardCountText());
    setItemText(kCircularCount, model_.circularCountText());
    setChecked(kEnable, model_.detectionEnabled());
    showActions();
    connect(this, &TemplateDialog::notified, this, [this](int id, Notification) { notify(id); });
    centreOnScreen(*this);
}

void SkipSetupDialog::showActions() {
    const SkipAction f = model_.forwardAction(), c = model_.circularAction();
    setChecked(kForwardAuto, f == SkipAction::Auto);
    setChecked(kForwardPrompt, f == SkipAction::Prompt);
    setChecked(kForwardNone, f == SkipAction::None);
    setChecked(kCircularAuto, c == SkipAction::Auto);
    setChecked(kCircularPrompt, c == SkipAction::Prompt);
    setChecked(kCircularNone, c == SkipAction::None);
}

void SkipSetupDialog::notify(int id) {
    switch (id) {
        case kEnable:
            model_.toggleDetection();
            setChecked(kEnable, model_.detectionEnabled());
            return;
        case kForwardAuto:
            model_.chooseForward(SkipAction::Auto);
            break;
        case kForwardPrompt:
            model_.chooseForward(SkipAction::Prompt);
            break;
        case kForwardNone:
            model_.chooseForward(SkipAction::None);
            break;
        case kCircularAuto:
            model_.chooseCircular(SkipAction::Auto);
            break;
        case kCircularPrompt:
            model_.chooseCircular(SkipAction::Prompt);
            break;
        case kCircularNone:
            model_.chooseCircular(SkipAction::None);
            break;
        default:
            return;
    }
    showActions();
}

bool SkipSetupDialog::closeQuery() {
    auto refusal = model_.closeQuery(itemText(kForwardCount), itemText(kCircularCount));
    if (!refusal) return true;
    prompts_.messageBox(refusal->text, refusal->caption, MessageIcon::None, MessageButtons::Ok);
    QWidget* field = control(refusal->field == SkipSetupModel::Field::ForwardCount ? kForwardCount : kCircularCount);
    if (field) field->setFocus();
    return false;
}

SkipSetupDialog* openSkipSetup(SkipSettings& settings, Prompts& prompts, QWidget* parent) {
    auto* dialog = new SkipSetupDialog(settings, prompts, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showModeless();
    return dialog;
}

}  // namespace karvo
