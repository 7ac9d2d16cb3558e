/*
 * Holds the fixed layouts of two dialogs as data: the skip detection setup and the progress box of
 * the fit search. Each function builds its table on the first call and then returns a reference to
 * that same constant object, so callers may keep the reference but cannot change the template.
 */
#include "resources/dialogs.h"

namespace karvo {

const DialogTemplate& skipSetupTemplate() {
    using K = ControlKind;
    // The ids do not follow the screen: the forward row holds 102, 104 and 110 under Auto, Prompt
    // and None, the circular row 103, 107 and 111. Code that reads a choice has to go by id, not
    // by counting up.
    static const DialogTemplate tmpl{
        "SKIP_SETUP",
        "Skip Detection Setup",
        187,
        72,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {101, K::CheckBox, "Enable Skip Detection", 8, 5, 100, 12},
            {1, K::DefPushButton, "Ok", 155, 5, 25, 15},
            {108, K::GroupBox, "Track Deletion", 6, 20, 175, 46},
            {-1, K::CText, "Auto", 63, 25, 16, 8},
            {-1, K::CText, "Prompt", 88, 25, 25, 8},
            {-1, K::CText, "None", 125, 25, 16, 8},
            {-1, K::LText, "After", 158, 25, 16, 8},
            {-1, K::LText, "Forward Skips", 8, 35, 50, 8},
            {102, K::RadioButton, "", 68, 35, 10, 12},
            {104, K::RadioButton, "", 98, 35, 10, 12},
            {110, K::RadioButton, "", 128, 35, 10, 12},
            {105, K::Edit, "15", 153, 35, 25, 12},
            {-1, K::LText, "Circular Skips", 8, 50, 50, 8},
            {103, K::RadioButton, "", 68, 50, 10, 12},
            {107, K::RadioButton, "", 98, 50, 10, 12},
            {111, K::RadioButton, "", 128, 50, 10, 12},
            {106, K::Edit, "5", 153, 50, 25, 12},
        },
    };
    return tmpl;
}

const DialogTemplate& fitProgressTemplate() {
    using K = ControlKind;
    // The texts numbered 2000, 2001, 2002 and 2004 can be told apart by id; those with -1 are
    // plain captions beside them.
    static const DialogTemplate tmpl{
        "PROGRESS_DIALOG",
        "Fit To Time Progress",
        172,
        52,
        dlg::kCaption | dlg::kModalFrame,
        {},
        {
            {-1, K::LText, "Considering combination #", 3, 5, 91, 8},
            {2000, K::LText, "1", 96, 5, 58, 8},
            {-1, K::LText, "out of", 3, 15, 20, 8},
            {2001, K::CText, "", 28, 15, 48, 8},
            {-1, K::LText, "possible combinations", 82, 15, 76, 8},
            {-1, K::LText, "Shortest length considered so far:", 3, 25, 116, 10},
            {2004, K::LText, "", 122, 25, 47, 8},
            {-1, K::LText, "Worst Case Time Remain:", 3, 40, 87, 8},
            {2002, K::LText, "Unknown", 98, 40, 31, 8},
            {2003, K::PushButton, "Stop Here", 134, 35, 37, 15},
        },
    };
    return tmpl;
}

}  // namespace karvo
