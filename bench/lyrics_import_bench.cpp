// Importing lyrics files: an UltraStar duet of 3,000 notes from its bytes to
// a song in memory (goal: under 5 ms), and the same through enhanced LRC.
#include <benchmark/benchmark.h>

#include <string>

#include "lyrics/lrc_format.h"
#include "lyrics/lyrics_exchange.h"
#include "lyrics/timed_lyrics.h"
#include "lyrics/ultrastar_format.h"

namespace karvo {
namespace {

constexpr int kNotesPerPart = 1500;
constexpr int kNotesPerLine = 8;

// Two parts taking turns line by line, a note every 4 beats at BPM 300, 400
// different syllables.
std::string ultraStarDuet() {
    std::string text = "#TITLE:Bench\n#ARTIST:Karvo\n#BPM:300\n#GAP:2000\n";
    for (int part = 1; part <= 2; ++part) {
        text += "P" + std::to_string(part) + "\n";
        for (int i = 0; i < kNotesPerPart; ++i) {
            const int line = i / kNotesPerLine;
            const int beat = (2 * line + part - 1) * kNotesPerLine * 4 + i % kNotesPerLine * 4;
            text += ": " + std::to_string(beat) + " 3 " + std::to_string(i % 12) + (i % 3 == 0 ? "  " : " ") + "la" +
                    std::to_string(i % 400) + "\n";
            if (i % kNotesPerLine == kNotesPerLine - 1) text += "- " + std::to_string(beat + 4) + "\n";
        }
    }
    return text + "E\n";
}

void BM_ImportUltraStarDuet(benchmark::State& state) {
    const std::string bytes = ultraStarDuet();
    for (auto _ : state) {
        const SongFromFile song = songFromLyricsText(bytes, 180000, "bench");
        if (!song.song) state.SkipWithError(song.error.c_str());
        benchmark::DoNotOptimize(song);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kNotesPerPart);
}
BENCHMARK(BM_ImportUltraStarDuet)->Unit(benchmark::kMillisecond);

void BM_ImportEnhancedLrcDuet(benchmark::State& state) {
    const std::string bytes = writeLrc(*parseUltraStar(ultraStarDuet()).lyrics, true);
    for (auto _ : state) {
        const SongFromFile song = songFromLyricsText(bytes, 180000, "bench");
        if (!song.song) state.SkipWithError(song.error.c_str());
        benchmark::DoNotOptimize(song);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kNotesPerPart);
}
BENCHMARK(BM_ImportEnhancedLrcDuet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
