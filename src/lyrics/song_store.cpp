#include "lyrics/song_store.h"

#include "lyrics/cd_calibration.h"
#include "lyrics/song_files.h"
#include "platform/random.h"

namespace karvo {

struct SongStore::Impl {
    Impl(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock, uint64_t seed)
        : drive(cd), random(seed), files(std::move(songsDir), host, prompts, drive, clock, random) {}
    CdCalibrationDrive drive;
    SeededRandom random;
    SongFiles files;
};

SongStore::SongStore(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock,
                     uint64_t seed)
    : impl_(std::make_unique<Impl>(std::move(songsDir), host, prompts, cd, clock, seed)) {}

SongStore::~SongStore() = default;

SongFiles& SongStore::files() { return impl_->files; }

}  // namespace karvo
