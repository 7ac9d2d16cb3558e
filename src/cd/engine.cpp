/*
 * Moves audio from the drive through a ring of sectors to the sink on two threads, with one mutex
 * guarding the state they share with the commands. A command changes that state, bumps the
 * generation and kicks both threads; a read that was under way then finds its generation stale and
 * is thrown away. The reader plans under the lock, reads without it and pushes under it again. The
 * player filters, scales and writes one sector at a time, recording which disc frame each written
 * frame came from, so that the heard position follows from what the sink still has pending.
 */
#include "cd/engine.h"

#include <algorithm>

#include "cd/audio_sink.h"
#include "cd/clock_pacer.h"
#include "cd/volume.h"
#include "platform/clock.h"

namespace karvo {

// The look-ahead stays one sector below the sink's buffer, because the player adds a whole sector
// whenever less than the look-ahead is pending. A buffer of 4410 frames gives 3822, so at most
// 3821 + 588 = 4409 are queued.
PlaybackEngine::PlaybackEngine(Drive& drive, AudioSink& sink, Clock& clock, const VolumeControl& volume)
    : drive_(drive),
      sink_(sink),
      clock_(clock),
      volume_(volume),
      lookAheadFrames_(
          std::clamp<int64_t>(sink.bufferFrames() - kFramesPerSector, kFramesPerSector, kLookAheadFrames)) {
    out_.reserve(kSamplesPerSector);
    // The threads start last, when everything they use has been set up.
    reader_ = std::jthread([this](std::stop_token stop) { readerLoop(stop); });
    player_ = std::jthread([this](std::stop_token stop) { playerLoop(stop); });
}

PlaybackEngine::~PlaybackEngine() {
    {
        // Each thread may be in a long call outside the lock: the stop request ends the player's
        // sleep, and the cancel flag asks the drive to give up its read. Both joins would
        // otherwise wait for those calls.
        std::lock_guard lock(mutex_);
        quitting_ = true;
        wake_.request_stop();
        drive_.setReadsCancelled(true);
    }
    changed_.notify_all();
    readerWake_.notify_all();
    reader_.request_stop();
    player_.request_stop();
    reader_.join();
    player_.join();
    sink_.discard();
}

// Commands.

void PlaybackEngine::play(std::vector<TrackInfo> toc, int64_t fromFrame, int64_t toFrame, State state) {
    std::lock_guard lock(mutex_);
    // This comes first: the new generation makes a read still in progress moot before the
    // positions it would advance are replaced.
    dropQueuedLocked();
    toc_ = std::move(toc);
    heldFrame_ = fromFrame;
    readFrame_ = fromFrame;
    endFrame_ = toFrame;
    lastReadEnd_ = -1;
    // An empty range ends as Stopped even when Paused was asked for.
    readerDone_ = fromFrame >= toFrame;
    scratches_.reset(drive_.scratches());
    state_ = readerDone_ ? State::Stopped : state;
    kickLocked();
}

void PlaybackEngine::hold(State state) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Stopped) return;
    if (state_ == State::Playing) {
        // The position must be taken before the queue is dropped, since it is worked out from the
        // map and the sink's pending frames. From Paused only the state changes and heldFrame_
        // stands.
        heldFrame_ = heardFrameLocked();
        dropQueuedLocked();
        readerDone_ = true;
    }
    state_ = state;
    kickLocked();
}

PlaybackEngine::State PlaybackEngine::state() {
    std::lock_guard lock(mutex_);
    return state_;
}

int64_t PlaybackEngine::heardFrame() {
    std::lock_guard lock(mutex_);
    return heardFrameLocked();
}

int64_t PlaybackEngine::heardFrameLocked() {
    if (state_ != State::Playing) return heldFrame_;
    // Frames written less frames pending is the number played, which the map turns into a disc
    // frame. With 10000 written and 8000 pending, the listener is at written frame 2000. Where the
    // map has no answer, the held position is used.
    return map_.discFrameAt(written_ - sink_.pendingFrames()).value_or(heldFrame_);
}

