#pragma once
#include <filesystem>
#include <memory>

namespace karvo {

class CdDriver;
class Clock;
class Prompts;
class Random;
class SongFiles;
class SongHost;

// The program's SongFiles: calibration through the CD library. References
// must outlive it. GUI thread.
class SongStore {
public:
    SongStore(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock,
              Random& random);
    ~SongStore();
    SongStore(const SongStore&) = delete;
    SongStore& operator=(const SongStore&) = delete;

    SongFiles& files();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace karvo
