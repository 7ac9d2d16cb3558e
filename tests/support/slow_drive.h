#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "cd/drive.h"

namespace karvo::test {

// A drive that answers like a real one on a damaged disc: wraps another
// drive, and each sector of the bad stretch takes `badSectorDelay` of real
// time before it fails, as a drive retrying a scratch does; a read that
// touches the stretch fails as a whole. A cancelled read ends at once
// (Unreadable), like a drive between two sectors. Thread-safe.
class SlowDrive final : public Drive {
public:
    explicit SlowDrive(std::unique_ptr<Drive> inner) : inner_(std::move(inner)) {}

    void setBadStretch(int32_t lsn, int32_t count, std::chrono::microseconds delay) {
        std::lock_guard lock(mutex_);
        badFirst_ = lsn;
        badCount_ = count;
        badDelay_ = delay;
    }
    // Blocks until a read has begun waiting on a bad sector.
    void waitUntilStuck() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stuck_; });
    }
    int cancelledReads() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    Drive& inner() { return *inner_; }

    TrayState trayState() override { return inner_->trayState(); }
    std::vector<TrackInfo> tracks() override { return inner_->tracks(); }
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override {
        for (int i = 0; i < count; ++i) {
            std::unique_lock lock(mutex_);
            if (lsn + i < badFirst_ || lsn + i >= badFirst_ + badCount_) continue;
            stuck_ = true;
            changed_.notify_all();
            const bool cancelled = changed_.wait_for(lock, badDelay_, [&] { return readsCancelled_; });
            stuck_ = false;
            if (cancelled) ++cancelled_;
            return ReadStatus::Unreadable;
        }
        return inner_->readSectors(lsn, count, out);
    }
    std::string name() const override { return inner_->name(); }
    std::string notReadyReason() const override { return inner_->notReadyReason(); }
    bool open(std::string* error) override { return inner_->open(error); }
    bool openTray() override { return inner_->openTray(); }
    bool closeTray() override { return inner_->closeTray(); }
    std::vector<Scratch> scratches() const override { return inner_->scratches(); }
    void setReadsCancelled(bool cancelled) override {
        std::lock_guard lock(mutex_);
        readsCancelled_ = cancelled;
        changed_.notify_all();
    }

private:
    std::unique_ptr<Drive> inner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int32_t badFirst_ = 0;
    int32_t badCount_ = 0;
    std::chrono::microseconds badDelay_{0};
    bool readsCancelled_ = false;
    bool stuck_ = false;
    int cancelled_ = 0;
};

}  // namespace karvo::test
