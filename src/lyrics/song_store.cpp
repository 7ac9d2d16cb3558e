/*
 * Builds the song files together with the calibration drive they work through, hidden behind a
 * pointer.
 */
#include "lyrics/song_store.h"

#include "lyrics/cd_calibration.h"
#include "lyrics/song_files.h"

namespace karvo {

struct SongStore::Impl {
    Impl(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock, Random& random)
        : drive(cd), files(std::move(songsDir), host, prompts, drive, clock, random) {}
    // Must stay declared above files: members are built in this order, and files is constructed
    // with drive.
    CdCalibrationDrive drive;
    SongFiles files;
};

SongStore::SongStore(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CdDriver& cd, Clock& clock,
                     Random& random)
    : impl_(std::make_unique<Impl>(std::move(songsDir), host, prompts, cd, clock, random)) {}

// Defined here because unique_ptr can only delete Impl where it is complete.
SongStore::~SongStore() = default;

SongFiles& SongStore::files() { return impl_->files; }

}  // namespace karvo
