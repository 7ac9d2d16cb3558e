#pragma once
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "lyrics/idle_action.h"

namespace karvo {

class Canvas;
class ChangedCells;
class DrawList;
class CdDriver;
class Clock;
class Database;
class FramePacer;
class LyricBand;
class PlayerCore;
class Prompts;
class Random;
class SongHost;
class SongLyrics;
class SongStore;
class SyncLog;
class LyricsSource;

// What the sing-along side needs of the main window. Empty hooks do nothing
// (no tab strip, a slider never dragged, never minimised).
struct SingAlongWindow {
    std::function<bool()> tabStripStep;  // one step of the tab strip's slide; true while it moves
    std::function<bool()> trackSliderDragging;
    // TrackSlider::showPosition on the window with a drag x of 0.
    std::function<void(std::optional<int> track, const CurrentDisc& disc, DiscPosition position)> showTrackPosition;
    std::function<bool()> minimised;
    std::function<QSize()> clientSize;  // the client area in pixels; the whole window while minimised
    std::function<qreal()> devicePixelRatio;  // of the window; 1 when empty
    // The band has a new picture: copy it at (0, 79) of the client area, or
    // at (0, 0) of the whole window when minimised (paintBand draws it).
    // `changed` is where it differs from the last copy, in band pixels;
    // `cells` the same closer, in device pixels of the band's image;
    // `drawing`, when not null, what the window system draws instead (see
    // LyricBand::drawing()).
    std::function<void(LyricCopy copy, const QRegion& changed, const ChangedCells& cells, const DrawList* drawing)>
        bandChanged;
    // Pixels for the band's bitmap of a size in device pixels, in memory the
    // window system shares; a null image: the band makes its own.
    std::function<QImage(QSize)> bandPixels;
    // The band is about to draw: the window system may be reading its last picture still.
    std::function<void()> bandWillDraw;
    // The window system keeps the band's text images and draws on its own copy of the band.
    std::function<bool()> bandDrawsOnServer;
};

// The sing-along side of the main window, put together: the lyrics source
// for the player (the song of the current track over the song files), the
// idle work in its order, its frame pacer and the lyric band. The window
// forwards rebuildLyricsSurface() to rebuild(), paints the band with
// paintBand(), and wakes the pacer after every tick and command. All
// references must outlive it. GUI thread.
class SingAlongDisplay final : public IdleView {
public:
    SingAlongDisplay(PlayerCore& core, Database& db, CdDriver& cd, Clock& clock, Prompts& prompts, Random& random,
                     SongHost& songHost, const std::filesystem::path& songsDir, SingAlongWindow window);
    ~SingAlongDisplay() override;

    // For PlayerCore::setLyricsSource; also what the editors reach the song through.
    SongLyrics& lyrics();
    IdleAction& idleAction();
    FramePacer& pacer();
    LyricBand& band();

    // The lyric font, band and geometry again, for the current track and window size.
    void rebuild();
    // Copies the band's picture into `area` (its top left), clipped to it;
    // returns the part of `area` it covers.
    QRect paintBand(Canvas& canvas, const QRect& area);
    // The band's picture that paintBand() copies; null while it copies nothing.
    const QImage* shownBand() const;
    // Logs each syllable's arrival at the now line; null stops logging.
    void setSyncLog(SyncLog* log) { syncLog_ = log; }

    // A second view of the same lyrics (the stage): told after every rebuild
    // (a new song, size or font) and after every complete round of the band,
    // with the play clock the band was drawn at and the system time.
    struct Follower {
        std::function<void()> rebuilt;
        std::function<void(int32_t clockMs, int64_t systemMs)> round;
    };
    void setFollower(Follower follower) { follower_ = std::move(follower); }
    // The play clock of the band's last round, the lyrics delay behind the drive's.
    int32_t lyricsClockMs() const;

    // IdleView
    bool tabStripStep() override;
    bool trackSliderDragging() override;
    void showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) override;
    bool minimised() override;
    TextMeasure& lyricMeasure() override;
    void paintLyrics(const LyricFrame& frame) override;

private:
    PlayerCore& core_;
    Clock& clock_;
    SingAlongWindow window_;
    std::unique_ptr<SongStore> store_;
    std::unique_ptr<SkipDetector> skip_;
    std::unique_ptr<SongLyrics> lyrics_;
    std::unique_ptr<IdleAction> idle_;
    std::unique_ptr<LyricBand> band_;
    std::unique_ptr<FramePacer> pacer_;
    SyncLog* syncLog_ = nullptr;
    Follower follower_;
};

}  // namespace karvo
