/*
 * Carries out the main window's idle work and decides when it runs again. A pass takes one reading
 * of the disc, and the skip detector, the slider and the lyric band work from it in turn; frame
 * repeats passes until the band's round is complete. The IdleNeed that comes back goes to
 * FrameSchedule, which turns it into a deadline or into sleep.
 */
#include "lyrics/idle_action.h"

#include <cmath>

#include "cd/cd_driver.h"
#include "database/current_disc.h"
#include "database/database.h"
#include "lyrics/lyrics_delay.h"
#include "lyrics/song_lyrics.h"
#include "platform/clock.h"
#include "lyrics/player_link.h"

namespace karvo {

IdleAction::IdleAction(PlayerLink& core, SongLyrics& lyrics, SkipDetector& skip, SkipHost& skipHost, CdDriver& cd,
                       Clock& clock, Prompts& prompts, IdleView& view)
    : core_(core),
      lyrics_(lyrics),
      skip_(skip),
      skipHost_(skipHost),
      cd_(cd),
      clock_(clock),
      prompts_(prompts),
      view_(view) {}

bool IdleAction::playing() const {
    return core_.trackPlaying();
}

IdleNeed IdleAction::pass() {
    const bool tabMoving = view_.tabStripStep();
    if (!playing()) {
        // The last frame showed the thumb where play stood before PAUSE.
        if (const auto at = core_.pausedAt(); at && !view_.trackSliderDragging() && !core_.secondaryWindowOpen())
            view_.showTrackPosition(core_.linkedTrack(), core_.disc(), *at);
        return tabMoving ? IdleNeed::Frame : IdleNeed::Sleep;
    }

    clockMs_ = cd_.cdGetMilliseconds();
    position_ = cd_.cdGetPosition();
    const SkipSettings& skipSettings = core_.skipSettings();
    if (!skipSettings.skipDetectionOff && !core_.secondaryWindowOpen()) {
        skip_.sample(clockMs_, clock_, skipSettings, prompts_, skipHost_);
        // A verdict may have moved on to another track or stopped play.
        if (!playing()) return tabMoving ? IdleNeed::Frame : IdleNeed::Sleep;
    }

    const int track = core_.linkedTrack();
    // A play request or a drag keeps the slider from being moved here, but an open secondary
    // window overrides both.
    if ((!core_.playRequested() && !view_.trackSliderDragging()) || core_.secondaryWindowOpen())
        view_.showTrackPosition(track, core_.disc(), position_);

    SingAlong& singAlong = lyrics_.singAlong();
    // The range test on track also guards the disc().track(track) call below.
    if (!singAlong.songTimed() || core_.secondaryWindowOpen() || track < 1 || track > kMaxTracks)
        return tabMoving ? IdleNeed::Frame : IdleNeed::Poll;
    // Read before idleRound, so the observer gets the part as it stood when the round began.
    const int part = singAlong.drawingPart();
    singAlong.idleRound(lyrics_.song(), core_.disc().track(track).partCount, lyricClock(clockMs_, delayMs_), clock_.nowMs(),
                        view_.minimised(), view_.lyricMeasure(), frame_);
    if (frame_.part != 0) {
        view_.paintLyrics(frame_);
        if (observer_) observer_(part, clockMs_);
    }
    return IdleNeed::Frame;
}

// One pass runs in any case and the loop adds at most kSongParts - 1 more, so a frame ends even if
// drawingPart never comes back to 1.
IdleNeed IdleAction::frame() {
    IdleNeed need = pass();
    // The rest of the round: the band reaches the window once its last part
    // is drawn. Minimised, part 1 is the whole round.
    for (int i = 1;
         i < kSongParts && need == IdleNeed::Frame && lyrics_.singAlong().drawingPart() != 1 && !view_.minimised(); ++i)
        need = pass();
    return need;
}

// A refresh rate of 0 or below is raised to 60 as well, which gives a period of 16667 microseconds
// and rules out a division by zero.
FrameSchedule::FrameSchedule(double refreshHz)
    : framePeriodUs_(static_cast<int64_t>(std::llround(1e6 / std::max(refreshHz, kMinFrameRate)))) {}

std::optional<int64_t> FrameSchedule::next(IdleNeed need, int64_t nowUs) {
    switch (need) {
        case IdleNeed::Sleep:
            // Forgetting the old deadline makes the first frame after a break count from the
            // current time.
            lastFrameUs_.reset();
            return std::nullopt;
        case IdleNeed::Poll:
            lastFrameUs_.reset();
            return nowUs + kPollPeriodUs;
        case IdleNeed::Frame:
            break;
    }
    int64_t due = lastFrameUs_ ? *lastFrameUs_ + framePeriodUs_ : nowUs + framePeriodUs_;
    // Skips whole periods to stay in phase: with a period of 16667, a last deadline of 100000 and
    // now at 140000, due goes from 116667 to 150001.
    if (due <= nowUs) due += ((nowUs - due) / framePeriodUs_ + 1) * framePeriodUs_;
    lastFrameUs_ = due;
    return due;
}

}  // namespace karvo
