/*
 * Holds samples back until the pacer says their time has played, then moves them to the file.
 * Writing, discarding and finishing each flush the heard part first, under one mutex.
 */
#include "cd/file_sink.h"

namespace karvo {

FileSink::FileSink(Clock& clock, std::unique_ptr<AudioFileWriter> file) : pacer_(clock), file_(std::move(file)) {}

bool FileSink::flushHeardLocked() {
    // With 5000 frames played and 4400 filed, 600 frames (1200 samples) move from the front of
    // unheard_ to the file. A failure sticks, and later flushes return false without writing.
    const int64_t heard = pacer_.played() - filedFrames_;
    if (heard <= 0 || failed_) return !failed_;
    const auto samples = static_cast<size_t>(heard) * 2;
    failed_ = !file_->write(std::span<const int16_t>(unheard_.data(), samples));
    unheard_.erase(unheard_.begin(), unheard_.begin() + static_cast<std::ptrdiff_t>(samples));
    filedFrames_ += heard;
    return !failed_;
}

bool FileSink::write(std::span<const int16_t> interleaved) {
    std::lock_guard lock(mutex_);
    unheard_.insert(unheard_.end(), interleaved.begin(), interleaved.end());
    pacer_.wrote(static_cast<int64_t>(interleaved.size() / 2));
    return flushHeardLocked();
}

int64_t FileSink::pendingFrames() const {
    std::lock_guard lock(mutex_);
    return pacer_.pending();
}

void FileSink::discard() {
    std::lock_guard lock(mutex_);
    // Flushed before the pacer forgets the queue, or samples already heard would be lost with the
    // unheard ones.
    flushHeardLocked();
    pacer_.discard();
    unheard_.resize(static_cast<size_t>(pacer_.written() - filedFrames_) * 2);
}

std::string FileSink::name() const { return file_->path(); }

bool FileSink::finish(std::string* error) {
    std::lock_guard lock(mutex_);
    const bool flushed = flushHeardLocked();
    // The file is closed even after a failed flush, and a reason from closing takes precedence
    // over the general one below.
    const bool closed = file_->finish(error);
    if (!flushed && closed && error) *error = "cannot write " + file_->path();
    return flushed && closed;
}

}  // namespace karvo
