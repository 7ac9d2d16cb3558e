// The database viewer opened over 1,000 and 10,000 stored discs (goal: under
// 300 ms at 10,000), on the offscreen platform over the real player core.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <filesystem>

#include "database/database_files.h"
#include "database/ui/database_context.h"
#include "database/ui/database_viewer.h"
#include "player_fixture.h"
#include "shelf_generator.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

// The timed loop builds and destroys a whole viewer on each pass, so the figure covers closing as
// well as opening. The player, the filled database and the folder are made once, before the loop,
// and stay out of the time.
void BM_ViewerOpens(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("karvo_viewer_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    test::PlayerFixture player;
    // The shelf averages ten tracks a disc, so 1,000 discs ask for 10,000 tracks.
    bench::fillShelf(player.db, static_cast<int>(state.range(0)) * 10);
    player.setUp();
    player.tick();
    DatabaseFiles files(dir.string());
    test::ScriptedPrompts prompts;
    DatabaseContext context{*player.core, player.db, files, prompts, player.random};
    for (auto _ : state) {
        DatabaseViewer viewer(context);
        benchmark::DoNotOptimize(viewer.chosenDisc());
    }
    state.counters["discs"] = player.db.discs->count();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ViewerOpens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