// Callers that need the heard position read it first. written_ keeps counting across drops, and
// later map entries start from it.
void PlaybackEngine::dropQueuedLocked() {
    ++generation_;
    drive_.setReadsCancelled(true);
    ring_.clear();
    sink_.discard();
    map_.clear();
}

void PlaybackEngine::kickLocked() {
    kicked_ = true;
    wake_.request_stop();
    changed_.notify_all();
    readerWake_.notify_all();
}

// Returns when neither thread can go on without a command or the passing of time. A player asleep
// on the clock counts as idle only while its deadline is ahead and no kick is pending.
void PlaybackEngine::settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        const bool readerIdle = readerWaiting_ && !readerHasWorkLocked();
        const bool playerIdle =
            wait_ == Wait::Clock ? !kicked_ && wakeUs_ > clock_.nowUs() : wait_ != Wait::Busy && !playerHasWorkLocked();
        return quitting_ || (readerIdle && playerIdle);
    });
}

// Reader thread.

bool PlaybackEngine::readerHasWorkLocked() const {
    if (state_ != State::Playing || readerDone_) return false;
    if (readFrame_ >= endFrame_) return true;  // to notice the end
    // Rounded up to whole sectors: 1000 frames left are 2 sectors. The reader waits for room for a
    // full chunk, or for just the remainder near the end, so it does not read a sector each time
    // one is played.
    const int64_t left = (endFrame_ - readFrame_ + kFramesPerSector - 1) / kFramesPerSector;
    return ring_.room() >= std::min<int64_t>(kReadChunkSectors, left);
}

const TrackInfo* PlaybackEngine::audioTrackAtLocked(int32_t lsn) const { return trackAtSector(toc_, lsn); }

std::optional<PlaybackEngine::ReadPlan> PlaybackEngine::planReadLocked() {
    // Each jump starts the checks over, because the new position may lie past the end, between
    // tracks or on another defect.
    for (;;) {
        if (readFrame_ >= endFrame_) {
            readerDone_ = true;
            return std::nullopt;
        }
        const auto lsn = static_cast<int32_t>(readFrame_ / kFramesPerSector);
        const TrackInfo* track = audioTrackAtLocked(lsn);
        if (!track) {
            // Between audio tracks (a data track): on to the next audio track.
            const TrackInfo* next = nullptr;
            for (const TrackInfo& t : toc_)
                if (t.firstSector > lsn && (!next || t.firstSector < next->firstSector)) next = &t;
            if (!next) {
                readerDone_ = true;
                return std::nullopt;
            }
            readFrame_ = int64_t{next->firstSector} * kFramesPerSector;
            lastReadEnd_ = -1;
            continue;
        }
        if (auto to = scratches_.redirect(lsn, lastReadEnd_ == lsn)) {
            readFrame_ = int64_t{*to} * kFramesPerSector;
            lastReadEnd_ = -1;
            continue;
        }
        // Example: reading on from frame 59000 to end frame 60000 gives lsn 100 and endSector 103,
        // so 3 sectors if nothing else limits the count. The first starts at frame 200 (59000 -
        // 58800) and the last stops at frame 24 (60000 - 59976). A read also stops short of the
        // next defect, so that the defect is met at the start of a later plan.
        const int64_t endSector = (endFrame_ + kFramesPerSector - 1) / kFramesPerSector;
        const int64_t chunk = lastReadEnd_ == lsn ? kReadChunkSectors : kStartReadSectors;
        const int64_t count =
            std::min({chunk, int64_t{ring_.room()}, int64_t{track->firstSector} + track->sectors - lsn, endSector - lsn,
                      int64_t{scratches_.nextStart(lsn)} - lsn});
        if (count <= 0) return std::nullopt;
        const int64_t last = lsn + count - 1;
        return ReadPlan{lsn, static_cast<int>(count), static_cast<int>(readFrame_ - int64_t{lsn} * kFramesPerSector),
                        static_cast<int>(std::min<int64_t>(endFrame_ - last * kFramesPerSector, kFramesPerSector))};
    }
}

