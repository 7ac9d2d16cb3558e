/*
 * Ties the song files, idle work, frame pacer and lyric band to a main window that it knows only
 * through optional hooks. The idle work asks this object about the window and hands frames to
 * paintLyrics(), which draws them into the band's bitmap and reports what changed; paintBand()
 * copies that bitmap to a canvas. rebuild() has to run after a change of song, font or window
 * size, before further frames are drawn. A follower hears of the same rebuilds and rounds.
 */
#include "lyrics/ui/sing_along_display.h"

#include <algorithm>

#include "database/current_disc.h"
#include "lyrics/lyrics_delay.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/song_store.h"
#include "lyrics/sync_log.h"
#include "lyrics/ui/frame_pacer.h"
#include "lyrics/ui/lyric_band.h"
#include "platform/clock.h"
#include "platform/ui/canvas.h"
#include "player/player_core.h"

namespace karvo {

// The members are built in the order they are declared, each from the ones before it, and
// destroyed in reverse. The idle work receives *this while band_ is still null, so it must not
// call back during construction.
SingAlongDisplay::SingAlongDisplay(PlayerCore& core, Database& db, CdDriver& cd, Clock& clock, Prompts& prompts,
                                   Random& random, SongHost& songHost, const std::filesystem::path& songsDir,
                                   SingAlongWindow window)
    : core_(core),
      clock_(clock),
      window_(std::move(window)),
      store_(std::make_unique<SongStore>(songsDir, songHost, prompts, cd, clock, random)),
      skip_(std::make_unique<SkipDetector>()),
      lyrics_(std::make_unique<SongLyrics>(store_->files(), *skip_, core)),
      idle_(std::make_unique<IdleAction>(core, *lyrics_, *skip_, core, cd, clock, prompts, *this)),
      band_(std::make_unique<LyricBand>()),
      pacer_(std::make_unique<FramePacer>(*idle_, clock, FramePacer::screenRefreshRate())) {
    if (window_.bandPixels) band_->setPixelSource(window_.bandPixels);
    if (window_.bandWillDraw) band_->setBeforeWrite(window_.bandWillDraw);
    // The log is looked up at each call, so setSyncLog() can switch logging on or off at any time
    // later.
    idle_->setPartObserver([this](int part, int32_t clockMs) {
        if (syncLog_) syncLog_->partDrawn(lyrics_->song(), lyrics_->singAlong(), part, clockMs);
    });
}

SingAlongDisplay::~SingAlongDisplay() = default;

SongLyrics& SingAlongDisplay::lyrics() { return *lyrics_; }
IdleAction& SingAlongDisplay::idleAction() { return *idle_; }
FramePacer& SingAlongDisplay::pacer() { return *pacer_; }
LyricBand& SingAlongDisplay::band() { return *band_; }

void SingAlongDisplay::rebuild() {
    // Stays empty without a current track, or when its number is outside 1 to kMaxTracks.
    std::optional<int> parts;
    if (core_.order().hasCurrent()) {
        const int track = core_.order().currentTrack();
        if (track >= 1 && track <= kMaxTracks) parts = core_.disc().track(track).partCount;
    }
    // Without a clientSize hook this is Qt's invalid size, -1 by -1.
    const QSize size = window_.clientSize ? window_.clientSize() : QSize();
    const qreal ratio = window_.devicePixelRatio ? window_.devicePixelRatio() : 1.0;
    band_->setDrawsOnServer(window_.bandDrawsOnServer && window_.bandDrawsOnServer());
    band_->rebuild(lyrics_->singAlong(), size.width(), size.height(), parts, core_.settings(), minimised(), ratio);
    if (syncLog_) syncLog_->restart();
    // Told last, so that the follower finds the band and the log already renewed.
    if (follower_.rebuilt) follower_.rebuilt();
}

int32_t SingAlongDisplay::lyricsClockMs() const { return lyricClock(idle_->clockMs(), idle_->lyricsDelay()); }

QRect SingAlongDisplay::paintBand(Canvas& canvas, const QRect& area) {
    const QImage* image = shownBand();
    if (!image) return QRect();
    // The smaller size wins: a band of 640 x 80 in an area of 500 x 100 is copied as 500 x 80. The
    // returned rectangle never has a negative size, even if the area has.
    const int w = std::min(band_->bandWidth(), area.width());
    const int h = std::min(band_->bandHeight(), area.height());
    canvas.copyFrom(*image, area.left(), area.top(), w, h);
    return QRect(area.left(), area.top(), std::max(w, 0), std::max(h, 0));
}

// The bitmap keeps the last song's picture after a stop or on a track without lyrics.
const QImage* SingAlongDisplay::shownBand() const { return core_.songTimed() ? &band_->image() : nullptr; }

bool SingAlongDisplay::tabStripStep() { return window_.tabStripStep && window_.tabStripStep(); }
bool SingAlongDisplay::trackSliderDragging() { return window_.trackSliderDragging && window_.trackSliderDragging(); }
void SingAlongDisplay::showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position) {
    if (window_.showTrackPosition) window_.showTrackPosition(track, disc, position);
}
bool SingAlongDisplay::minimised() { return window_.minimised && window_.minimised(); }
TextMeasure& SingAlongDisplay::lyricMeasure() { return *band_; }

void SingAlongDisplay::paintLyrics(const LyricFrame& frame) {
    const LyricCopy copy = band_->paint(frame, core_.settings());
    // When the band has nothing to copy, neither the window nor the follower hears of the round.
    if (copy == LyricCopy::None) return;
    if (window_.bandChanged) window_.bandChanged(copy, band_->changed(), band_->changedCells(), band_->drawing());
    // The follower gets the delayed clock, not the drive's, so both views show the same moment of
    // the song.
    if (follower_.round) follower_.round(lyricsClockMs(), clock_.nowMs());
}

}  // namespace karvo
