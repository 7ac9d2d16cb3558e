#pragma once
#include "cd/cd_driver.h"
#include "lyrics/song_files.h"

namespace karvo {

// Calibration through the CD library.
class CdCalibrationDrive final : public CalibrationDrive {
public:
    explicit CdCalibrationDrive(CdDriver& cd) : cd_(cd) {}
    void playTrack(int16_t track) override { cd_.CdPlayTrack(track); }
    uint8_t trackSeconds() override { return cd_.CdTrackSeconds(); }
    DiscPosition position() override { return cd_.CdGetPosition(); }
    int32_t milliseconds() override { return cd_.CdGetMilliseconds(); }

private:
    CdDriver& cd_;
};

}  // namespace karvo
