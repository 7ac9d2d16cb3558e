#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/sing_along.h"
#include "lyrics/song.h"
#include "platform/surface.h"

namespace karvo {

struct CurrentDisc;

// How the stage display shows the song.
enum class StageStyle : uint8_t {
    Scroll,  // the band's scrolling lines, laid out to be read across the room
    Lines,   // each part's current line and the next; the syllable being sung is wiped in a second colour
};

std::string_view stageStyleName(StageStyle style);  // "Scroll", "Lines"
std::optional<StageStyle> stageStyleNamed(std::string_view name);

// A part's row is at most a sixth of the height, so two parts are large and
// ten still readable; the rows together leave a tenth of the height free.
constexpr int kStageRowShare = 6;
constexpr double kStageFill = 0.9;
constexpr double kStageLetterShare = 0.8;  // letters take this much of a row, the rest is the gap to the next
// Scroll: letters as narrow as this share of their height, so that a quick
// waltz's syllables fit side by side at a speed that shows what comes.
constexpr double kStageLetterWidth = 0.2;
constexpr double kStageNowMark = 0.15;  // Scroll: the now line; most of the width shows what comes
// Scroll: the fastest a line may go still shows this much ahead of the now line.
constexpr int32_t kStageAheadMs = 4250;
// A line after a rest this long gets a countdown of three dots, one a second.
constexpr int32_t kCountdownPauseMs = 4000;
constexpr int kCountdownDots = 3;
constexpr int32_t kCountdownDotMs = 1000;
// The last syllable of a line wipes for at most this long: the time to the
// next syllable includes the rest before the next line.
constexpr int32_t kLineEndWipeMs = 1000;
// The title card stands until the song's first syllable is this near, and
// again once its last one is this far past.
constexpr int32_t kTitleBeforeMs = 5000;
constexpr int32_t kTitleAfterMs = 3000;

// Where things go on a stage of `width` x `height` pixels.
struct StageLayout {
    StageStyle style = StageStyle::Scroll;
    int width = 0;
    int height = 0;
    int parts = 0;         // of the song; 0 without one (the title card)
    int rowHeight = 0;     // Scroll: a part's line; Lines: each of a part's two lines
    int letterHeight = 0;  // pixel size of the stage font
    int top = 0;           // y of the first row: the rows are centred
    int margin = 0;        // Lines: room left and right of the lines, where the countdown goes
    double nowX = 0;       // Scroll: the now line
    int32_t speed = 0;     // Scroll: the fastest a line may go, pixels per minute
};

StageLayout computeStageLayout(StageStyle style, int width, int height, int partCount);

// Seconds of lyrics right of the now line at `speed` pixels per minute.
double stageSecondsAhead(const StageLayout& layout, int32_t speed);

// How far the wipe of syllable `index` of `part` has gone at `clockMs`:
// 0 before its time, 1 from the next syllable's time on (a line's last
// syllable: kLineEndWipeMs after its own at most).
double wipeFraction(const SongList<Syllable>& part, size_t index, int32_t clockMs);

// Dots of the countdown before the line `part` sings next at `clockMs`: 3..1
// in its last three seconds when it follows a rest of more than 4 s (or
// starts the part), else 0.
int countdownDotsAt(const SongList<Syllable>& part, int32_t clockMs);

// One shown line of a part in the Lines style: syllables [first, end) of the
// part, which a sung line gives or, when it does not fit the width, part of it.
struct StageLine {
    size_t first = 0;
    size_t end = 0;
    int width = 0;  // pixels in the stage font
};

// The lines of a part as the Lines style shows them, broken at word ends
// where a sung line is wider than `maxWidth`.
std::vector<StageLine> stageLinesOf(const Song& song, const SongList<Syllable>& part, int maxWidth,
                                    TextMeasure& measure);

// The line shown as current at `clockMs`: the first not yet sung to its end.
// lines.size() once all are sung.
size_t currentStageLine(const SongList<Syllable>& part, const std::vector<StageLine>& lines, int32_t clockMs);

// The screens' names made unique: a second "HDMI-1" is "HDMI-1 #2" (two X
// screens of one server share their output's name).
std::vector<std::string> uniqueScreenNames(const std::vector<std::string>& names);

// Which screen the stage goes on: the remembered one by its name; the first
// one that is not the primary when nothing was chosen; the primary when the
// remembered one is gone. -1 without screens.
int chooseStageScreen(const std::vector<std::string>& names, int primary, std::string_view remembered);

// The colours of the stage: high contrast on a dark background.
struct StagePalette {
    Color background{16, 16, 16};
    Color odd;
    Color even;
    Color sungOdd;   // Lines: the wipe over odd parts
    Color sungEven;  // and over even ones
    Color nowLine{96, 96, 96};
};

// The duet colours when both stand out from the background and from each
// other, else a fixed readable pair.
StagePalette stagePaletteFor(Color oddDuetColor, Color evenDuetColor);
// WCAG contrast ratio, 1..21.
double contrastRatio(Color a, Color b);

// What one stage frame shows; the view paints it with paintStage.
struct StageText {
    int x = 0;
    int y = 0;  // top of the text
    std::string text;
    size_t hyphens = 0;  // of the text's end
    int part = 0;        // 1..10; 0: the title card
    double wipe = 0;     // Lines: the share of the text in the sung colour, from its left
    int width = 0;       // pixels, for the wipe
    bool operator==(const StageText&) const = default;
};

struct StageFrame {
    bool title = false;  // the title card rather than a song
    std::vector<StageText> texts;
    struct Dots {
        int part = 0;
        int count = 0;
        int x = 0;  // left of the first dot
        int y = 0;  // top of the dots
        int size = 0;
        int step = 0;
        bool operator==(const Dots&) const = default;
    };
    std::vector<Dots> dots;
    std::optional<int> nowLineX;
    bool operator==(const StageFrame&) const = default;
};

// Between songs: the track's name and the disc's artist and title.
struct StageTitle {
    std::string track;
    std::string artist;
    std::string disc;
};

// What the title card names: the track's name (when a track is current) and
// the disc's artist and title, each only when the user gave it.
StageTitle stageTitleOf(const CurrentDisc& disc, bool discLoaded, std::optional<int> track);

// The colour of a part's texts and dots (part 0: the title card), or of its
// sung share.
Color stageColour(const StagePalette& palette, int part, bool sung);

// Paints a frame: the background, the texts in their part's colour (the
// sung share again in the sung colour, clipped), the countdown, the now line.
void paintStage(Surface& surface, const StageLayout& layout, const StageFrame& frame, const StagePalette& palette);

// The stage display's model: the same scrolling lines as the band (its own
// SingAlong, at the stage's geometry and speed) or the Lines style, laid out
// into a StageFrame at the play clock the band was drawn at. GUI thread.
class Stage {
public:
    StageStyle style() const { return style_; }
    const StageLayout& layout() const { return layout_; }
    const SingAlong& scroll() const { return scroll_; }

