#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "cd/cd_driver.h"
#include "cd/null_sink.h"
#include "cd/synthetic_disc.h"
#include "database/database.h"
#include "platform/clock.h"
#include "player/player_core.h"
#include "player/player_fixture.h"  // the in-memory files and prompts
#include "player/player_view.h"
#include "platform/random.h"

namespace karvo {
namespace {

// Shows nothing; counts what it was asked to draw.
class QuietView final : public PlayerView {
public:
    int64_t calls = 0;
    void setCaption(std::string_view) override { ++calls; }
    void setButtonBitmap(ButtonId, std::string_view) override { ++calls; }
    void setModeButton(ModeState) override { ++calls; }
    void setMenuCheck(MenuCheck, bool) override {}
    void enableImportDatabase(bool) override {}
    void setTrackList(std::span<const int>) override { ++calls; }
    void selectTrack(std::optional<int>) override { ++calls; }
    void showTimeText(std::string_view, bool) override { ++calls; }
    void clearStatusArea() override { ++calls; }
    void drawStatusWord(std::string_view, int) override { ++calls; }
    void redrawVolumeKnob(bool) override { ++calls; }
    void invalidate(bool) override { ++calls; }
    void invalidateLyrics(int) override { ++calls; }
    void rebuildLyricsSurface() override { ++calls; }
    void setWindowSize(int, int) override { ++calls; }
    void placeWindow(int, int, int, int) override { ++calls; }
    void restoreWindow() override { ++calls; }
    void drawPlaylistRuler(std::span<const int>, bool) override { ++calls; }
    void drawTrackRuler(std::optional<int>) override { ++calls; }
    void showPlaylistPosition(std::span<const int>, int, DiscPosition) override { ++calls; }
    void openProgramWindow() override {}
    void openDiscViewer() override {}
    void openLyricsWindow(int) override {}
    void openTimingDialog(int) override {}
    void openSyllableDialog(int) override {}
};

struct Player {
    explicit Player(Clock& clock)
        : cd(SyntheticDisc::withSeconds({600, 600, 600}), std::make_unique<NullSink>(clock), clock),
          core(cd, db, files, view, prompts, random) {
        files.stored.autoplayUnrecognized = false;
        core.setUp();
        core.tick();  // reads the disc
        core.playPause();
        for (int i = 0; i < 40; ++i) core.tick();  // past the status word
        if (!cd.cdIsPlaying()) std::abort();
    }
    ~Player() { core.shutdown(); }

    CdDriver cd;
    Database db;
    test::MemoryFiles files;
    QuietView view;
    test::OkPrompts prompts;
    FixedRandom random;
    PlayerCore core;
};

// The disc plays in real time on the engine's threads; every tick reads a
// new position and redraws the time text when it changes.
void BM_TickWhilePlaying(benchmark::State& state) {
    Player p(systemClock());
    for (auto _ : state) p.core.tick();
    state.counters["view calls per tick"] =
        benchmark::Counter(static_cast<double>(p.view.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickWhilePlaying);

// One timer period of play between ticks: a new position each time and a
// new time text every third tick. The engine catches up outside the timing.
void BM_TickAfterOnePeriod(benchmark::State& state) {
    ManualClock clock;
    Player p(clock);
    p.core.repeat();  // the disc never runs out
    const int64_t before = p.view.calls;
    for (auto _ : state) {
        state.PauseTiming();
        clock.advanceMs(333);
        p.cd.settle();
        state.ResumeTiming();
        p.core.tick();
    }
    state.counters["view calls per tick"] =
        benchmark::Counter(static_cast<double>(p.view.calls - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickAfterOnePeriod);

// The clock stands still: the tick finds nothing changed.
void BM_TickNothingChanged(benchmark::State& state) {
    ManualClock clock;
    Player p(clock);
    p.cd.settle();
    p.core.tick();
    const int64_t before = p.view.calls;
    for (auto _ : state) p.core.tick();
    state.counters["view calls"] = static_cast<double>(p.view.calls - before);
}
BENCHMARK(BM_TickNothingChanged);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
