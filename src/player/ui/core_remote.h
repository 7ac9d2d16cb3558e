#pragma once
#include <functional>
#include <string>

#include "player/player_services.h"
#include "player/ui/player_remote.h"

namespace karvo {

class CdDriver;
class PlayerCore;
class ScreenSaverInhibit;

// The player core and its drive as other programs reach them. GUI thread only.
class CoreRemote final : public PlayerRemote {
public:
    // Both must outlive this object.
    CoreRemote(PlayerCore& core, CdDriver& cd);

    // The text of the current track's song, empty without one; filled by
    // whoever holds the song (the sing-along display).
    std::function<std::string()> lyricsText;

    int trackCount() override;
    std::string prgList() override;
    std::string trackName(int track) override;
    int trackLengthSeconds(int track) override;
    void setPrgList(std::string_view text) override;
    void useProgram() override;
    void resetMode() override;
    bool discLoaded() override;
    int discIndex() override;
    std::optional<DiscSummary> discRecord(int index) override;
    void repaint() override;
    void reloadLyricsFont() override;
    void openDatabase() override;
    void openLyrics() override;
    void openTiming() override;
    void openSyllables() override;

    NowPlaying nowPlaying() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void setRepeat(bool on) override;
    void setShuffle(bool on) override;
    void setVolume(double level) override;
    void seekTo(int64_t positionMs) override;

    bool openDrawer(std::string* error) override;
    bool closeDrawer(std::string* error) override;
    bool loadImage(const std::string& path, std::string* error) override;
    void addObserver(PlayerObserver& observer) override;
    void removeObserver(PlayerObserver& observer) override;

private:
    PlayerCore& core_;
    CdDriver& cd_;
};

// The desktop's screen saver held off through the session bus; nothing
// without a bus or a screen-saver service.
class BusScreenSaver final : public ScreenSaver {
public:
    explicit BusScreenSaver(ScreenSaverInhibit* inhibit) : inhibit_(inhibit) {}
    void inhibit() override;
    void release() override;

private:
    ScreenSaverInhibit* inhibit_;  // null without a bus
};

}  // namespace karvo
