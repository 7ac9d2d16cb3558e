#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cd/drive.h"
#include "platform/clock.h"

namespace karvo {

// A disc image (a cue sheet and its BIN, WAVE, AIFF or FLAC files; cdrdao
// TOC; NRG) in a virtual tray. The tray starts
// closed and empty. Closing the tray reads the image afresh, so an image
// changed on disk behaves like a disc taken out and put back. Any thread may
// call any member; one mutex guards the state and the libcdio handle.
class ImageDrive final : public Drive {
public:
    // A disc changed in a closed tray reads NotReady this long, like a drive
    // spinning up, so that a poller every 333 ms sees the change at least once.
    static constexpr int64_t kMediaChangeUs = 1'000'000;

    explicit ImageDrive(Clock& clock = systemClock());
    ~ImageDrive() override;

    TrayState trayState() override;
    std::vector<TrackInfo> tracks() override;
    // Sectors outside the audio tracks read as silence and make the result
    // Unreadable; the audio sectors of the same request are still delivered.
    // NoDisc unless Loaded.
    ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) override;
    // The image path, or "virtual tray" while the tray holds none.
    std::string name() const override;
    std::string notReadyReason() const override;
    // False, with the reason, while the closed tray holds an image that
    // cannot be used; an open or empty tray is usable.
    bool open(std::string* error) override;

    DriveAbilities abilities() const override { return {.virtualTray = true, .trayOpens = true, .ejects = false}; }
    bool openTray() override;
    // Reads the image in the tray, if any; always true.
    bool closeTray() override;
    // Puts `imagePath` in the tray, closes it and reads it. False, with the
    // reason, when the image cannot be used: a readable disc in the closed
    // tray then stays as it was; otherwise the tray holds the image NotReady.
    bool load(const std::string& imagePath, std::string* error) override;
    // Takes the image out; the tray keeps its open or closed state.
    void removeImage();

    // The CD-Text of a cue sheet; none for other images.
    std::optional<CdText> cdText() override;

    std::vector<Scratch> scratches() const override;
    // Defects of the image in the tray; cleared when another image is loaded.
    void setScratches(std::vector<Scratch> scratches);

private:
    struct Disc;
    void readImageLocked();
    void closeImageLocked();

    Clock& clock_;
    mutable std::mutex mutex_;
    bool trayOpen_ = false;
    std::string imagePath_;       // empty: no image in the tray
    std::unique_ptr<Disc> disc_;  // the opened image; null unless Loaded
    std::string problem_;         // why the image in the closed tray is not usable
    int64_t changedUntilUs_ = 0;  // NotReady until then after a change in a closed tray
    std::vector<Scratch> scratches_;
};

}  // namespace karvo