void PlaybackEngine::readerLoop(std::stop_token stop) {
    std::vector<int16_t> data(static_cast<size_t>(kReadChunkSectors) * kSamplesPerSector);
    std::vector<bool> good(kReadChunkSectors);
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        readerWaiting_ = true;
        changed_.notify_all();
        readerWake_.wait(lock, stop, [&] { return quitting_ || readerHasWorkLocked(); });
        readerWaiting_ = false;
        if (quitting_ || stop.stop_requested()) break;
        const auto plan = planReadLocked();
        if (!plan) continue;
        const uint64_t generation = generation_;
        // Cleared under the same lock that noted the generation, so a later command's cancel
        // cannot be wiped out by this line.
        drive_.setReadsCancelled(false);
        lock.unlock();

        std::span<int16_t> buffer(data.data(), static_cast<size_t>(plan->count) * kSamplesPerSector);
        ReadStatus status = drive_.readSectors(plan->lsn, plan->count, buffer);
        // After a failed read every sector counts as bad until its own re-read succeeds, so those
        // not reached before a break are skipped too.
        std::fill(good.begin(), good.end(), status == ReadStatus::Ok);
        if (status == ReadStatus::Unreadable && plan->count > 1) {
            // Keep what can be read of the stretch, sector by sector, while
            // no command makes it moot and for a bounded time.
            const int64_t giveUpUs = clock_.nowUs() + kDamagedRereadUs;
            for (int i = 0; i < plan->count && status != ReadStatus::NoDisc; ++i) {
                {
                    std::lock_guard check(mutex_);
                    if (readMootLocked(generation)) break;
                }
                if (clock_.nowUs() >= giveUpUs) break;
                status = drive_.readSectors(
                    plan->lsn + i, 1, buffer.subspan(static_cast<size_t>(i) * kSamplesPerSector, kSamplesPerSector));
                good[i] = status == ReadStatus::Ok;
            }
        }

        lock.lock();
        // Checked before the status: a missing disc reported to an old read must not stop the play
        // that replaced it.
        if (readMootLocked(generation)) continue;  // a command came during the read
        if (status == ReadStatus::NoDisc) {
            heldFrame_ = heardFrameLocked();
            dropQueuedLocked();
            readerDone_ = true;
            state_ = State::Stopped;
            kickLocked();
            continue;
        }
        pushLocked(*plan, data, good);
    }
    readerWaiting_ = true;
    changed_.notify_all();
}

bool PlaybackEngine::readMootLocked(uint64_t generation) const { return quitting_ || generation != generation_; }

void PlaybackEngine::pushLocked(const ReadPlan& plan, const std::vector<int16_t>& data, const std::vector<bool>& good) {
    // The plan's count fitted the ring's room, and until now only the player or a drop could
    // change the ring, both of which free space.
    for (int i = 0; i < plan.count; ++i) {
        if (!good[i]) continue;  // unreadable: skipped, so play jumps over it
        SectorBlock& block = ring_.back();
        block.lsn = plan.lsn + i;
        block.begin = i == 0 ? plan.firstBegin : 0;
        block.end = i == plan.count - 1 ? plan.lastEnd : kFramesPerSector;
        if (block.begin >= block.end) continue;
        const int16_t* src = data.data() + static_cast<size_t>(i) * kSamplesPerSector;
        std::copy(src, src + kSamplesPerSector, block.samples.begin());
        ring_.push();
    }
    // Moves past the unreadable sectors as well, or they would be planned again. lastReadEnd_
    // marks the next read as continuous, which allows it the full chunk size.
    readFrame_ = int64_t{plan.lsn + plan.count} * kFramesPerSector;
    lastReadEnd_ = plan.lsn + plan.count;
    changed_.notify_all();
}

