#pragma once
#include <memory>
#include <string>

#include "cd/audio_sink.h"

struct _snd_pcm;

namespace karvo {

// The sound device through ALSA: 44.1 kHz stereo 16-bit, blocking writes.
// pendingFrames() is the device delay (snd_pcm_delay), so positions follow
// what left the speaker. Calls come from one thread at a time (the engine
// serialises them).
class AlsaSink final : public AudioSink {
public:
    // Opens `device` ("default"); nullptr with the reason when it does not open.
    static std::unique_ptr<AlsaSink> open(const std::string& device, std::string* error);
    ~AlsaSink() override;

    bool write(std::span<const int16_t> interleaved) override;
    int64_t pendingFrames() const override;
    void discard() override;
    std::string name() const override { return "ALSA " + device_; }
    int64_t bufferFrames() const override { return bufferFrames_; }

private:
    AlsaSink(_snd_pcm* pcm, std::string device, int64_t bufferFrames);

    _snd_pcm* pcm_;
    std::string device_;
    int64_t bufferFrames_;
    int64_t sinceDiscard_ = 0;  // frames written since the last discard, bounds the delay
};

// Stops ALSA printing its own errors on stderr; we report failures ourselves.
void silenceAlsaErrors();

}  // namespace karvo
