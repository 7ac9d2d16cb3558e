#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace karvo {

class CdDriver;
class ProfileFile;
class Prompts;
class TemplateDialog;
struct VolumeDevice;
enum class SoundOutput;

constexpr const char* kCodeVersion = "1.48";
constexpr int kAboutVersionId = 6003;
constexpr int kVolumeListId = 101;
constexpr int kSoundOutputListId = 102;

// The volume device dialog, run modally: lists the devices that support
// volume (sorted by name, each line's data its device index), and returns
// the chosen index, -1 when none is selected or the dialog is closed
// otherwise. `script`, for tests, runs once the dialog is shown. Beside the
// list the dialog offers the sound output, starting at `output`; Ok stores
// the one chosen there.
int runVolumeDeviceDialog(const std::vector<VolumeDevice>& devices, QWidget* parent = nullptr,
                          const std::function<void(TemplateDialog&)>& script = {}, SoundOutput* output = nullptr);
// The whole choice: the dialog, then WIN.INI "CD Audio"/"Volume Device" and
// cdSetVolumeDevice with the chosen index, and, after Ok, the sound output
// for the next start in WIN.INI "Karvo CD"/"Audio".
int selectVolumeDevice(CdDriver& cd, ProfileFile& winIni, QWidget* parent = nullptr,
                       const std::function<void(TemplateDialog&)>& script = {});

// "About Karvo CD", modeless, centred; deletes itself when closed.
TemplateDialog* openAboutDialog(QWidget* parent);

// Define Mixer: asks for the program and writes WIN.INI "Karvo CD"/"Mixer".
// False when the user cancelled or the entry could not be written.
bool defineMixer(Prompts& prompts, ProfileFile& winIni);

// Starts a program by its path, without a shell; false when it did not start.
using ProgramStarter = std::function<bool(const QString& program)>;
ProgramStarter detachedStarter();
// Alt+M: starts the stored mixer when there is one. Nothing is reported when
// it cannot start. True when a start was tried.
bool startMixer(const ProfileFile& winIni, const ProgramStarter& start);

}  // namespace karvo