    // A new song, size or style: `layout` from computeStageLayout; `measure`
    // in the stage font of its letter height. The lines start again.
    void setLayout(const StageLayout& layout, const Song& song, const TrackEntry* track, TextMeasure& measure);

    // The song at play clock `clockMs`, or the title card before and after
    // it. `systemMs` paces the speed adaptation as on the band.
    void frame(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, const StageTitle& title,
               TextMeasure& measure, StageFrame& out);
    void titleFrame(const StageTitle& title, TextMeasure& measure, StageFrame& out) const;

private:
    void scrollFrame(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, TextMeasure& measure,
                     StageFrame& out);
    void linesFrame(const Song& song, int partCount, int32_t clockMs, TextMeasure& measure, StageFrame& out);
    void addLine(const Song& song, const SongList<Syllable>& list, const StageLine& line, int part, int y,
                 int32_t clockMs, TextMeasure& measure, StageFrame& out) const;

    StageStyle style_ = StageStyle::Scroll;
    StageLayout layout_;
    SingAlong scroll_;
    LyricFrame lyricFrame_;
    std::vector<std::vector<StageLine>> lines_;  // Lines: by part - 1
    std::optional<int32_t> firstMs_;             // the song's first and last syllable times
    std::optional<int32_t> lastMs_;
};

}  // namespace karvo
