#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "cd/disc_position.h"
#include "lyrics/sing_along.h"
#include "skip/skip_detector.h"

namespace karvo {

class CdDriver;
class Clock;
class Database;
class PlayerLink;
class Prompts;
class SongLyrics;
struct CurrentDisc;

// What the idle work needs from the main window. GUI thread.
class IdleView {
public:
    virtual ~IdleView() = default;
    // One step of the panel tab strip's slide; true while it is still moving.
    virtual bool tabStripStep() = 0;
    virtual bool trackSliderDragging() = 0;
    // TrackSlider::showPosition on the window, with a drag x of 0.
    virtual void showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) = 0;
    virtual bool minimised() = 0;
    // Widths in the lyric font the band was last rebuilt with.
    virtual TextMeasure& lyricMeasure() = 0;
    // Paints one idle call's part of the band and copies it as the frame says.
    virtual void paintLyrics(const LyricFrame& frame) = 0;
};

// How soon the idle work wants its next pass.
enum class IdleNeed {
    Sleep,  // nothing plays and nothing moves: no pass until something wakes it
    Poll,   // a track plays without a scrolling band: passes only for the skip detector
    Frame,  // the band scrolls or the tab strip slides: one complete round per display frame
};

// The idle work of the main window, one pass at a time, in this order: the
// tab strip's slide, then, while a track plays, sampling the play clock and
// position, the skip detector, the track slider and one part of the band.
// All references must outlive it. GUI thread.
class IdleAction {
public:
    IdleAction(PlayerLink& core, SongLyrics& lyrics, SkipDetector& skip, SkipHost& skipHost, CdDriver& cd, Clock& clock,
               Prompts& prompts, IdleView& view);

    // One pass.
    IdleNeed pass();
    // Passes until the band has drawn every part once (one pass when it
    // does not scroll): what one display frame runs.
    IdleNeed frame();

    // Called after each part drawn, with the play clock it was drawn at.
    void setPartObserver(std::function<void(int part, int32_t clockMs)> observer) { observer_ = std::move(observer); }

    // The band draws this many ms behind the play clock (lyrics_delay.h).
    void setLyricsDelay(int delayMs) { delayMs_ = delayMs; }
    int lyricsDelay() const { return delayMs_; }

    // The last samples: ms since disc sector 0, and the position within the track.
    int32_t clockMs() const { return clockMs_; }
    DiscPosition position() const { return position_; }

private:
    bool playing() const;

    PlayerLink& core_;
    SongLyrics& lyrics_;
    SkipDetector& skip_;
    SkipHost& skipHost_;
    CdDriver& cd_;
    Clock& clock_;
    Prompts& prompts_;
    IdleView& view_;
    std::function<void(int, int32_t)> observer_;
    LyricFrame frame_;
    int32_t clockMs_ = 0;
    DiscPosition position_;
    int delayMs_ = 0;
};

// When the passes run, on a monotonic clock in microseconds. A scrolling band
// gets one frame per display refresh, never fewer than 60 a second, in a
// steady phase; missed frames are dropped rather than caught up.
class FrameSchedule {
public:
    // Below this the scrolling looks jerky, whatever the display does.
    static constexpr double kMinFrameRate = 60.0;
    // Two skip samples must lie well within the 200 ms allowance: 20 a second.
    static constexpr int64_t kPollPeriodUs = 50000;

    explicit FrameSchedule(double refreshHz = kMinFrameRate);

    // After a pass that asked for `need` at `nowUs`: when the next one is
    // due, or nullopt to sleep.
    std::optional<int64_t> next(IdleNeed need, int64_t nowUs);
    int64_t framePeriodUs() const { return framePeriodUs_; }

private:
    int64_t framePeriodUs_;
    std::optional<int64_t> lastFrameUs_;  // deadline of the last frame, for a steady phase
};

}  // namespace karvo
