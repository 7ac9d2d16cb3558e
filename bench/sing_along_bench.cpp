// A full round of the band as the program runs it: the layout of ten parts
// and their painting into the off-screen band in a real font.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "database/current_disc.h"
#include "database/settings_record.h"
#include "lyrics/sing_along.h"
#include "lyrics/song.h"
#include "lyrics_fixture.h"
#include "lyrics/ui/lyric_band.h"
#include "platform/text.h"

namespace karvo {
namespace {

// Ten parts of 200 syllables, a syllable every 300 ms, in a window 1000 pixels
// wide and state.range(0) high (519: a 123-pixel font; 1419: 400 pixels).
void BM_PaintedRoundTenParts(benchmark::State& state) {
    Song song = bench::tenPartSong();
    TrackEntry track;
    copyBounded(track.file, "11111111.KCD");
    track.partCount = kSongParts;
    SingAlong singAlong;
    singAlong.reset(song, &track);
    SettingsRecord settings;
    settings.lineSpacing = 4;
    LyricBand band;
    band.rebuild(singAlong, 1000, static_cast<int>(state.range(0)), kSongParts, settings, false);
    LyricFrame frame;
    int32_t clock = 20000;
    int64_t system = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        for (int p = 1; p <= kSongParts; ++p) {
            singAlong.line(p).speed = kStartSpeed;  // the adaptation would otherwise change the load
            singAlong.idleRound(song, kSongParts, clock, system, false, band, frame);
            band.paint(frame, settings);
            drawn += static_cast<int64_t>(frame.texts.size());
        }
        benchmark::DoNotOptimize(band.image().constBits());
        clock += 16;
        system += 16;
        if (clock > 65000) {
            clock = 20000;
            for (int p = 1; p <= kSongParts; ++p) singAlong.line(p).firstShown = 0;
        }
    }
    state.counters["texts per round"] = benchmark::Counter(static_cast<double>(drawn) / state.iterations());
}
BENCHMARK(BM_PaintedRoundTenParts)->Arg(519)->Arg(1419)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
