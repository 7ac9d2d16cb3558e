#pragma once
#include <memory>

#include "lyrics/syllable_editor_model.h"
#include "lyrics/timing_model.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/qt_prompts.h"

namespace karvo {

// Control ids of the timing dialog and the syllable editor.
enum TimingControl : int {
    kTimingKeep = 120,
    kTimingUpcoming = 121,
    kTimingTapped = 122,
    kTimingHitMe = 123,
    kTimingStart = 124,
    kTimingOops = 125,
};
enum SyllableControl : int {
    kSyllableTime = 127,
    kSyllableText = 128,
    kSyllablePrev = 129,
    kSyllableNext = 130,
    kSyllableSample = 131,
    kSyllableEarlier = 132,
    kSyllableLater = 133,
    kSyllableUpdate = 134,
    kSyllableKindSyllable = 135,
    kSyllableKindEndWord = 136,
    kSyllableKindEndLine = 137,
    kSyllableGroup = 139,
    kSyllableAdd = 143,
    kSyllableRemove = 144,
};
// Shared by the three editors: the part number and its arrows.
enum PartControl : int {
    kPartNumber = 148,
    kPartPrev = 149,
    kPartNext = 150,
};

const DialogTemplate& timingTemplate();    // "KARVO_4"
const DialogTemplate& syllableTemplate();  // "KARVO_5"

// The timing dialog: modeless, deletes itself when closed. "HIT ME" taps on
// the press of the mouse button or the Space key, so the time stored is the
// drive's when the user acts, not when the button is let go. GUI thread only.
class TimingDialog final : public TemplateDialog, private TimingView {
    Q_OBJECT
public:
    TimingDialog(int track, LyricsHost& host, CdDriver& cd, QWidget* owner);
    ~TimingDialog() override;
    TimingModel& model() { return model_; }

private:
    void onNotified(int id, Notification code);
    void setCaption(std::string_view text) override;
    void showUpcoming(std::string_view text) override;
    void showTapped(std::string_view text) override;
    void showPartNumber(int part) override;
    void focusHitMe() override;
    void closeDialog() override;

    TimingModel model_;
};

// The syllable editor: modeless, deletes itself when closed. GUI thread only.
class SyllableDialog final : public TemplateDialog, private SyllableEditorView {
    Q_OBJECT
public:
    SyllableDialog(int track, LyricsHost& host, CdDriver& cd, QWidget* owner);
    ~SyllableDialog() override;
    SyllableEditorModel& model() { return model_; }

private:
    void onNotified(int id, Notification code);
    void setCaption(std::string_view text) override;
    void showPartNumber(int part) override;
    void showTime(std::string_view text) override;
    void checkKind(std::optional<SyllableKind> kind) override;
    std::optional<SyllableKind> checkedKind() override;
    void setSyllableText(std::string_view text) override;
    std::string syllableText() override;
    void closeDialog() override;

    QtPrompts prompts_;
    SyllableEditorModel model_;
};

}  // namespace karvo
