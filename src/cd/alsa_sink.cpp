#include "cd/alsa_sink.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "cd/drive.h"

namespace karvo {

namespace {

// A quarter second of device buffer: room for the engine's look-ahead
// without write() blocking.
constexpr unsigned kLatencyUs = 250000;

void quietHandler(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaErrors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietHandler); });
}

std::unique_ptr<AlsaSink> AlsaSink::open(const std::string& device, std::string* error) {
    silenceAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
        if (error) *error = "ALSA \"" + device + "\": " + snd_strerror(rc);
        return nullptr;
    }
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2, kSampleRate, 1, kLatencyUs);
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (rc >= 0) rc = snd_pcm_get_params(pcm, &buffer, &period);
    if (rc >= 0) {
        // Start as soon as a period is queued: the engine keeps the buffer
        // only partly full, and the default start threshold is a full buffer.
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        rc = snd_pcm_sw_params_current(pcm, sw);
        if (rc >= 0) rc = snd_pcm_sw_params_set_start_threshold(pcm, sw, period);
        if (rc >= 0) rc = snd_pcm_sw_params(pcm, sw);
    }
    if (rc < 0) {
        if (error) *error = "ALSA \"" + device + "\": " + snd_strerror(rc);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaSink>(new AlsaSink(pcm, device, static_cast<int64_t>(buffer)));
}

AlsaSink::AlsaSink(_snd_pcm* pcm, std::string device, int64_t bufferFrames)
    : pcm_(pcm), device_(std::move(device)), bufferFrames_(bufferFrames) {}

AlsaSink::~AlsaSink() {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
}

bool AlsaSink::write(std::span<const int16_t> interleaved) {
    const int16_t* p = interleaved.data();
    auto frames = static_cast<snd_pcm_sframes_t>(interleaved.size() / 2);
    while (frames > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, static_cast<snd_pcm_uframes_t>(frames));
        if (n == -EAGAIN) continue;
        if (n < 0) {
            // An underrun or a suspend: recover and write on.
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
            sinceDiscard_ = 0;
            continue;
        }
        p += n * 2;
        frames -= n;
        sinceDiscard_ += n;
    }
    return true;
}

int64_t AlsaSink::pendingFrames() const {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0) return 0;  // an underrun: nothing is queued
    return std::clamp<int64_t>(delay, 0, sinceDiscard_);
}

void AlsaSink::discard() {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    sinceDiscard_ = 0;
}

}  // namespace karvo
