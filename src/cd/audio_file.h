#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace karvo {

// A 44.1 kHz 16-bit stereo file written as it goes, through libsndfile.
// One thread at a time.
class AudioFileWriter {
public:
    enum class Format {
        Wav,   // RIFF WAVE, PCM
        Flac,  // FLAC, lossless
    };
    // Creates or replaces `path`; null with the reason.
    static std::unique_ptr<AudioFileWriter> create(const std::string& path, Format format, std::string* error);
    ~AudioFileWriter();  // closes the file when finish() was not called

    // Appends interleaved left/right samples; false when the write failed.
    bool write(std::span<const int16_t> interleaved);
    // Completes the header and closes the file; false, with the reason, when
    // a write or the close failed.
    bool finish(std::string* error);
    const std::string& path() const { return path_; }

private:
    AudioFileWriter() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace karvo
