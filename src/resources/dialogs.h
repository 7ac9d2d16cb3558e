#pragma once
#include "platform/ui/dialog_template.h"

namespace karvo {

// Dialog templates whose layout is fixed in dialog units.
const DialogTemplate& skipSetupTemplate();    // "SKIP_SETUP"
const DialogTemplate& fitProgressTemplate();  // "PROGRESS_DIALOG"

}  // namespace karvo
