#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/face_layout.h"
#include "lyrics/song.h"

namespace karvo {

class SongFiles;
struct CurrentDisc;
struct TrackEntry;

// Widths of texts in the lyric font, in pixels. The view implements it over
// the font it selected last; tests use fixed widths. GUI thread.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int textWidth(std::string_view text) = 0;
};

constexpr int kLyricFontReserve = 119;  // client height taken by the controls above and below the band
constexpr int32_t kStartSpeed = 10000;  // pixels per minute of a new part line
constexpr int32_t kMinSpeed = 1000;     // slower lines would pile whole verses on top of each other
constexpr int32_t kMaxSpeed = 1000000;  // syllables sung together collide at any speed; stop before overflow
constexpr size_t kMaxDrawnText = 200;   // bytes of one drawn syllable with its hyphens

// The lyric font and the band, from the client area and the song's parts.
struct LyricGeometry {
    int fontHeight = 0;
    int fontWidth = 0;  // average character width: 0.14 of the height (a narrow font)
    int bandHeight = 0;
    double nowX = 0;      // the now line: client width × LyricMark
    double lineStep = 0;  // vertical distance between the lines of successive parts
    int clientWidth = 0;
};

// `partCount` is nullopt when no track is current: the band is empty and the
// font keeps its height.
LyricGeometry computeLyricGeometry(int clientWidth, int clientHeight, std::optional<int> partCount, int divisor,
                                   double lyricMark, bool minimised, const LyricGeometry& previous);

// Where a syllable due at `timeMs` stands at play clock `clockMs`.
int32_t syllableX(int32_t timeMs, int32_t clockMs, int32_t speed, double nowX);

// One part's scrolling line.
struct PartLine {
    int16_t firstShown = 0;  // first syllable not yet scrolled out to the left
    int32_t lastX = 0;       // x of the syllable drawn last this round; 0 = none yet
    std::string lastText;    // its text, without hyphens
    SyllableKind lastKind = SyllableKind::Syllable;
    int32_t speed = kStartSpeed;  // pixels per minute
    int32_t overflowRun = 0;      // consecutive rounds with colliding syllables
    int64_t overflowEndMs = 0;    // system time at which the last run of collisions ended
};

struct LyricText {
    int32_t x = 0;
    int32_t y = 0;  // top of the text in the band
    std::string text;
    size_t hyphens = 0;  // of the text's end, the padding to the next syllable
    bool operator==(const LyricText&) const = default;
};

enum class LyricCopy {
    None,      // the window keeps its picture
    ToClient,  // the band to (0, kLyricBandTop) of the client area
    ToWindow,  // minimised: the band to (0, 0) of the whole window
};

// What one idle call paints into the band and copies to the window, in order:
// clear, texts in the part's colour, the now line, the copy.
struct LyricFrame {
    int part = 0;           // 0: nothing painted
    bool clear = false;     // fill the whole band with the background first
    bool oddColour = true;  // OddDuetColor, else EvenDuetColor
    std::vector<LyricText> texts;
    bool nowLine = false;  // dotted, from (nowLineX, 0) to (nowLineX, band height)
    int32_t nowLineX = 0;
    LyricCopy copy = LyricCopy::None;
};

// The scrolling lines of the current song. GUI thread.
class SingAlong {
public:
    bool songTimed() const { return songTimed_; }
    int drawingPart() const { return drawingPart_; }
    const PartLine& line(int part) const { return lines_[part - 1]; }
    PartLine& line(int part) { return lines_[part - 1]; }
    const LyricGeometry& geometry() const { return geometry_; }

    // After a rebuild; `hyphenWidth` is the width of "-" in the new font.
    void setGeometry(const LyricGeometry& geometry, int hyphenWidth);

    // Every part's line starts at `start` pixels per minute and never goes
    // faster than `max` (the stage keeps what comes in view).
    void setSpeedLimit(int32_t start, int32_t max);

    // Restarts the lines for the song in memory; `track` is null when no
    // track is current. An untimed song sets the track's PartCount to 0.
    void reset(const Song& song, TrackEntry* track);

    // Lyric lines the main window makes room for: the track's PartCount while
    // the song is timed, otherwise none.
    int lyricLines(const TrackEntry* track) const;

    // Discards the song and loads the current track's again (track 0: none).
    void reloadSong(Song& song, SongFiles& files, CurrentDisc& disc, int track);

    // One idle call: lays out the drawing part at play clock `clockMs` and
    // moves on to the next part. The caller runs it only while a timed song
    // plays. `systemMs` is the system clock for the speed adaptation.
    void idleRound(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, bool minimised,
                   TextMeasure& measure, LyricFrame& frame);

private:
    struct RoundFlags {
        bool collision = false;
        bool drawnAhead = false;
        int lastWidth = -1;  // width of the line's lastText when already measured
    };
    void drawSyllable(const Song& song, const SongList<Syllable>& list, size_t index, int part, int32_t clockMs,
                      TextMeasure& measure, RoundFlags& flags, LyricFrame& frame);
    void adaptSpeed(PartLine& line, const RoundFlags& flags, int64_t systemMs);

    bool songTimed_ = false;
    int drawingPart_ = 1;
    std::array<PartLine, kSongParts> lines_{};
    LyricGeometry geometry_;
    int hyphenWidth_ = 0;
    int32_t maxSpeed_ = kMaxSpeed;
};

}  // namespace karvo
