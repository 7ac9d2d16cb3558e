#include "cd/pulse_sink.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>

#include "cd/drive.h"

namespace karvo {

namespace {

constexpr const char* kStreamName = "Karvo CD";
constexpr const char* kAppId = "io.github.karvocd.Karvo";
constexpr size_t kFrameBytes = 4;
// A quarter second from write to speaker, as for ALSA: room for the
// engine's look-ahead.
constexpr uint32_t kTargetLatencyUs = 250000;
// Play starts with the first frame: the engine keeps the buffer only partly
// full, and a larger start level would hold back the last frames of a play.
constexpr uint32_t kStartBytes = kFrameBytes;

void wake(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

void onContextState(pa_context*, void* loop) { wake(static_cast<pa_threaded_mainloop*>(loop)); }
void onStreamState(pa_stream*, void* loop) { wake(static_cast<pa_threaded_mainloop*>(loop)); }
void onDone(pa_stream*, int, void* loop) { wake(static_cast<pa_threaded_mainloop*>(loop)); }

pa_proplist* streamProperties() {
    pa_proplist* p = pa_proplist_new();
    pa_proplist_sets(p, PA_PROP_APPLICATION_NAME, kStreamName);
    pa_proplist_sets(p, PA_PROP_APPLICATION_ID, kAppId);
    pa_proplist_sets(p, PA_PROP_APPLICATION_ICON_NAME, kAppId);
    pa_proplist_sets(p, PA_PROP_MEDIA_ROLE, "music");
    return p;
}

pa_volume_t serverVolume(uint32_t channel) {
    return static_cast<pa_volume_t>((uint64_t{channel & 0xFFFF} * PA_VOLUME_NORM + 32767) / 65535);
}

pa_cvolume stereoVolume(uint32_t volume) {
    pa_cvolume v;
    pa_cvolume_init(&v);
    v.channels = 2;
    v.values[0] = serverVolume(volume);
    v.values[1] = serverVolume(volume >> 16);
    return v;
}

// Holds the loop's lock for a scope.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// Sleeps on the loop until the operation has finished (or the stream failed
// and cancelled it). Lock held.
void finish(pa_threaded_mainloop* loop, pa_operation* op) {
    if (!op) return;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
    pa_operation_unref(op);
}

}  // namespace

std::unique_ptr<PulseSink> PulseSink::open(std::string* error) {
    std::unique_ptr<PulseSink> sink(new PulseSink());
    if (!sink->connect(error)) return nullptr;
    return sink;
}

bool PulseSink::connect(std::string* error) {
    auto failed = [&](const std::string& what, int code) {
        if (error) *error = "PulseAudio: " + what + (code ? std::string(": ") + pa_strerror(code) : std::string());
        return false;
    };
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return failed("no main loop", 0);
    pa_proplist* props = streamProperties();
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), kStreamName, props);
    if (!context_) {
        pa_proplist_free(props);
        return failed("no context", 0);
    }
    pa_context_set_state_callback(context_, onContextState, loop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pa_proplist_free(props);
        return failed("no sound server answers", pa_context_errno(context_));
    }
    Locked lock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_proplist_free(props);
        return failed("the main loop does not start", 0);
    }
    pa_context_state_t cs;
    while ((cs = pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(cs))
        pa_threaded_mainloop_wait(loop_);
    if (cs != PA_CONTEXT_READY) {
        pa_proplist_free(props);
        return failed("no sound server answers", pa_context_errno(context_));
    }
    server_ = pa_context_get_server(context_) ? pa_context_get_server(context_) : "";

    const pa_sample_spec format{PA_SAMPLE_S16LE, kSampleRate, 2};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    stream_ = pa_stream_new_with_proplist(context_, kStreamName, &format, &map, props);
    pa_proplist_free(props);
    if (!stream_) return failed("no stream", pa_context_errno(context_));
    pa_stream_set_state_callback(stream_, onStreamState, loop_);

    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &format));
    attr.prebuf = kStartBytes;
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    const pa_cvolume volume = stereoVolume(volume_);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, &volume, nullptr) < 0)
        return failed("the stream does not open", pa_context_errno(context_));
    pa_stream_state_t ss;
    while ((ss = pa_stream_get_state(stream_)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(ss))
        pa_threaded_mainloop_wait(loop_);
    if (ss != PA_STREAM_READY) return failed("the stream does not open", pa_context_errno(context_));
    // The latency asked for holds the server's buffer and its device's
    // latency together: the engine's look-ahead fills both.
    bufferFrames_ = static_cast<int64_t>(pa_usec_to_bytes(kTargetLatencyUs, &format) / kFrameBytes);
    return true;
}

PulseSink::~PulseSink() {
    if (!loop_) return;
    {
        Locked lock(loop_);
        if (stream_) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseSink::streamGood() const {
    return pa_context_get_state(context_) == PA_CONTEXT_READY && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseSink::write(std::span<const int16_t> interleaved) {
    Locked lock(loop_);
    if (!streamGood()) return false;
    const size_t bytes = interleaved.size() / 2 * kFrameBytes;
    // Queued whole, even past what the server asked for: the engine keeps no
    // more than bufferFrames() unheard, so the server's queue stays within
    // the target latency, and write() never waits with the engine's lock held.
    if (bytes > 0 && pa_stream_write(stream_, interleaved.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    sinceDiscard_ += static_cast<int64_t>(bytes / kFrameBytes);
    pendingAtWrite_ = reportedPending();
    writeUs_ = static_cast<int64_t>(pa_rtclock_now());
    return true;
}

int64_t PulseSink::latencyUs() const {
    Locked lock(loop_);
    pa_usec_t usec = 0;
    int negative = 0;
    if (!streamGood() || pa_stream_get_latency(stream_, &usec, &negative) < 0) return -1;
    return negative ? 0 : static_cast<int64_t>(usec);
}

int64_t PulseSink::reportedPending() const {
    const int64_t us = latencyUs();
    // Before the first timing report all that was written is still to come.
    if (us < 0) return sinceDiscard_;
    return std::clamp<int64_t>(us * kSampleRate / 1000000, 0, sinceDiscard_);
}

int64_t PulseSink::pendingFrames() const {
    Locked lock(loop_);
    if (!streamGood()) return 0;  // a server gone hears nothing more
    // Once the stream has run dry the server still reports its device's
    // latency; what the last write left is heard by real time all the same.
    const int64_t sinceWriteUs = static_cast<int64_t>(pa_rtclock_now()) - writeUs_;
    const int64_t left = pendingAtWrite_ - sinceWriteUs * kSampleRate / 1000000;
    return std::clamp<int64_t>(std::min(reportedPending(), left), 0, sinceDiscard_);
}

void PulseSink::discard() {
    Locked lock(loop_);
    if (streamGood()) {
        finish(loop_, pa_stream_flush(stream_, onDone, loop_));
        // The next position is told from fresh timing, not the old interpolation.
        finish(loop_, pa_stream_update_timing_info(stream_, onDone, loop_));
    }
    sinceDiscard_ = 0;
    pendingAtWrite_ = 0;
}

void PulseSink::setOwnVolume(uint32_t volume) {
    Locked lock(loop_);
    volume_ = volume;
    if (!streamGood()) return;
    const pa_cvolume v = stereoVolume(volume);
    if (pa_operation* op = pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream_), &v, nullptr, nullptr))
        pa_operation_unref(op);
}

}  // namespace karvo
