#include <benchmark/benchmark.h>

#include <string>

#include "lyrics/sing_along.h"
#include "lyrics/song.h"
#include "lyrics_fixture.h"

namespace karvo {
namespace {

// Roughly what a proportional font gives: 9 pixels a byte, hyphens 6.
struct ApproxMeasure : TextMeasure {
    int textWidth(std::string_view text) override {
        int w = 0;
        for (char c : text) w += c == '-' ? 6 : 9;
        return w;
    }
};

// Ten parts of 200 syllables, a syllable every 300 ms, in a 1000-pixel band.
void BM_FullRoundTenParts(benchmark::State& state) {
    Song song = bench::tenPartSong();
    SingAlong view;
    ApproxMeasure measure;
    view.setGeometry(computeLyricGeometry(1000, 519 + 9 * 100, kSongParts, 4, 0.5, false, {}), 6);
    LyricFrame frame;
    int32_t clock = 20000;
    int64_t system = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        for (int p = 1; p <= kSongParts; ++p) {
            view.line(p).speed = kStartSpeed;  // the adaptation would otherwise change the load
            view.idleRound(song, kSongParts, clock, system, false, measure, frame);
            drawn += static_cast<int64_t>(frame.texts.size());
            benchmark::DoNotOptimize(frame.texts.data());
        }
        clock += 16;
        system += 16;
        if (clock > 65000) {
            clock = 20000;
            for (int p = 1; p <= kSongParts; ++p) view.line(p).firstShown = 0;
        }
    }
    state.counters["texts per round"] = benchmark::Counter(static_cast<double>(drawn) / state.iterations());
}
BENCHMARK(BM_FullRoundTenParts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
