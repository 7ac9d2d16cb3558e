/*
 * Lays out scrolling lyrics, with one line for each part and each syllable placed by its distance
 * in time from the play clock. computeLyricGeometry sizes the font and lines, and reset prepares
 * the lines for a song. After that each idleRound fills a frame with the texts of one part and
 * moves on to the next, so a full picture takes as many rounds as there are parts. Each line keeps
 * its own speed, which adaptSpeed raises when syllables collide and lowers again after a quiet
 * time.
 */
#include "lyrics/sing_along.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/current_disc.h"
#include "lyrics/song_files.h"
#include "platform/text.h"

namespace karvo {
namespace {

constexpr int kLeftMarginChars = 20;        // syllables this many character widths left of the window are gone for good
constexpr int kRightMarginChars = 10;       // a round stops after the first syllable this far right of the window
constexpr int32_t kDrawLimit = 32767;       // texts beyond it are not drawn
constexpr int64_t kSlowDownAfterMs = 2000;  // quiet time after the last collision before a line slows down
constexpr double kSpeedUp = 1.01;
constexpr double kSlowDown = 0.99;

int roundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

LyricGeometry computeLyricGeometry(int clientWidth, int clientHeight, std::optional<int> partCount, int divisor,
                                   double lyricMark, bool minimised, const LyricGeometry& previous) {
    // The settings allow 1..4; anything else would divide by nothing.
    divisor = std::clamp(divisor, 1, 4);
    // Starts from the previous geometry so that the font size stays when there is no part count.
    LyricGeometry g = previous;
    g.clientWidth = clientWidth;
    const int parts = partCount.value_or(0);
    if (partCount) {
        if (minimised)
            g.fontHeight = clientHeight;
        else if (parts == 0)
            g.fontHeight = clientHeight - kLyricFontReserve;
        else
            g.fontHeight =
                roundHalfAway((clientHeight - kLyricFontReserve) / (1.0 + static_cast<double>(parts - 1) / divisor));
        g.fontWidth = roundHalfAway(g.fontHeight * 7.0 / 50.0);
    }
    if (parts == 0)
        g.bandHeight = 0;
    else if (parts == 1)
        g.bandHeight = g.fontHeight;
    else
        g.bandHeight = g.fontHeight + roundHalfAway(static_cast<double>(parts - 1) * g.fontHeight / divisor);
    g.nowX = clientWidth * lyricMark;
    g.lineStep = static_cast<double>(g.fontHeight) / divisor;
    return g;
}

// Speed is in pixels per minute. At 6000, a syllable due in 2000 ms stands 200 pixels right of
// nowX, and it moves left as the clock runs.
int32_t syllableX(int32_t timeMs, int32_t clockMs, int32_t speed, double nowX) {
    // The difference wraps like the 32-bit clock it comes from.
    auto diff = static_cast<int32_t>(static_cast<uint32_t>(timeMs) - static_cast<uint32_t>(clockMs));
    double x = diff * (speed / 60000.0) + nowX;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    return static_cast<int32_t>(std::trunc(std::clamp(x, kLow, kHigh)));
}

void SingAlong::setGeometry(const LyricGeometry& geometry, int hyphenWidth) {
    geometry_ = geometry;
    hyphenWidth_ = hyphenWidth;
}

void SingAlong::setSpeedLimit(int32_t start, int32_t max) {
    // The maximum is set first, since the start speed is clamped to it.
    maxSpeed_ = std::clamp(max, kMinSpeed, kMaxSpeed);
    for (auto& line : lines_) line.speed = std::clamp(start, kMinSpeed, maxSpeed_);
}

// Needed after a seek back as well: idleRound only moves firstShown forward, so syllables already
// passed would stay hidden. The speeds reached so far are kept. A song without times sets the
// track's part count to 0, and a track without a song leaves the line state as it was.
void SingAlong::reset(const Song& song, TrackEntry* track) {
    songTimed_ = false;
    if (!track || track->file == kNoFile) return;
    songTimed_ = hasTimedSyllables(song);
    if (!songTimed_) track->partCount = 0;
    drawingPart_ = 1;
    for (auto& line : lines_) {
        line.firstShown = 0;
        line.lastX = 0;
        line.lastText.clear();
    }
}

int SingAlong::lyricLines(const TrackEntry* track) const { return songTimed_ && track ? track->partCount : 0; }

void SingAlong::reloadSong(Song& song, SongFiles& files, CurrentDisc& disc, int track) {
    songTimed_ = false;
    // Emptied before the track is checked, so that a track without a song does not keep the
    // previous one's words.
    clearSongContents(song);
    if (track < 1 || track > kMaxTracks || disc.track(track).file == kNoFile) return;
    files.loadSong(song, disc, track);
    reset(song, &disc.track(track));
}

void SingAlong::idleRound(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, bool minimised,
                          TextMeasure& measure, LyricFrame& frame) {
    frame.part = 0;
    frame.clear = false;
    frame.texts.clear();
    frame.nowLine = false;
    frame.copy = LyricCopy::None;
    if (drawingPart_ < 1 || drawingPart_ > kSongParts) drawingPart_ = 1;
    // Only part 1 is shown while minimised.
    if (minimised && drawingPart_ > 1) {
        drawingPart_ = 1;
        // This round draws nothing and leaves frame.part at 0; the next one starts with part 1.
        return;
    }
    const int p = drawingPart_;
    PartLine& line = lines_[p - 1];
    // A part below PartCount may have no list (parts 1 and 3 only): it draws nothing.
    const auto& list = song.part(p);
    const size_t count = list ? list->items.size() : 0;
    const int32_t leftLimit = -kLeftMarginChars * geometry_.fontWidth;
    // Passed syllables are skipped for good, which keeps long songs cheap. With a font width of 28
    // the limit is 560 pixels left of the window.
    while (static_cast<size_t>(line.firstShown) < count &&
           syllableX(list->items[line.firstShown].time, clockMs, line.speed, geometry_.nowX) < leftLimit)
        ++line.firstShown;

    frame.part = p;
    // Only part 1 clears the picture; later parts are drawn onto it, and the last one copies it
    // out.
    frame.clear = p == 1;
    RoundFlags flags;
    const bool shown = static_cast<size_t>(line.firstShown) < count;
    if (shown) {
        // 0 marks that no syllable precedes the first one, so it is not tested for a collision.
        line.lastX = 0;
        line.lastText.clear();
        frame.oddColour = p % 2 == 1;
        const int32_t rightLimit = geometry_.clientWidth + kRightMarginChars * geometry_.fontWidth;
        for (size_t i = line.firstShown;; ++i) {
            drawSyllable(song, *list, i, p, clockMs, measure, flags, frame);
            if (i + 1 >= count || line.lastX > rightLimit) break;
        }
    }
    if (minimised) {
        frame.copy = LyricCopy::ToWindow;
    } else if (p == partCount) {
        frame.nowLine = true;
        frame.nowLineX = static_cast<int32_t>(std::trunc(geometry_.nowX));
        frame.copy = LyricCopy::ToClient;
    }
    // The speed adapts only when a syllable was drawn to the right of the now line.
    if (shown && flags.drawnAhead) adaptSpeed(line, flags, systemMs);
    if (line.speed < kMinSpeed) line.speed = kMinSpeed;
    // With two parts the rounds go 1, 2, 1; with a part count of 0 or 1 they stay on part 1.
    drawingPart_ = p + 1 > partCount ? 1 : p + 1;
}

void SingAlong::drawSyllable(const Song& song, const SongList<Syllable>& list, size_t index, int part, int32_t clockMs,
                             TextMeasure& measure, RoundFlags& flags, LyricFrame& frame) {
    PartLine& line = lines_[part - 1];
    const Syllable& s = list.items[index];
    const std::string_view text = utf8Prefix(textOf(song, s), kMaxDrawnText);
    const int32_t x = syllableX(s.time, clockMs, line.speed, geometry_.nowX);

    // Tests whether the previous syllable reaches into this one. Ending at 150 with a word gap of
    // 10, it collides with a syllable at 155; inside a word the gap is 0 and the two fit.
    if (line.lastX != 0 && x >= 0) {
        // -1 means not measured yet. The hyphen step below may have measured this text already,
        // and its width is then used again.
        if (flags.lastWidth < 0) flags.lastWidth = measure.textWidth(line.lastText);
        // A word end needs one average character width of gap.
        const int gap = line.lastKind == SyllableKind::Syllable ? 0 : geometry_.fontWidth;
        // Added in 64 bits, as lastX can lie near the 32-bit limit.
        if (static_cast<int64_t>(line.lastX) + gap + flags.lastWidth >= x) flags.collision = true;
    }
    flags.lastWidth = -1;

    if (x >= -kDrawLimit && x <= kDrawLimit) {
        LyricText& out = frame.texts.emplace_back();
        out.text.assign(text);
        out.x = x;
        out.y = roundHalfAway((part - 1) * geometry_.lineStep);
        const bool midWord = s.kind == SyllableKind::Syllable && index + 1 < list.items.size();
        if (midWord && hyphenWidth_ > 0) {
            flags.lastWidth = measure.textWidth(text);
            const int32_t next = syllableX(list.items[index + 1].time, clockMs, line.speed, geometry_.nowX);
            // Hyphens fill the space up to the word's next syllable: from x 100 with width 40 to a
            // next x of 200, a hyphen of 10 pixels fits 6 times.
            const double n =
                std::round((static_cast<double>(next) - (static_cast<double>(x) + flags.lastWidth)) / hyphenWidth_);
            if (n >= 1) {
                const size_t room = kMaxDrawnText > out.text.size() ? kMaxDrawnText - out.text.size() : 0;
                // The cap of 1e6 keeps the cast in range, and room keeps text and hyphens together
                // within kMaxDrawnText bytes.
                out.hyphens = std::min(room, static_cast<size_t>(std::min(n, 1e6)));
                out.text.append(out.hyphens, '-');
            }
        }
        if (x > geometry_.nowX) flags.drawnAhead = true;
    }
    // Kept without the hyphens, and also for a text too far out to draw, so that the next syllable
    // is compared with the real words.
    line.lastText.assign(text);
    line.lastKind = s.kind;
    line.lastX = x;
}

// Higher speed spreads the syllables further apart. The nth round of collisions in a row takes n
// steps of 1%: from 10000, the first gives 10100 and the second 10201, then 10303, as far as
// maxSpeed_ allows.
void SingAlong::adaptSpeed(PartLine& line, const RoundFlags& flags, int64_t systemMs) {
    if (flags.collision) {
        if (line.overflowRun < std::numeric_limits<int32_t>::max()) ++line.overflowRun;
        // Rounded after each step; the run grows while the collisions last.
        for (int32_t k = 0; k < line.overflowRun && line.speed < maxSpeed_; ++k)
            line.speed = static_cast<int32_t>(std::lround(line.speed * kSpeedUp));
        line.speed = std::min(line.speed, maxSpeed_);
        return;
    }
    // Notes the time of the first round without a collision, from which the quiet time counts.
    if (line.overflowRun != 0) line.overflowEndMs = systemMs;
    line.overflowRun = 0;
    // Each further quiet round takes off 1% and drops the fraction, so 10050 becomes 9949;
    // idleRound then holds the result at kMinSpeed or above.
    if (systemMs - line.overflowEndMs > kSlowDownAfterMs) line.speed = static_cast<int32_t>(line.speed * kSlowDown);
}

}  // namespace karvo
