/*
 * Writes samples to a WAV or FLAC file through libsndfile, with the open file held in a Handle
 * that closes it on destruction. A failed write is remembered and blocks later writes, and
 * finish() reports it.
 */
#include "cd/audio_file.h"

#include <sndfile.h>

#include "cd/drive.h"

namespace karvo {

struct AudioFileWriter::Handle {
    SNDFILE* file = nullptr;
    ~Handle() {
        if (file) sf_close(file);
    }
};

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::string& path, Format format, std::string* error) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = (format == Format::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        if (error) *error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter);
    writer->handle_ = std::make_unique<Handle>();
    writer->handle_->file = file;
    writer->path_ = path;
    return writer;
}

AudioFileWriter::~AudioFileWriter() = default;

bool AudioFileWriter::write(std::span<const int16_t> interleaved) {
    if (!handle_ || failed_) return false;
    const auto frames = static_cast<sf_count_t>(interleaved.size() / 2);
    // A short count is a failure too, since the file would lack samples.
    failed_ = sf_writef_short(handle_->file, interleaved.data(), frames) != frames;
    return !failed_;
}

bool AudioFileWriter::finish(std::string* error) {
    // A repeated call returns the first call's result, without its reason.
    if (!handle_) return !failed_;
    // The reason must be read before sf_close, which frees the handle it comes from.
    const std::string why = failed_ ? sf_strerror(handle_->file) : "";
    const bool closed = sf_close(handle_->file) == 0;
    // Cleared so that ~Handle does not close the file a second time.
    handle_->file = nullptr;
    handle_.reset();
    if (failed_ || !closed) {
        if (error) *error = "cannot write " + path_ + (why.empty() ? "" : ": " + why);
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace karvo
