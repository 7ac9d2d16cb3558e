#include <benchmark/benchmark.h>

#include <random>

#include "program/fit_search.h"
#include "program/ordered_search.h"

namespace karvo {
namespace {

// Tracks of `lowSec` to `highSec` seconds in steps of 7 seconds: a whole
// number of minutes is never a multiple of 7, so no side ever fits exactly
// and no search can end early.
std::vector<int32_t> disc(int tracks, int lowSec, int highSec, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int32_t> len(tracks);
    for (auto& l : len) l = 7 * static_cast<int32_t>((lowSec + rng() % (highSec - lowSec + 1)) / 7);
    return len;
}

// Arguments: tracks, shortest and longest track in seconds, minutes, sides.
void fitSearchRun(benchmark::State& state) {
    const auto len =
        disc(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 1);
    const int minutes = static_cast<int>(state.range(3));
    const int sides = static_cast<int>(state.range(4));
    for (auto _ : state) benchmark::DoNotOptimize(runFitSearch(len, minutes, sides));
}
BENCHMARK(fitSearchRun)
    ->ArgNames({"tracks", "minSec", "maxSec", "minutes", "sides"})
    ->Args({99, 120, 420, 45, 2})  // a C90 tape of a full disc
    ->Args({99, 120, 420, 30, 9})  // many short sides
    ->Args({99, 120, 420, 90, 2})
    ->Args({99, 340, 360, 546, 1})    // the longest limit with every track a candidate
    ->Args({99, 2000, 4000, 546, 9})  // the longest limit on every one of nine sides
    ->Args({99, 1, 30000, 546, 9})
    ->Unit(benchmark::kMicrosecond);

// The ordered search on the same kind of disc, for comparison.
void orderedSearchRun(benchmark::State& state) {
    const auto len = disc(static_cast<int>(state.range(0)), 120, 420, 1);
    for (auto _ : state) benchmark::DoNotOptimize(orderedSearch(len, 45, 2));
}
BENCHMARK(orderedSearchRun)->ArgName("tracks")->Arg(16)->Arg(20)->Arg(24)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
