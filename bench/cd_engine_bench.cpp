// The engine's cost while playing to the silent output on the real clock, how
// soon a cdPlayFrom reaches the sink, and what a tick and a command cost while
// a slow drive retries a damaged stretch of a disc image.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>

#include "cd/cd_driver.h"
#include "cd/cue_image.h"
#include "cd/image_drive.h"
#include "cd/null_sink.h"
#include "cd/synthetic_disc.h"
#include "first_write_sink.h"
#include "platform/clock.h"
#include "support/slow_drive.h"

namespace karvo {
namespace {

int64_t processCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

// A disc of silence: what the engine itself costs, without making tones.
class SilentDisc final : public Drive {
public:
    TrayState trayState() override { return TrayState::Loaded; }
    std::vector<TrackInfo> tracks() override { return {{1, 0, 60 * 60 * 75}}; }
    ReadStatus readSectors(int32_t, int count, std::span<int16_t> out) override {
        std::fill_n(out.begin(), static_cast<size_t>(count) * kSamplesPerSector, int16_t{0});
        return ReadStatus::Ok;
    }
    std::string name() const override { return "silent disc"; }
};

// CPU of the whole process per second of audio heard, in percent of a core.
void playFor(benchmark::State& state, std::unique_ptr<Drive> drive) {
    Clock& clock = systemClock();
    CdDriver cd(std::move(drive), std::make_unique<NullSink>(clock), clock);
    cd.cdPlayTrack(1);
    const int64_t ms0 = cd.cdGetMilliseconds();
    const int64_t cpu0 = processCpuUs();
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
    const double cpuUs = static_cast<double>(processCpuUs() - cpu0);
    const double audioUs = static_cast<double>(cd.cdGetMilliseconds() - ms0) * 1000;
    state.counters["cpu_percent_of_core"] = 100 * cpuUs / audioUs;
    state.counters["audio_seconds"] = audioUs / 1e6;
}

void BM_PlayToNullSinkSyntheticDisc(benchmark::State& state) { playFor(state, SyntheticDisc::withSeconds({3600})); }
BENCHMARK(BM_PlayToNullSinkSyntheticDisc)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayToNullSinkSilentDisc(benchmark::State& state) { playFor(state, std::make_unique<SilentDisc>()); }
BENCHMARK(BM_PlayToNullSinkSilentDisc)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the cdPlayFrom call to the first frame handed to the sink.
void BM_PlayFromToFirstSample(benchmark::State& state) {
    Clock& clock = systemClock();
    auto sinkOwned = std::make_unique<FirstWriteSink>(clock);
    FirstWriteSink& sink = *sinkOwned;
    CdDriver cd(SyntheticDisc::withSeconds({600}), std::move(sinkOwned), clock);
    int second = 0;
    for (auto _ : state) {
        cd.settle();  // the ring full and the reader idle, as in use between commands
        const int64_t t0 = clock.nowUs();
        cd.cdPlayFrom(makePosition(1, second / 60, second % 60, 0));
        while (sink.firstWriteUs_ == 0) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(sink.firstWriteUs_ - t0) / 1e6);
        second = (second + 7) % 590;
    }
}
BENCHMARK(BM_PlayFromToFirstSample)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A disc image of three 20 s tracks, written once.
const std::string& damagedImage() {
    static const std::string cue = [] {
        const auto dir = std::filesystem::temp_directory_path() / "karvo-drive-bench";
        std::filesystem::create_directories(dir);
        const std::vector<TrackSamples> tracks(3, TrackSamples(size_t{20} * kSampleRate * 2, 1000));
        const std::string path = (dir / "disc.cue").string();
        writeCueImage(path, tracks);
        return path;
    }();
    return cue;
}

// Track 1 of the image is damaged from 5 s on for ten seconds; each bad
// sector holds the drive for 200 ms, as a drive retrying a scratch does.
constexpr int32_t kBadFrom = 5 * 75;
std::unique_ptr<test::SlowDrive> damagedDrive(Clock& clock) {
    auto image = std::make_unique<ImageDrive>(clock);
    image->load(damagedImage(), nullptr);
    auto slow = std::make_unique<test::SlowDrive>(std::move(image));
    slow->setBadStretch(kBadFrom, 750, std::chrono::milliseconds(200));
    return slow;
}

// What the player asks on each tick while the reader is stuck on a bad sector.
void BM_TickWhileTheDriveRetries(benchmark::State& state) {
    Clock& clock = systemClock();
    auto slowOwned = damagedDrive(clock);
    test::SlowDrive& slow = *slowOwned;
    CdDriver cd(std::move(slowOwned), std::make_unique<NullSink>(clock), clock);
    cd.cdPlayFrom(makePosition(1, 0, 5, 0));
    slow.waitUntilStuck();
    std::vector<int64_t> ticksUs;
    ticksUs.reserve(1 << 22);
    for (auto _ : state) {
        const int64_t t0 = clock.nowUs();
        benchmark::DoNotOptimize(cd.cdDoorOpen());
        benchmark::DoNotOptimize(cd.cdNotReady());
        benchmark::DoNotOptimize(cd.cdIsPlaying());
        benchmark::DoNotOptimize(cd.cdGetPosition());
        benchmark::DoNotOptimize(cd.cdGetMilliseconds());
        benchmark::DoNotOptimize(cd.cdTrackCount());
        ticksUs.push_back(clock.nowUs() - t0);
    }
    // The worst tick, and the one 99.99 % of ticks stay under (the worst is
    // mostly the thread waiting for a core on a busy machine).
    std::sort(ticksUs.begin(), ticksUs.end());
    state.counters["worst_tick_us"] = static_cast<double>(ticksUs.back());
    state.counters["p9999_tick_us"] = static_cast<double>(ticksUs[ticksUs.size() * 9999 / 10000]);
}
BENCHMARK(BM_TickWhileTheDriveRetries)->Unit(benchmark::kMicrosecond);

// From a command given while the reader is stuck on a bad sector to its
// effect: stop and quit until the drive is free again (the stuck read ended,
// the threads joined), a track change or a seek until the new place reaches
// the sink.
void BM_CommandWhileTheDriveRetries(benchmark::State& state) {
    enum Command { Stop, TrackChange, seek, Quit };
    const auto command = static_cast<Command>(state.range(0));
    Clock& clock = systemClock();
    int64_t worstUs = 0;
    for (auto _ : state) {
        auto slowOwned = damagedDrive(clock);
        test::SlowDrive& slow = *slowOwned;
        auto sinkOwned = std::make_unique<FirstWriteSink>(clock);
        FirstWriteSink& sink = *sinkOwned;
        CdDriver cd(std::move(slowOwned), std::move(sinkOwned), clock);
        cd.cdPlayFrom(makePosition(1, 0, 5, 0));
        slow.waitUntilStuck();
        const int64_t t0 = clock.nowUs();
        switch (command) {
            case Stop:
                cd.cdStop();
                while (slow.cancelledReads() == 0) std::this_thread::yield();
                break;
            case TrackChange:
            case seek:
                if (command == TrackChange)
                    cd.cdPlayTrack(2);
                else
                    cd.cdPlayFrom(makePosition(1, 0, 17, 0));
                while (sink.firstWriteUs_ == 0) std::this_thread::yield();
                break;
            case Quit:
                cd.cdClose();
                break;
        }
        const int64_t us = (command == TrackChange || command == seek ? sink.firstWriteUs_.load() : clock.nowUs()) - t0;
        worstUs = std::max(worstUs, us);
        state.SetIterationTime(static_cast<double>(us) / 1e6);
    }
    state.counters["worst_ms"] = static_cast<double>(worstUs) / 1000;
}
BENCHMARK(BM_CommandWhileTheDriveRetries)
    ->ArgName("stop_track_seek_quit")
    ->DenseRange(0, 3)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
