#include "player/ui/player_dialogs.h"

#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <algorithm>

#include "cd/cd_driver.h"
#include "cd/sound_output.h"
#include "platform/profile.h"
#include "platform/prompts.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr const char* kMixerSection = "Karvo CD";
constexpr const char* kMixerKey = "Mixer";
constexpr const char* kVolumeSection = "CD Audio";
constexpr const char* kVolumeKey = "Volume Device";
// The mixer path field takes at most this many characters.
constexpr size_t kMixerPathMax = 200;

const DialogTemplate& deviceSelectTemplate() {
    static const DialogTemplate t{
        "DEVICE_SELECT",
        KARVO_TEXT("karvo", "Volume Control"),
        150,
        134,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, ControlKind::LText, KARVO_TEXT("karvo", "Please select volume device:"), 8, 6, 134, 10},
            {kVolumeListId, ControlKind::ListBox, "", 8, 18, 134, 66, ctl::kSorted | ctl::kVScroll},
            {-1, ControlKind::LText, KARVO_TEXT("karvo", "Sound output (from the next start):"), 8, 86, 134, 10},
            {kSoundOutputListId, ControlKind::DropDownList, "", 8, 96, 134, 60},
            {1, ControlKind::DefPushButton, KARVO_TEXT("karvo", "Ok"), 50, 114, 50, 14},
        },
    };
    return t;
}

const DialogTemplate& aboutTemplate() {
    static const DialogTemplate t{
        "ABOUT",
        KARVO_TEXT("karvo", "About Karvo CD"),
        150,
        84,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {},
        {
            {-1, ControlKind::CText, KARVO_TEXT("karvo", "Karvo CD"), 8, 8, 134, 10},
            {-1, ControlKind::CText, KARVO_TEXT("karvo", "A CD player that sings along"), 8, 20, 134, 10},
            {-1, ControlKind::RText, KARVO_TEXT("karvo", "Code Version:"), 8, 40, 70, 10},
            {kAboutVersionId, ControlKind::LText, "", 82, 40, 60, 10},
            {1, ControlKind::DefPushButton, KARVO_TEXT("karvo", "Ok"), 50, 62, 50, 14},
        },
    };
    return t;
}

struct OutputLine {
    SoundOutput output;
    const char* text;
};
constexpr OutputLine kOutputLines[] = {
    {SoundOutput::Automatic, KARVO_TEXT("karvo", "Automatic")},
    {SoundOutput::Pulse, KARVO_TEXT("karvo", "Sound server (PulseAudio, PipeWire)")},
    {SoundOutput::Alsa, KARVO_TEXT("karvo", "ALSA default device")},
    {SoundOutput::Null, KARVO_TEXT("karvo", "Silent")},
};

}  // namespace

int runVolumeDeviceDialog(const std::vector<VolumeDevice>& devices, QWidget* parent,
                          const std::function<void(TemplateDialog&)>& script, SoundOutput* output) {
    TemplateDialog dialog(deviceSelectTemplate(), parent);
    for (const VolumeDevice& d : devices)
        if (d.supportsVolume) dialog.addString(kVolumeListId, d.name, d.index);
    for (const OutputLine& line : kOutputLines) {
        const int at =
            dialog.addString(kSoundOutputListId, fromQString(uiText(line.text)), static_cast<int64_t>(line.output));
        if (output && line.output == *output) dialog.setCurrentIndex(kSoundOutputListId, at);
    }
    centreOnScreen(dialog);
    if (script) QTimer::singleShot(0, &dialog, [&] { script(dialog); });
    if (dialog.runModal() != QDialog::Accepted) return -1;
    if (const int at = dialog.currentIndex(kSoundOutputListId); output && at >= 0)
        *output = static_cast<SoundOutput>(dialog.itemData(kSoundOutputListId, at));
    // A line that is only current (the focus frame) is not chosen.
    auto* list = dialog.control<QListWidget>(kVolumeListId);
    const auto selected = list ? list->selectedItems() : QList<QListWidgetItem*>{};
    if (selected.isEmpty()) return -1;
    return static_cast<int>(dialog.itemData(kVolumeListId, list->row(selected.first())));
}

int selectVolumeDevice(CdDriver& cd, ProfileFile& winIni, QWidget* parent,
                       const std::function<void(TemplateDialog&)>& script) {
    const SoundOutput before = readSoundOutput(winIni);
    SoundOutput output = before;
    const int chosen = runVolumeDeviceDialog(cd.volumeDevices(), parent, script, &output);
    winIni.writeString(kVolumeSection, kVolumeKey, std::to_string(chosen));
    if (output != before) writeSoundOutput(winIni, output);
    cd.cdSetVolumeDevice(static_cast<int16_t>(chosen));
    return chosen;
}

TemplateDialog* openAboutDialog(QWidget* parent) {
    auto* dialog = new TemplateDialog(aboutTemplate(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setItemText(kAboutVersionId, kCodeVersion);
    centreOnScreen(*dialog);
    dialog->showModeless();
    return dialog;
}

bool defineMixer(Prompts& prompts, ProfileFile& winIni) {
    auto path = prompts.openFile(KARVO_TEXT("karvo", "Please Select Mixer Program"), "Programs (*)");
    // A path that does not fit is refused whole: a cut one would name another file.
    if (!path || path->empty() || path->size() > kMixerPathMax) return false;
    return winIni.writeString(kMixerSection, kMixerKey, *path);
}

ProgramStarter detachedStarter() {
    return [](const QString& program) { return QProcess::startDetached(program, {}); };
}

bool startMixer(const ProfileFile& winIni, const ProgramStarter& start) {
    const std::string path = winIni.getString(kMixerSection, kMixerKey, "");
    if (path.empty() || path.size() > kMixerPathMax || !start) return false;
    start(toQString(path));
    return true;
}

}  // namespace karvo