// Playback thread.

bool PlaybackEngine::playerHasWorkLocked() const {
    if (quitting_ || kicked_) return true;
    switch (wait_) {
        case Wait::Command:
            return state_ == State::Playing;
        // A finished reader also wakes the player, which must then notice the end of play.
        case Wait::Data:
            return state_ != State::Playing || !ring_.empty() || readerDone_;
        case Wait::Clock:
            return clock_.nowUs() >= wakeUs_;
        case Wait::Busy:
            return true;
    }
    return true;
}

PlaybackEngine::Wait PlaybackEngine::playStepLocked() {
    if (state_ != State::Playing) return Wait::Command;
    int64_t pending = sink_.pendingFrames();
    while (pending < lookAheadFrames_) {
        if (ring_.empty()) {
            if (!readerDone_) return Wait::Data;
            // Nothing more will come, but the sink is still sounding: the state stays Playing
            // until the rest has been heard, so the position keeps moving.
            if (pending > 0) {
                wakeUs_ = clock_.nowUs() + usForFrames(pending);
                return Wait::Clock;
            }
            // All heard: the play has ended.
            heldFrame_ = heardFrameLocked();
            map_.clear();
            state_ = State::Stopped;
            return Wait::Command;
        }
        const SectorBlock& block = ring_.front();
        const int frames = block.end - block.begin;
        // Indexes are doubled because a frame is a left and a right sample: frames 200 to 588 are
        // samples 400 to 1176.
        out_.assign(block.samples.begin() + 2 * block.begin, block.samples.begin() + 2 * block.end);
        const int64_t discFrame = int64_t{block.lsn} * kFramesPerSector + block.begin;
        if (const TrackInfo* track = audioTrackAtLocked(block.lsn); track && track->preEmphasis) {
            if (discFrame != deemphasisNext_) deemphasis_.reset();  // a seek or a skip: no history
            deemphasis_.process(out_);
            deemphasisNext_ = discFrame + frames;
        }
        volume_.applyGain(out_);
        if (!sink_.write(out_)) {
            heldFrame_ = heardFrameLocked();
            dropQueuedLocked();
            readerDone_ = true;
            state_ = State::Stopped;
            return Wait::Command;
        }
        // Appended before written_ grows, as the entry begins at the first frame of this block.
        map_.append(written_, discFrame, frames);
        written_ += frames;
        ring_.pop();
        // Asked again, not added up: a clock-paced sink that ran dry counts
        // the frames it was owed as played at once.
        pending = sink_.pendingFrames();
        if (readerWaiting_ && readerHasWorkLocked()) readerWake_.notify_one();  // room for a read
    }
    // With the full look-ahead of 8820 and 9000 frames pending, this sleeps for 9000 - 6615 = 2385
    // frames, about 54 ms.
    wakeUs_ = clock_.nowUs() + usForFrames(pending - (lookAheadFrames_ - kRefillFrames));
    return Wait::Clock;
}

void PlaybackEngine::playerLoop(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!quitting_ && !stop.stop_requested()) {
        // The lock is held from here through the step, so the step sees whatever the kick
        // announced, and a later kick sets the flag again.
        kicked_ = false;
        wait_ = Wait::Busy;
        const Wait wait = playStepLocked();
        wait_ = wait;
        changed_.notify_all();
        if (wait == Wait::Clock) {
            // A stop source cannot be reset once stopped, so each sleep needs a new one. It is
            // replaced before the lock is released, so a kick from then on reaches this sleep.
            wake_ = std::stop_source();
            std::stop_token token = wake_.get_token();
            const int64_t deadline = wakeUs_;
            lock.unlock();
            clock_.sleepUntilUs(deadline, token);
            lock.lock();
        } else {
            changed_.wait(lock, stop, [&] { return playerHasWorkLocked(); });
        }
    }
    wait_ = Wait::Command;
    changed_.notify_all();
}

}  // namespace karvo
