#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace karvo {

class AudioSink;
class Clock;
class ProfileFile;

// Where the program's sound goes.
enum class SoundOutput {
    Automatic,  // the sound server, else ALSA "default", else silent
    Pulse,      // the sound server only (PulseAudio or pipewire-pulse)
    Alsa,       // ALSA "default" only
    Null,       // silent, paced by the clock
};

// "auto", "pulse", "alsa", "null": the names of --audio and of WIN.INI
// "Karvo CD" / "Audio". nullopt for any other text.
std::optional<SoundOutput> parseSoundOutput(std::string_view name);
std::string_view soundOutputName(SoundOutput output);

// WIN.INI "Karvo CD" / "Audio": the choice made in the volume device dialog,
// used from the next start. Automatic when unset or not one of the names.
SoundOutput readSoundOutput(const ProfileFile& winIni);
bool writeSoundOutput(ProfileFile& winIni, SoundOutput output);

// The program's sink for `output`. What was asked for and does not open falls
// back to silence (Automatic tries the sound server, then ALSA first), after
// one warning line on stderr naming the reason.
std::unique_ptr<AudioSink> openSoundSink(Clock& clock, SoundOutput output = SoundOutput::Automatic);

}  // namespace karvo
