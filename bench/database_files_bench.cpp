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
        // The keys all have 16 digits and rise with i, so the records are inserted in ascending
        // order, as text and as numbers alike.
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
        // Twelve tracks in a row share a disc: i = 25 gives number 2 on disc 2. The 16380 tracks
        // thus cover the first 1365 discs, and the other discs have none.
        t->number = static_cast<int16_t>(1 + i % 12);
        t->discKey = discKey(i / 12);
        t->name = "Track name " + std::to_string(i);
        // Every third track has a file: numbers 1, 4, 7 and 10 of each disc.
        t->file = i % 3 ? "No File" : "12345678.KCD";
        db.trackCollection().insert(t);
    }
    return db;
}

// All folders of one process have the same path and the destructor removes it, so two must not
// exist at once. Each benchmark declares its own first, so that it is destroyed after the
// DatabaseFiles using it.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("karvo_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// The same files without forcing them to the medium: what the save costs
// apart from the disk's sync time.
class NoSyncFileSystem : public FileSystem {
public:
    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
        auto file = FileSystem::open(path, mode, osError);
        // A failed open stays a null pointer, with osError as the base class left it; wrapping it
        // would hide the failure from the caller.
        return file ? std::make_unique<NoSyncFile>(std::move(file)) : nullptr;
    }
    int syncDirectory(const std::string&) override { return 0; }

private:
    // Owns the real file and forwards each call to it except sync, which reports success without
    // doing anything.
    struct NoSyncFile : RawFile {
        explicit NoSyncFile(std::unique_ptr<RawFile> f) : inner(std::move(f)) {}
        IoResult read(void* dst, size_t count) override { return inner->read(dst, count); }
        IoResult write(const void* src, size_t count) override { return inner->write(src, count); }
        int seekRelative(int64_t offset) override { return inner->seekRelative(offset); }
        int sync() override { return 0; }
        int close() override { return inner->close(); }
        std::unique_ptr<RawFile> inner;
    };
};

// Reads the benchmark's first argument, so it may be called only from benchmarks registered with
// Arg. The static outlives each DatabaseFiles that is given it.
FileSystem& fileSystemFor(const benchmark::State& state) {
    static NoSyncFileSystem noSync;
    return state.range(0) ? systemFileSystem() : noSync;
}

void BM_SaveDiscCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string(), fileSystemFor(state));
    Database db = fullDatabase();
    Database discsOnly;
    // Just the discs are moved over, so the timed save has no tracks to write.
    discsOnly.discs = std::move(db.discs);
    for (auto _ : state) {
        if (!files.save(discsOnly).ok()) state.SkipWithError("save failed");
    }
    // Read while folder still exists; the size is that of the file left by the last round.
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path / "KARVO.CDI"));
}

void BM_SaveTrackCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string(), fileSystemFor(state));
    Database db = fullDatabase();
    Database tracksOnly;
    // The counterpart of the disc benchmark: here the tracks are moved over and the discs stay
    // behind.
    tracksOnly.tracks = std::move(db.tracks);
    for (auto _ : state) {
        if (!files.save(tracksOnly).ok()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path / "KARVO.TRI"));
}

void BM_LoadDiscCollection(benchmark::State& state) {
    Folder folder;
    DatabaseFiles files(folder.path.string());
    // Saved once, outside the timing. The loop then reads a file just written, which the system
    // usually serves from its cache and not from the disk.
    files.save(fullDatabase());
    const std::string path = files.pathOf(kDiscFileName);
    for (auto _ : state) {
        DiscFileContent content = readDiscFile(systemFileSystem(), path);
        // Comparing with the full count makes a file read only in part fail the benchmark instead
        // of passing as a fast load.
        if (!content.discs || content.discs->count() != kMaxCollectionSize) state.SkipWithError("load failed");
        // content is destroyed at the end of each round, so freeing its records is part of the
        // measured time.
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
        // The fixed seed gives both look-up benchmarks, and every run, the same probes.
        std::mt19937 random(42);
        for (int i = 0; i < 100000; ++i) {
            int n = static_cast<int>(random() % (2 * kMaxCollectionSize));
            // n runs from 0 to 32759. Below 16380 the key is stored: an even n names its own disc,
            // an odd n disc n / 12, which has tracks, so 25 becomes disc 2. From 16380 on the
            // added 9 makes a key of 17 digits that matches no stored one.
            keys.push_back(n < kMaxCollectionSize ? discKey(n / (n % 2 ? 12 : 1)) : discKey(n) + "9");
            // Numbers run from 1 to 14 but stored tracks stop at 12, so some track look-ups miss
            // on the number although the disc is known.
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
        // A negative index means not found. The count is handed to DoNotOptimize so that the
        // compiler cannot drop the look-ups.
        for (const std::string& key : probes.keys) found += db.discs->indexOfKey(key) >= 0;
        benchmark::DoNotOptimize(found);
    }
}

void BM_TrackLookups100k(benchmark::State& state) {
    Database db = fullDatabase();
    Probes probes;
    for (auto _ : state) {
        int found = 0;
        // Key and number at the same index form one probe; the constructor fills both vectors to
        // equal length.
        for (size_t i = 0; i < probes.keys.size(); ++i)
            found += db.tracks->indexOfKey(probes.keys[i], probes.numbers[i]) >= 0;
        benchmark::DoNotOptimize(found);
    }
}

// Argument 1: synced to the medium as the program saves; 0: without the syncs.
BENCHMARK(BM_SaveDiscCollection)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTrackCollection)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDiscCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrackCollection)->Unit(benchmark::kMillisecond);
// One iteration is the whole batch of 100,000 look-ups, so 1 ms shown here means 10 ns for each.
BENCHMARK(BM_DiscLookups100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackLookups100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvo

BENCHMARK_MAIN();
