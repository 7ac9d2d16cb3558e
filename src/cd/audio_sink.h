#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace karvo {

// Where the engine's samples go. Every call comes from the engine's playback
// thread except where noted. A frame is one stereo 16-bit sample pair at 44.1 kHz.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Blocks until all frames are queued; false when the device failed.
    virtual bool write(std::span<const int16_t> interleaved) = 0;
    // Frames handed to write() that the listener has not heard yet.
    virtual int64_t pendingFrames() const = 0;
    // Drops what is queued and not yet heard (stop, pause, seek).
    virtual void discard() = 0;
    virtual std::string name() const = 0;
    // Frames the sink can hold queued without write() blocking; the engine
    // keeps no more than this (less one sector) pending.
    virtual int64_t bufferFrames() const { return kDefaultSinkBufferFrames; }
    // A sink whose stream has a volume of its own on the sound server; the
    // engine then leaves the samples as they are and the volume device 0
    // calls setOwnVolume (GUI thread; low word left, high word right,
    // 0..65535) instead.
    virtual bool hasOwnVolume() const { return false; }
    virtual void setOwnVolume(uint32_t volume) {}

    // Half a second at 44.1 kHz: enough for the engine's look-ahead.
    static constexpr int64_t kDefaultSinkBufferFrames = 22050;
};

} // namespace karvo
