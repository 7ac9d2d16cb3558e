// A collector's shelf at 1,000, 10,000 and 100,000 track records (a tenth as
// many discs): load and save of both lists (goal: under 100 ms each at
// 100,000 tracks and 10,000 discs), a look-up (goal: under 2 us), Find over
// every track (goal: under 50 ms) and the purge of lost tracks (goal: under 1 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "database/database_files.h"
#include "database/housekeeping.h"
#include "database/viewer_model.h"
#include "support/scripted_prompts.h"
#include "shelf_generator.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using bench::fillShelf;
using bench::shelfDiscKey;

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("karvo_shelf_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path / "SONGS");
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

void BM_SaveBothLists(benchmark::State& state) {
    Folder folder;
    Database db;
    fillShelf(db, static_cast<int>(state.range(0)));
    DatabaseFiles files(folder.path.string());
    for (auto _ : state)
        if (!files.save(db).ok()) state.SkipWithError("save failed");
    state.counters["discs"] = db.discs->count();
}

void BM_LoadBothLists(benchmark::State& state) {
    Folder folder;
    {
        Database db;
        fillShelf(db, static_cast<int>(state.range(0)));
        DatabaseFiles(folder.path.string()).save(db);
    }
    for (auto _ : state) {
        DatabaseContent content = readDatabaseFiles(systemFileSystem(), folder.path.string());
        if (!content.tracks || content.tracks->count() != state.range(0)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(content);
    }
}

void BM_TrackLookup(benchmark::State& state) {
    Database db;
    fillShelf(db, static_cast<int>(state.range(0)));
    const int discs = db.discs->count();
    std::mt19937 random(7);
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i) keys.push_back(shelfDiscKey(static_cast<int>(random() % (2 * discs))));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.track(keys[i++ & 4095], 5));
    }
}

void BM_FindOverEveryTrack(benchmark::State& state) {
    Database db;
    fillShelf(db, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(findTrack(*db.tracks, "key of sevn"));
}

// Housekeeping after half the discs were deleted: the song folder holds 2,000
// files, and every track of a deleted disc is purged.
void BM_HousekeepingPurge(benchmark::State& state) {
    Folder folder;
    for (int i = 0; i < 2000; ++i) std::ofstream(folder.path / "SONGS" / (std::to_string(10000000 + i) + ".KCD"));
    test::ScriptedPrompts prompts;  // says No to every deletion
    for (auto _ : state) {
        state.PauseTiming();
        Database db;
        fillShelf(db, static_cast<int>(state.range(0)));
        for (int i = db.discs->count() - 1; i >= 0; i -= 2) db.discs->removeAt(i);
        prompts.asked.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(housekeeping(db, {(folder.path / "KARVO.INI").string(), (folder.path / "SONGS").string()}, prompts));
    }
}

#define SHELF_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SaveBothLists) SHELF_SIZES;
BENCHMARK(BM_LoadBothLists) SHELF_SIZES;
BENCHMARK(BM_TrackLookup)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FindOverEveryTrack) SHELF_SIZES;
BENCHMARK(BM_HousekeepingPurge) SHELF_SIZES;

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
