#include "skip/ui/skip_setup_dialog.h"

#include <QLineEdit>

#include "platform/prompts.h"
#include "resources/dialogs.h"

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
        case kForwardAuto: model_.chooseForward(SkipAction::Auto); break;
        case kForwardPrompt: model_.chooseForward(SkipAction::Prompt); break;
        case kForwardNone: model_.chooseForward(SkipAction::None); break;
        case kCircularAuto: model_.chooseCircular(SkipAction::Auto); break;
        case kCircularPrompt: model_.chooseCircular(SkipAction::Prompt); break;
        case kCircularNone: model_.chooseCircular(SkipAction::None); break;
        default: return;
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

} // namespace karvo
