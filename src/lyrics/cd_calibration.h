/*
 * Forwards each calibration request straight to the CdDriver it was built with and keeps no state
 * of its own, so the driver must outlive this object.
 */
#pragma once
#include "cd/cd_driver.h"
#include "lyrics/song_files.h"

namespace karvo {

// Calibration through the CD library.
class CdCalibrationDrive final : public CalibrationDrive {
public:
    explicit CdCalibrationDrive(CdDriver& cd) : cd_(cd) {}
    void playTrack(int16_t track) override { cd_.cdPlayTrack(track); }
    uint8_t trackSeconds() override { return cd_.cdTrackSeconds(); }
    DiscPosition position() override { return cd_.cdGetPosition(); }
    int32_t milliseconds() override { return cd_.cdGetMilliseconds(); }

private:
    CdDriver& cd_;
};

}  // namespace karvo
