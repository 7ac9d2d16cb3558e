#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cd/cd_driver.h"

namespace karvo {

class AudioSink;

// The volume devices: 0 is the stream's own volume (on the sound server when
// the sink has one, else a software gain per channel on the samples),
// 1.. are the ALSA mixer controls of "default" that have a playback volume,
// -1 is none. With none chosen the volume calls act on the stream's gain,
// which every player has: the knob then shows what is heard and still turns
// it. Volumes are 32-bit: low word left, high word right, 0..65535. GUI
// thread, except applyGain.
class VolumeControl {
public:
    // `sink`, when given, must outlive this object.
    explicit VolumeControl(AudioSink* sink = nullptr);
    ~VolumeControl();
    VolumeControl(const VolumeControl&) = delete;
    VolumeControl& operator=(const VolumeControl&) = delete;

    std::vector<VolumeDevice> devices();
    // An index that names no device selects none (-1).
    void setDevice(int index);
    int device() const { return device_; }
    void set(uint32_t volume);
    // 0 when the mixer cannot be read.
    uint32_t get();

    // The stream gain on interleaved stereo samples; playback thread.
    // Nothing when the sink sets the volume on the server.
    void applyGain(std::span<int16_t> interleaved) const;

    static constexpr int kNone = -1;
    static constexpr int kStream = 0;
    static constexpr uint32_t kFullVolume = 0xFFFFFFFF;

private:
    struct Mixer;
    Mixer* mixer();

    std::unique_ptr<Mixer> mixer_;
    bool mixerTried_ = false;
    int device_ = kStream;
    std::atomic<uint32_t> gain_{kFullVolume};
    AudioSink* serverVolume_ = nullptr;  // the sink when its stream has a volume of its own
};

}  // namespace karvo
