// Disc images from rips: FLAC decoding speed, how soon play starts at a
// random place of a FLAC image, and extraction speed, on a five-minute disc
// written once per run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "cd/audio_file.h"
#include "cd/cd_driver.h"
#include "cd/cue_image.h"
#include "cd/image_drive.h"
#include "cd/track_extract.h"
#include "first_write_sink.h"
#include "platform/clock.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

constexpr int kTracks = 3;
// Whole seconds, so that each track starts on a second boundary and the cue sheet can give every
// index with frame 00.
constexpr int kTrackSeconds = 100;

// Tones with a little noise, so FLAC works about as hard as on music.
struct Images {
    // The process id keeps two runs at the same time from writing over, or removing, each other's
    // images.
    fs::path dir = fs::temp_directory_path() / ("karvo-image-bench-" + std::to_string(::getpid()));
    std::string flacCue, binCue;

    // The same samples are written twice, as a bin image by writeCueImage and as one FLAC file
    // with a cue sheet made here, so the benchmarks compare formats on equal audio.
    Images() {
        fs::create_directories(dir);
        std::vector<TrackSamples> tracks;
        // A fixed seed gives the same noise, and so the same work for the codec, on each run.
        std::mt19937 noise(7);
        for (int t = 0; t < kTracks; ++t) {
            TrackSamples samples(size_t{kTrackSeconds} * kSampleRate * 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                // i / 2 is an integer division: both samples of a stereo frame get the same tone.
                // The tracks sound at 220, 440 and 660 Hz.
                const double tone = 8000 * std::sin(double(i / 2) * (220.0 * (t + 1)) * 2 * M_PI / kSampleRate);
                // The noise runs from -256 to 255, so the sum stays within about 8256 either way
                // and the cast to 16 bits cannot overflow.
                samples[i] = static_cast<int16_t>(tone + double(noise() % 512) - 256);
            }
            tracks.push_back(std::move(samples));
        }
        binCue = (dir / "disc.cue").string();
        writeCueImage(binCue, tracks);
        std::string error;
        auto flac = AudioFileWriter::create((dir / "disc.flac").string(), AudioFileWriter::Format::Flac, &error);
        std::string cue = "FILE \"disc.flac\" WAVE\n";
        for (int t = 0; t < kTracks; ++t) {
            // The tracks follow each other in one file without gaps, which is why track t starts
            // at t * kTrackSeconds in the cue sheet.
            flac->write(tracks[size_t(t)]);
            const int seconds = t * kTrackSeconds;
            char line[80];
            // For t = 1 the start is 100 s, written as track 02 with index 01:40:00.
            std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:00\n", t + 1, seconds / 60,
                          seconds % 60);
            cue += line;
        }
        flac->finish(&error);
        flacCue = (dir / "flac.cue").string();
        std::ofstream(flacCue) << cue;
    }
    ~Images() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Made on the first call, so a run filtered down to other benchmarks writes no disc, and removed
// when the static is destroyed at normal exit.
const Images& images() {
    static const Images made;
    return made;
}

std::unique_ptr<ImageDrive> load(const std::string& cue) {
    auto drive = std::make_unique<ImageDrive>();
    std::string error;
    if (!drive->load(cue, &error)) std::fprintf(stderr, "cannot load %s: %s\n", cue.c_str(), error.c_str());
    return drive;
}

// The whole FLAC disc read in order, a second at a time, as the engine reads.
void BM_FlacDecode(benchmark::State& state) {
    auto drive = load(images().flacCue);
    // 3 * 100 * 75 = 22500 sectors, a multiple of 75, so the last read of the loop ends exactly at
    // the end of the disc.
    const int32_t sectors = kTracks * kTrackSeconds * kFramesPerSecond;
    std::vector<int16_t> buffer(75 * kSamplesPerSector);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t lsn = 0; lsn < sectors; lsn += 75) drive->readSectors(lsn, 75, buffer);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Seconds of audio decoded per second spent: 300 s of audio in half a second gives 600.
    state.counters["x_real_time"] = double(state.iterations()) * sectors / kFramesPerSecond / seconds;
}
BENCHMARK(BM_FlacDecode)->Unit(benchmark::kMillisecond);

// From cdPlayFrom at a random place of the FLAC image to the first frame at the sink.
void BM_FlacPlayFromToFirstSample(benchmark::State& state) {
    Clock& clock = systemClock();
    auto sinkOwned = std::make_unique<FirstWriteSink>(clock);
    // Taken before the move: the driver then owns the sink, but the object stays at its address,
    // so the reference holds as long as cd lives.
    FirstWriteSink& sink = *sinkOwned;
    CdDriver cd(load(images().flacCue), std::move(sinkOwned), clock);
    cd.cdOpen();
    std::mt19937 random(11);
    for (auto _ : state) {
        // Lets the engine come to rest first, so that work left from the previous round is not
        // counted in this one.
        cd.settle();
        const auto track = static_cast<int>(random() % kTracks) + 1;
        // At most 98, so even with 74 frames added the start lies more than a second before the
        // end of the track.
        const auto second = static_cast<int>(random() % (kTrackSeconds - 1));
        const int64_t t0 = clock.nowUs();
        // The wait below needs the stamp back at zero once this call returns; one left from the
        // previous round would end it at once.
        cd.cdPlayFrom(makePosition(track, second / 60, second % 60, static_cast<int>(random() % 75)));
        while (sink.firstWriteUs_ == 0) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(sink.firstWriteUs_ - t0) / 1e6);
    }
    cd.cdClose();
}
// Manual time counts just the span given to SetIterationTime and leaves out the settling between
// rounds.
BENCHMARK(BM_FlacPlayFromToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond);

// karvo-disc extract's work: a track of the image into a file.
void extractFrom(benchmark::State& state, const std::string& cue, AudioFileWriter::Format format) {
    auto drive = load(cue);
    // The second track, from 100 s to 200 s, so the extraction starts in the middle of the image
    // and not at its beginning.
    const TrackInfo track = drive->tracks().at(1);
    // Each round writes to the same path, and the file goes away with the image folder. The name
    // has no extension; the format is passed separately.
    const std::string out = (images().dir / "out").string();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!extractTrack(*drive, track, out, format, nullptr, &error)) state.SkipWithError(error.c_str());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["x_real_time"] = double(state.iterations()) * track.sectors / kFramesPerSecond / seconds;
}

void BM_ExtractFlacImageToWav(benchmark::State& state) {
    extractFrom(state, images().flacCue, AudioFileWriter::Format::Wav);
}
BENCHMARK(BM_ExtractFlacImageToWav)->Unit(benchmark::kMillisecond);

// Neither side is compressed here, which makes this the base line for the cost of decoding in the
// benchmark above and of encoding in the one below.
void BM_ExtractBinImageToWav(benchmark::State& state) {
    extractFrom(state, images().binCue, AudioFileWriter::Format::Wav);
}
BENCHMARK(BM_ExtractBinImageToWav)->Unit(benchmark::kMillisecond);

void BM_ExtractBinImageToFlac(benchmark::State& state) {
    extractFrom(state, images().binCue, AudioFileWriter::Format::Flac);
}
BENCHMARK(BM_ExtractBinImageToFlac)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
