// The engine's cost while playing to the silent output on the real clock, and
// how soon a CdPlayFrom reaches the sink.
#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "cd/cd_driver.h"
#include "cd/null_sink.h"
#include "cd/synthetic_disc.h"
#include "first_write_sink.h"
#include "platform/clock.h"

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
    cd.CdPlayTrack(1);
    const int64_t ms0 = cd.CdGetMilliseconds();
    const int64_t cpu0 = processCpuUs();
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
    const double cpuUs = static_cast<double>(processCpuUs() - cpu0);
    const double audioUs = static_cast<double>(cd.CdGetMilliseconds() - ms0) * 1000;
    state.counters["cpu_percent_of_core"] = 100 * cpuUs / audioUs;
    state.counters["audio_seconds"] = audioUs / 1e6;
}

void BM_PlayToNullSinkSyntheticDisc(benchmark::State& state) { playFor(state, SyntheticDisc::withSeconds({3600})); }
BENCHMARK(BM_PlayToNullSinkSyntheticDisc)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayToNullSinkSilentDisc(benchmark::State& state) { playFor(state, std::make_unique<SilentDisc>()); }
BENCHMARK(BM_PlayToNullSinkSilentDisc)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the CdPlayFrom call to the first frame handed to the sink.
void BM_PlayFromToFirstSample(benchmark::State& state) {
    Clock& clock = systemClock();
    auto sinkOwned = std::make_unique<FirstWriteSink>(clock);
    FirstWriteSink& sink = *sinkOwned;
    CdDriver cd(SyntheticDisc::withSeconds({600}), std::move(sinkOwned), clock);
    int second = 0;
    for (auto _ : state) {
        cd.settle();  // the ring full and the reader idle, as in use between commands
        const int64_t t0 = clock.nowUs();
        cd.CdPlayFrom(MakePosition(1, second / 60, second % 60, 0));
        while (sink.firstWriteUs_ == 0) std::this_thread::yield();
        state.SetIterationTime(static_cast<double>(sink.firstWriteUs_ - t0) / 1e6);
        second = (second + 7) % 590;
    }
}
BENCHMARK(BM_PlayFromToFirstSample)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
