// Load, save and look-up times of a full database: 16380 discs and 16380
// tracks, as files on disk. Goal: each load and each save under 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "database/database.h"
#include "database/database_files.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Realistic sizes: 16-digit keys, names of a few words, lists of a full disc.
std::string discKey(int i) { return std::to_string(1000000000000000LL + static_cast<long long>(i) * 7919); }

Database fullDatabase() {
    Database db;
    for (int i = 0; i < kMaxCollectionSize; ++i) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = discKey(i);
        d->lastPosition = "16909060";
        d->artist = "Artist number " + std::to_string(i);
        d->title = "A title of some length, disc " + std::to_string(i);
        d->playList = "010203040506070809101112";
        d->prgList = "0102SI0304SI";
        db.discCollection().insert(d);
    }
    // One track each for as many discs as fit: the track collection is full too.
    for (int i = 0; i < kMaxCollectionSize; ++i) {
        auto t = std::make_unique<TrackRecord>();
        t->number = static_cast<int16_t>(1 + i % 12);
        t->discKey = discKey(i / 12);
        t->name = "Track name " + std::to_string(i);
        t->file = i % 3 ? "No File" : "12345678.KCD";
        db.trackCollection().insert(t);
    }
    return db;
}

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("karvo_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

void BM_SaveDiscCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string());
    Database db = fullDatabase();
    Database discsOnly;
    discsOnly.discs = std::move(db.discs);
    for (auto _ : state) {
        if (!files.save(discsOnly).ok()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path / "KARVO.CDI"));
}

void BM_SaveTrackCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string());
    Database db = fullDatabase();
    Database tracksOnly;
    tracksOnly.tracks = std::move(db.tracks);
    for (auto _ : state) {
        if (!files.save(tracksOnly).ok()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path / "KARVO.TRI"));
}

void BM_LoadDiscCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string());
    files.save(fullDatabase());
    const std::string path = files.pathOf(kDiscFileName);
    for (auto _ : state) {
        DiscFileContent content = readDiscFile(systemFileSystem(), path);
        if (!content.discs || content.discs->count() != kMaxCollectionSize) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(content);
    }
}

void BM_LoadTrackCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string());
    files.save(fullDatabase());
    const std::string path = files.pathOf(kTrackFileName);
    for (auto _ : state) {
        TrackFileContent content = readTrackFile(systemFileSystem(), path);
        if (!content.tracks || content.tracks->count() != kMaxCollectionSize) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(content);
    }
}

// 10^5 look-ups by key in a full collection, half of them for keys that
// are not stored.
struct Probes {
    Probes() {
        std::mt19937 random(42);
        for (int i = 0; i < 100000; ++i) {
            int n = static_cast<int>(random() % (2 * kMaxCollectionSize));
            keys.push_back(n < kMaxCollectionSize ? discKey(n / (n % 2 ? 12 : 1)) : discKey(n) + "9");
            numbers.push_back(static_cast<int16_t>(1 + random() % 14));
        }
    }
    std::vector<std::string> keys;
    std::vector<int16_t> numbers;
};

void BM_DiscLookups100k(benchmark::State& state) {
    Database db = fullDatabase();
    Probes probes;
    for (auto _ : state) {
        int found = 0;
        for (const std::string& key : probes.keys) found += db.discs->indexOfKey(key) >= 0;
        benchmark::DoNotOptimize(found);
    }
}

void BM_TrackLookups100k(benchmark::State& state) {
    Database db = fullDatabase();
    Probes probes;
    for (auto _ : state) {
        int found = 0;
        for (size_t i = 0; i < probes.keys.size(); ++i)
            found += db.tracks->indexOfKey(probes.keys[i], probes.numbers[i]) >= 0;
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SaveDiscCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTrackCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDiscCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrackCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscLookups100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackLookups100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
