/*
 * Routes one volume setting to one of three places: a gain applied to the samples, the sink's own
 * volume, or an ALSA mixer control. setDevice() picks the target, and set() and get() follow it.
 * The gain is the one value shared with the playback thread, hence the atomic. applyGain() does
 * not look at the chosen device, so the last stream gain stays in force while a mixer control is
 * selected.
 */
#include "cd/volume.h"

#include <alsa/asoundlib.h>

#include <string>

#include "cd/alsa_sink.h"
#include "cd/audio_sink.h"

namespace karvo {

// The playback-volume controls of the ALSA mixer on "default".
struct VolumeControl::Mixer {
    snd_mixer_t* handle = nullptr;
    // The elements belong to the mixer behind handle and are valid only until it is closed.
    std::vector<snd_mixer_elem_t*> controls;

    ~Mixer() {
        if (handle) snd_mixer_close(handle);
    }

    static std::unique_ptr<Mixer> open() {
        silenceAlsaErrors();
        auto mixer = std::make_unique<Mixer>();
        if (snd_mixer_open(&mixer->handle, 0) < 0) {
            // Keeps the destructor from closing a mixer that never opened; on the later failures
            // it does close the handle.
            mixer->handle = nullptr;
            return nullptr;
        }
        if (snd_mixer_attach(mixer->handle, "default") < 0 ||
            snd_mixer_selem_register(mixer->handle, nullptr, nullptr) < 0 || snd_mixer_load(mixer->handle) < 0)
            return nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer->handle); e; e = snd_mixer_elem_next(e)) {
            if (snd_mixer_selem_is_active(e) && snd_mixer_selem_has_playback_volume(e)) mixer->controls.push_back(e);
        }
        return mixer;
    }

    void set(snd_mixer_elem_t* e, uint32_t volume) {
        long lo = 0, hi = 0;
        if (snd_mixer_selem_get_playback_volume_range(e, &lo, &hi) < 0) return;
        // Adding 32767 rounds to the nearest step. With a range of 0 to 87, 32768 becomes 44 and
        // 65535 becomes 87.
        auto scale = [&](uint32_t v) { return lo + static_cast<long>((int64_t{v} * (hi - lo) + 32767) / 65535); };
        if (snd_mixer_selem_is_playback_mono(e)) {
            snd_mixer_selem_set_playback_volume_all(e, scale(volume & 0xFFFF));
            return;
        }
        snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, scale(volume & 0xFFFF));
        snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, scale(volume >> 16));
    }

    uint32_t get(snd_mixer_elem_t* e) {
        long lo = 0, hi = 0;
        // An empty range would mean a division by zero below.
        if (snd_mixer_selem_get_playback_volume_range(e, &lo, &hi) < 0 || hi <= lo) return 0;
        auto read = [&](snd_mixer_selem_channel_id_t ch) -> uint32_t {
            long v = lo;
            if (snd_mixer_selem_get_playback_volume(e, ch, &v) < 0) return 0;
            // The inverse of scale() in set(), also rounded, but coarse controls do not return the
            // exact value: step 44 of 87 reads as 33144, though 32768 set it.
            return static_cast<uint32_t>((int64_t{v - lo} * 65535 + (hi - lo) / 2) / (hi - lo));
        };
        uint32_t left = read(SND_MIXER_SCHN_FRONT_LEFT);
        uint32_t right = snd_mixer_selem_is_playback_mono(e) ? left : read(SND_MIXER_SCHN_FRONT_RIGHT);
        return left | right << 16;
    }
};

VolumeControl::VolumeControl(AudioSink* sink) : serverVolume_(sink && sink->hasOwnVolume() ? sink : nullptr) {}
// Defined here because unique_ptr needs the complete Mixer to delete it.
VolumeControl::~VolumeControl() = default;

VolumeControl::Mixer* VolumeControl::mixer() {
    // The mixer is opened on first need and only once; a failure is remembered, not retried.
    if (!mixerTried_) {
        mixerTried_ = true;
        mixer_ = Mixer::open();
    }
    return mixer_.get();
}

std::vector<VolumeDevice> VolumeControl::devices() {
    std::vector<VolumeDevice> list{{kStream, "Karvo CD stream", true}};
    if (Mixer* m = mixer()) {
        for (size_t i = 0; i < m->controls.size(); ++i)
            list.push_back({static_cast<int>(i) + 1, snd_mixer_selem_get_name(m->controls[i]), true});
    }
    return list;
}

void VolumeControl::setDevice(int index) {
    if (index == kStream) {
        device_ = kStream;
        return;
    }
    Mixer* m = index > 0 ? mixer() : nullptr;
    device_ = (m && index <= static_cast<int>(m->controls.size())) ? index : kNone;
}

void VolumeControl::set(uint32_t volume) {
    if (device_ == kStream || device_ == kNone) {
        // Stored even when the server does the scaling, since get() answers from it.
        gain_.store(volume, std::memory_order_relaxed);
        if (serverVolume_) serverVolume_->setOwnVolume(volume);
    } else if (device_ > 0 && mixer()) {
        // setDevice() has checked the index against controls, and the mixer is not reopened.
        mixer_->set(mixer_->controls[device_ - 1], volume);
    }
}

uint32_t VolumeControl::get() {
    if (device_ > 0) return mixer() ? mixer_->get(mixer_->controls[device_ - 1]) : 0;
    return gain_.load(std::memory_order_relaxed);
}

void VolumeControl::applyGain(std::span<int16_t> interleaved) const {
    const uint32_t gain = gain_.load(std::memory_order_relaxed);
    if (gain == kFullVolume || serverVolume_) return;
    const int32_t left = gain & 0xFFFF, right = gain >> 16;
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        // 32 bits are enough: 32768 * 65535 is still below 2^31. A sample of 10000 at gain 32768
        // becomes 5000.
        interleaved[i] = static_cast<int16_t>(interleaved[i] * left / 65535);
        interleaved[i + 1] = static_cast<int16_t>(interleaved[i + 1] * right / 65535);
    }
}

}  // namespace karvo
