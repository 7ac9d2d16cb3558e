#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

namespace karvo {

class CdDriver;
class Clock;
class Prompts;
class SongFiles;
class SongHost;

// The program's SongFiles: calibration through the CD library and new file
// names from a generator seeded once. References must outlive it. GUI thread.
class SongStore {
public:
    SongStore(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock,
              uint64_t seed);
    ~SongStore();
    SongStore(const SongStore&) = delete;
    SongStore& operator=(const SongStore&) = delete;

    SongFiles& files();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace karvo
