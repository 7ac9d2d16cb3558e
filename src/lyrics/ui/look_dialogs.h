#pragma once
#include "lyrics/colours_model.h"
#include "platform/ui/dialog_template.h"

namespace karvo {

enum ColoursControl : int {
    kColoursRed = 1005,
    kColoursGreen = 1006,
    kColoursBlue = 1007,
    kColoursList = 1008,
    kColoursSwatch = 1009,
};
enum FontControl : int {
    kFontFaces = 1010,
    kFontSpacing = 1013,
};

const DialogTemplate& coloursTemplate();  // "COLORS_DLG"
const DialogTemplate& fontTemplate();     // "FONT_DLG"

// "Customize Colors": modeless, deletes itself when closed. The bars change
// the settings as they move; "Ok" asks the main window for a full repaint.
// GUI thread only.
class ColoursDialog final : public TemplateDialog {
    Q_OBJECT
public:
    ColoursDialog(SettingsRecord& settings, LyricsMessenger& messenger, QWidget* owner);
    ColoursModel& model() { return model_; }
    bool closeQuery() override;

private:
    void onNotified(int id, Notification code);
    void showBars();

    ColoursModel model_;
};

// "Customize Font": modeless, deletes itself when closed. Every choice of a
// face or a spacing goes to the settings and to the main window at once.
// GUI thread only.
class FontDialog final : public TemplateDialog {
    Q_OBJECT
public:
    FontDialog(SettingsRecord& settings, LyricsMessenger& messenger, QWidget* owner);
    FontModel& model() { return model_; }

private:
    FontModel model_;
};

}  // namespace karvo
