/*
 * Maps the sound choice to and from its text name, keeps it in the settings file, and opens the
 * matching sink. One table serves both directions, so a name that was written reads back as the
 * same choice. Opening tries the sound server, then ALSA, leaving out what the choice excludes,
 * and ends in a silent sink, so the caller gets a sink even when no device opens.
 */
#include "cd/sound_output.h"

#include <array>
#include <cstdio>
#include <utility>

#include "cd/alsa_sink.h"
#include "cd/null_sink.h"
#include "cd/pulse_sink.h"
#include "platform/own_settings.h"
#include "platform/profile.h"

namespace karvo {

namespace {

constexpr std::array<std::pair<SoundOutput, std::string_view>, 4> kNames{{
    {SoundOutput::Automatic, "auto"},
    {SoundOutput::Pulse, "pulse"},
    {SoundOutput::Alsa, "alsa"},
    {SoundOutput::Null, "null"},
}};

}  // namespace

std::optional<SoundOutput> parseSoundOutput(std::string_view name) {
    for (const auto& [output, text] : kNames)
        if (text == name) return output;
    return std::nullopt;
}

std::string_view soundOutputName(SoundOutput output) {
    for (const auto& [o, text] : kNames)
        if (o == output) return text;
    return "auto";
}

SoundOutput readSoundOutput(const ProfileFile& winIni) {
    // Two defaults: "auto" stands in for a missing entry, value_or for text that is not in the
    // table. The match is exact, so "ALSA" in capitals gives Automatic.
    return parseSoundOutput(winIni.getString(kOwnSection, kAudioKey, "auto")).value_or(SoundOutput::Automatic);
}

bool writeSoundOutput(ProfileFile& winIni, SoundOutput output) {
    return winIni.writeString(kOwnSection, kAudioKey, soundOutputName(output));
}

std::unique_ptr<AudioSink> openSoundSink(Clock& clock, SoundOutput output) {
    // Silence that was asked for returns before a device is tried, and so without the warning
    // below.
    if (output == SoundOutput::Null) return std::make_unique<NullSink>(clock);
    std::string why;
    if (output != SoundOutput::Alsa) {
        if (auto sink = PulseSink::open(&why)) return sink;
    }
    if (output != SoundOutput::Pulse) {
        std::string alsaWhy;
        if (auto sink = AlsaSink::open("default", &alsaWhy)) return sink;
        // For Automatic both reasons are kept, joined by "; "; for Alsa the server was not tried
        // and `why` is still empty.
        why = why.empty() ? alsaWhy : why + "; " + alsaWhy;
    }
    std::fprintf(stderr, "karvo: no sound device opens (%s); playing silently\n", why.c_str());
    return std::make_unique<NullSink>(clock);
}

}  // namespace karvo
