#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cd/audio_sink.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace karvo {

// The desktop's sound server (PulseAudio, or PipeWire through pipewire-pulse):
// one playback stream named "Karvo CD" with the media role "music", 44.1 kHz
// stereo 16-bit. pendingFrames() is the latency the server reports for the
// stream (counted down by real time after the last write, since a stream run
// dry still reports the device's latency), so positions follow what left the
// speaker. The stream has a volume
// of its own on the server: the volume device 0 sets it, and nothing else on
// the desktop moves with it.
//
// The server is driven from a threaded main loop of its own; every call takes
// its lock, so any thread may call. write() queues at once; set-up, discard()
// and the end sleep on the loop until the server has answered (no busy
// waiting).
class PulseSink final : public AudioSink {
public:
    // Connects to the server $PULSE_SERVER or the session's default, without
    // starting one; nullptr with the reason when none answers.
    static std::unique_ptr<PulseSink> open(std::string* error);
    ~PulseSink() override;
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    bool write(std::span<const int16_t> interleaved) override;
    int64_t pendingFrames() const override;
    void discard() override;
    std::string name() const override { return "PulseAudio " + server_; }
    int64_t bufferFrames() const override { return bufferFrames_; }
    bool hasOwnVolume() const override { return true; }
    void setOwnVolume(uint32_t volume) override;

    // The stream's latency as the server last reported it, in microseconds;
    // -1 before the server has told it.
    int64_t latencyUs() const;

private:
    PulseSink() = default;
    bool connect(std::string* error);
    bool streamGood() const;
    int64_t reportedPending() const;  // the server's latency in frames; lock held

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::string server_;
    int64_t bufferFrames_ = kDefaultSinkBufferFrames;
    int64_t sinceDiscard_ = 0;  // frames written since the last discard, bounds the latency
    int64_t pendingAtWrite_ = 0;  // frames still to be heard right after the last write
    int64_t writeUs_ = 0;         // when that was, on the monotonic clock
    uint32_t volume_ = 0xFFFFFFFF;
};

}  // namespace karvo
