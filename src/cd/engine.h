#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "cd/deemphasis.h"
#include "cd/drive.h"
#include "cd/frame_map.h"
#include "cd/ring_buffer.h"
#include "cd/scratches.h"

namespace karvo {

class AudioSink;
class Clock;
class VolumeControl;

// The playback engine: a reader thread fills a ring buffer from the drive
// (applying the disc's defects) ahead of a playback thread that writes it to
// the sink, keeping about kLookAheadFrames queued there. Positions are disc
// frames (stereo sample pairs since disc sector 0) taken from what the sink
// has played. Commands and queries come from the GUI thread. The engine does
// not own the drive, the sink or the volume control; they outlive it.
class PlaybackEngine {
public:
    enum class State {
        Stopped,  // nothing plays; the position holds where play ended
        Playing,  // the threads move audio to the sink
        Paused,   // nothing plays; a later play resumes from the position
    };

    PlaybackEngine(Drive& drive, AudioSink& sink, Clock& clock, const VolumeControl& volume);
    ~PlaybackEngine();  // stops and joins both threads
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    // Drops what is queued and plays disc frames [fromFrame, toFrame) of the
    // audio tracks in `toc` (`state` Playing), or holds at fromFrame (Paused).
    void play(std::vector<TrackInfo> toc, int64_t fromFrame, int64_t toFrame, State state);
    // Stops or pauses where the listener is; nothing when already stopped.
    void hold(State state);
    State state();
    // The disc frame being heard, or where play holds.
    int64_t heardFrame();
    // See CdDriver::settle.
    void settle();

    // Sectors the ring holds: two seconds, a cushion for slow drive reads.
    static constexpr int kRingSectors = 150;
    // Sectors per drive read: a third of a second.
    static constexpr int kReadChunkSectors = 25;
    // The first read after a seek or a jump is short, so that sound starts
    // sooner; 4 sectors are more than the sink needs to begin.
    static constexpr int kStartReadSectors = 4;
    // Frames kept queued in the sink: 200 ms, well above scheduling jitter.
    static constexpr int64_t kLookAheadFrames = 8820;
    // The playback thread wakes once this much has played: 50 ms, so about
    // 20 wake-ups a second.
    static constexpr int64_t kRefillFrames = 2205;
    // A damaged stretch is re-read sector by sector to keep what can be read,
    // for at most this long (one second); the rest of it is skipped like an
    // unreadable sector, so play never hangs on a scratch.
    static constexpr int64_t kDamagedRereadUs = 1'000'000;

private:
    enum class Wait {
        Busy,     // running
        Command,  // not playing: waits for a command
        Data,     // the ring is empty: waits for the reader
        Clock,    // the sink is full: sleeps on the clock until wakeUs_
    };
    struct ReadPlan {
        int32_t lsn;
        int count;
        int firstBegin;  // frames to skip in the first sector
        int lastEnd;     // frames to play of the last sector
    };

    void readerLoop(std::stop_token stop);
    void playerLoop(std::stop_token stop);
    bool readerHasWorkLocked() const;
    bool playerHasWorkLocked() const;
    std::optional<ReadPlan> planReadLocked();
    void pushLocked(const ReadPlan& plan, const std::vector<int16_t>& data, const std::vector<bool>& good);
    Wait playStepLocked();
    int64_t heardFrameLocked();
    void dropQueuedLocked();
    void kickLocked();
    bool readMootLocked(uint64_t generation) const;
    const TrackInfo* audioTrackAtLocked(int32_t lsn) const;

    Drive& drive_;
    AudioSink& sink_;
    Clock& clock_;
    const VolumeControl& volume_;
    const int64_t lookAheadFrames_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    // The reader's own, woken when it may have work: each step of play
    // would otherwise wake it twenty times a second for nothing.
    std::condition_variable_any readerWake_;
    bool quitting_ = false;
    State state_ = State::Stopped;
    uint64_t generation_ = 0;  // bumped by each command; reads begun before are dropped
    std::vector<TrackInfo> toc_;
    int64_t heldFrame_ = 0;

    // Reader.
    RingBuffer ring_{kRingSectors};
    ScratchMap scratches_;
    int64_t readFrame_ = 0;
    int64_t endFrame_ = 0;
    int32_t lastReadEnd_ = -1;  // the sector after the last one read; -1 after a jump
    bool readerDone_ = true;
    bool readerWaiting_ = false;

    // Playback.
    FrameMap map_;
    int64_t written_ = 0;  // frames handed to the sink
    Wait wait_ = Wait::Busy;
    int64_t wakeUs_ = 0;
    bool kicked_ = false;
    std::stop_source wake_;
    std::vector<int16_t> out_;
    Deemphasis deemphasis_;       // for tracks flagged pre-emphasised
    int64_t deemphasisNext_ = -1;  // the disc frame that continues the filtered samples

    std::jthread reader_;
    std::jthread player_;
};

}  // namespace karvo
