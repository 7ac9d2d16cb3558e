#pragma once
#include "platform/ui/dialog_template.h"
#include "skip/skip_setup.h"

namespace karvo {

class Prompts;

// "SKIP_SETUP", in dialog units.
const DialogTemplate& skipSetupTemplate();

// "Skip Detection Setup": modeless; the switch and the actions take effect
// at once, the counts on "Ok". Owned by the caller; deletes itself on close
// when made with openSkipSetup().
class SkipSetupDialog : public TemplateDialog {
    Q_OBJECT
public:
    SkipSetupDialog(SkipSettings& settings, Prompts& prompts, QWidget* parent = nullptr);
    bool closeQuery() override;

private:
    void notify(int id);
    void showActions();

    SkipSetupModel model_;
    Prompts& prompts_;
};

// Shows a new setup dialog beside the player window.
SkipSetupDialog* openSkipSetup(SkipSettings& settings, Prompts& prompts, QWidget* parent);

} // namespace karvo
