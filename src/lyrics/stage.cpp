/*
 * Turns a song and a play clock into a picture for a large screen. computeStageLayout sizes the
 * rows, Stage::setLayout prepares the scrolling lines or the broken text lines for that size, and
 * Stage::frame then fills a StageFrame that paintStage draws. setLayout has to run again whenever
 * the song, size or style changes, since frame relies on the line breaks and the first and last
 * times it stored. Timing questions such as wipes and countdowns are answered by free functions
 * that depend on their arguments alone.
 */
#include "lyrics/stage.h"

#include <algorithm>
#include <cmath>

#include "database/current_disc.h"
#include "database/online_names.h"
#include "platform/text.h"

namespace karvo {
namespace {

// Text readable on the background: the WCAG level for body text.
constexpr double kLegibleContrast = 4.5;
// Two part colours closer than this (in RGB) read as one part.
constexpr double kDistinctDistance = 100;
// Part colours lighter than this take a dark wipe, darker ones white.
constexpr double kLightLuminance = 0.5;
// A fixed pair that reads on the dark background from across a room.
constexpr Color kStageOdd{255, 214, 10};   // yellow
constexpr Color kStageEven{64, 200, 255};  // sky blue
constexpr Color kSungOnLight{255, 80, 40};
constexpr Color kSungOnDark = colors::kWhite;
// Countdown dots: a fifth of the letters high, half a letter apart.
constexpr int kDotShare = 5;
constexpr int kDotStepShare = 2;

// Undoes the sRGB gamma, because luminance has to be summed in linear light. The result runs from
// 0 to 1.
double linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

// Both the line breaking and the drawing take their text from here, so the measured widths match
// what is painted even when a long syllable is cut.
std::string_view shownText(const Song& song, const Syllable& s) { return utf8Prefix(textOf(song, s), kMaxDrawnText); }

bool endsLine(SyllableKind kind) { return kind == SyllableKind::EndLine; }

int countdownStep(int letterHeight) { return std::max(1, letterHeight / kDotStepShare); }

// Places the dots left of `right`. With letters 100 high a dot is 20 wide and the step 50, so x is
// right - 150 and y is rowTop + 40. Room for all kCountdownDots is reserved whatever `count` is,
// so the first dot stays put and dots vanish from the right.
StageFrame::Dots countdown(int part, int count, int right, int rowTop, int letterHeight) {
    StageFrame::Dots d;
    d.part = part;
    d.count = count;
    d.size = std::max(2, letterHeight / kDotShare);
    d.step = countdownStep(letterHeight);
    d.x = std::max(0, right - kCountdownDots * d.step);
    d.y = rowTop + (letterHeight - d.size) / 2;
    return d;
}

}  // namespace

std::string_view stageStyleName(StageStyle style) { return style == StageStyle::Lines ? "Lines" : "Scroll"; }

// Reads back what stageStyleName writes. The match is exact, including case, and any other name
// gives nullopt.
std::optional<StageStyle> stageStyleNamed(std::string_view name) {
    if (name == "Scroll") return StageStyle::Scroll;
    if (name == "Lines") return StageStyle::Lines;
    return std::nullopt;
}

StageLayout computeStageLayout(StageStyle style, int width, int height, int partCount) {
    StageLayout l;
    l.style = style;
    l.width = std::max(width, 0);
    l.height = std::max(height, 0);
    l.parts = std::clamp(partCount, 0, kSongParts);
    // Lines needs two rows per part. Counting at least one part keeps the division below valid and
    // gives the title card a row height.
    const int rows = (style == StageStyle::Lines ? 2 : 1) * std::max(l.parts, 1);
    // The smaller limit wins. At a height of 1080, two Scroll parts get min(180, 486) = 180, while
    // ten parts in Lines need 20 rows and get min(180, 48) = 48.
    l.rowHeight = std::max(1, std::min(l.height / kStageRowShare, static_cast<int>(l.height * kStageFill / rows)));
    l.letterHeight = std::max(1, static_cast<int>(std::lround(l.rowHeight * kStageLetterShare)));
    l.top = std::max(0, (l.height - rows * l.rowHeight) / 2);
    if (style == StageStyle::Lines) {
        // The countdown stands left of a centred line, within the margin.
        l.margin = std::min(l.width / 4, (kCountdownDots + 1) * countdownStep(l.letterHeight));
    } else {
        l.nowX = l.width * kStageNowMark;
        // Pixels per minute that cross the space right of the now line in kStageAheadMs. A width
        // of 1920 puts nowX at 288, and 1632 * 60000 / 4250 gives 23040, before the clamp to the
        // allowed speeds.
        l.speed = static_cast<int32_t>(std::lround((l.width - l.nowX) * 60000.0 / kStageAheadMs));
        l.speed = std::clamp(l.speed, kMinSpeed, kMaxSpeed);
    }
    return l;
}

// The inverse of the speed computation: 23040 pixels per minute are 384 a second, so 1632 pixels
// last 4.25 s. A layout without a speed gives 0 rather than a division by zero.
double stageSecondsAhead(const StageLayout& layout, int32_t speed) {
    if (speed <= 0) return 0;
    return (layout.width - layout.nowX) / (speed / 60.0);
}

// A syllable at 1000 followed by one at 1500 is half wiped at 1250. If it ends its line and the
// next comes at 6000, the wipe is over at 2000 instead.
double wipeFraction(const SongList<Syllable>& part, size_t index, int32_t clockMs) {
    if (index >= part.items.size()) return 0;
    const Syllable& s = part.items[index];
    if (clockMs < s.time) return 0;
    const bool last = index + 1 >= part.items.size();
    // 64-bit arithmetic, as adding to a time near the int32_t limit would overflow.
    int64_t end = last ? int64_t{s.time} + kLineEndWipeMs : part.items[index + 1].time;
    if (last || endsLine(s.kind)) end = std::min<int64_t>(end, int64_t{s.time} + kLineEndWipeMs);
    // The next syllable has the same time, so there is no span to divide by; this one counts as
    // sung at once.
    if (end <= s.time) return 1;
    return std::min(1.0, static_cast<double>(int64_t{clockMs} - s.time) / static_cast<double>(end - s.time));
}

int countdownDotsAt(const SongList<Syllable>& part, int32_t clockMs) {
    const auto& items = part.items;
    // Finds the next syllable to be sung. The scan stops at the first later time, so it relies on
    // the syllables being in time order.
    size_t i = 0;
    while (i < items.size() && items[i].time <= clockMs) ++i;
    if (i >= items.size()) return 0;
    // Within a line, or after a rest of 4000 ms or less, there is no countdown. The first syllable
    // of a part has no predecessor and passes.
    if (i > 0 && (!endsLine(items[i - 1].kind) || int64_t{items[i].time} - items[i - 1].time <= kCountdownPauseMs))
        return 0;
    const int64_t remaining = int64_t{items[i].time} - clockMs;
    if (remaining > int64_t{kCountdownDots} * kCountdownDotMs) return 0;
    // Rounds up, so a dot lasts until its second is over: 2001 ms left shows 3 dots, 2000 shows 2,
    // and 1 still shows 1.
    return static_cast<int>((remaining + kCountdownDotMs - 1) / kCountdownDotMs);
}

// Fills lines greedily, word by word. With maxWidth 100, a space of 10 and words of 40, two words
// make 90 and the third starts a new line. The syllables of a word are never separated.
std::vector<StageLine> stageLinesOf(const Song& song, const SongList<Syllable>& part, int maxWidth,
                                    TextMeasure& measure) {
    std::vector<StageLine> lines;
    const int space = measure.textWidth(" ");
    const auto& items = part.items;
    StageLine line;
    for (size_t i = 0; i < items.size();) {
        // One word: syllables up to a word or line end.
        size_t end = i;
        int width = 0;
        while (end < items.size()) {
            width += measure.textWidth(shownText(song, items[end]));
            // Advancing `end` inside the test takes in the closing syllable too, and ensures that
            // each word has at least one syllable, so the outer loop moves on.
            if (items[end++].kind != SyllableKind::Syllable) break;
        }
        // An empty line takes its word unconditionally, so a word wider than maxWidth gets a line
        // of its own, wider than the limit.
        if (line.end > line.first && line.width + space + width > maxWidth) {
            lines.push_back(line);
            line = StageLine{i, i, 0};
        }
        line.width += (line.end > line.first ? space : 0) + width;
        line.end = end;
        // The end of the part also closes the line, in case its last syllable is not marked as a
        // line end.
        if (endsLine(items[end - 1].kind) || end >= items.size()) {
            lines.push_back(line);
            line = StageLine{end, end, 0};
        }
        i = end;
    }
    return lines;
}

// Looks only at each line's last syllable. A line therefore stays current until that wipe is
// complete, and becomes current as soon as the one before it is finished, even if its own start is
// still far off.
size_t currentStageLine(const SongList<Syllable>& part, const std::vector<StageLine>& lines, int32_t clockMs) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].end > lines[i].first && wipeFraction(part, lines[i].end - 1, clockMs) < 1) return i;
    return lines.size();
}

std::vector<std::string> uniqueScreenNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (size_t i = 0; i < names.size(); ++i) {
        // Counts equal names before this one in the input, not in the output, so a third equal
        // name gets #3.
        const auto seen = std::count(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]);
        out.push_back(seen == 0 ? names[i] : names[i] + " #" + std::to_string(seen + 1));
    }
    return out;
}

StageTitle stageTitleOf(const CurrentDisc& disc, bool discLoaded, std::optional<int> track) {
    StageTitle t;
    if (!discLoaded) return t;
    // Names the user did not give become empty strings, which titleFrame leaves out without a gap.
    auto named = [](const char* name) { return isUserName(name) ? std::string(name) : std::string(); };
    if (track && *track >= 1 && *track <= kMaxTracks) t.track = named(disc.track(*track).name);
    t.artist = named(disc.artist);
    t.disc = named(disc.title);
    return t;
}

int chooseStageScreen(const std::vector<std::string>& names, int primary, std::string_view remembered) {
    if (names.empty()) return -1;
    // An unusable primary index falls back to the first screen, so the returns below are valid
    // indexes.
    if (primary < 0 || primary >= static_cast<int>(names.size())) primary = 0;
    if (!remembered.empty()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == remembered) return static_cast<int>(i);
        return primary;
    }
    // With a single screen nothing is found here, and the primary is used.
    for (size_t i = 0; i < names.size(); ++i)
        if (static_cast<int>(i) != primary) return static_cast<int>(i);
    return primary;
}

// The order of the colours does not matter. The 0.05 keeps the divisor above zero for black: white
// on black is 1.05 / 0.05 = 21.
double contrastRatio(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

StagePalette stagePaletteFor(Color oddDuetColor, Color evenDuetColor) {
    StagePalette p;
    // One test decides for both colours, so a duet colour is never paired with a fixed one. The
    // distance is needed as well, since two colours can both stand out from the background and
    // still look alike.
    const bool legible = contrastRatio(oddDuetColor, p.background) >= kLegibleContrast &&
                         contrastRatio(evenDuetColor, p.background) >= kLegibleContrast &&
                         std::hypot(oddDuetColor.r - evenDuetColor.r, oddDuetColor.g - evenDuetColor.g,
                                    oddDuetColor.b - evenDuetColor.b) >= kDistinctDistance;
    p.odd = legible ? oddDuetColor : kStageOdd;
    p.even = legible ? evenDuetColor : kStageEven;
    p.sungOdd = luminance(p.odd) > kLightLuminance ? kSungOnLight : kSungOnDark;
    p.sungEven = luminance(p.even) > kLightLuminance ? kSungOnLight : kSungOnDark;
    return p;
}

Color stageColour(const StagePalette& palette, int part, bool sung) {
    // Part 0 counts as odd, although it is an even number.
    const bool odd = part % 2 == 1 || part == 0;
    if (sung) return odd ? palette.sungOdd : palette.sungEven;
    return odd ? palette.odd : palette.even;
}

// Paints from back to front: background, texts, dots, then the now line, which crosses the texts.
// Lines frames leave nowLineX empty and get no such line.
void paintStage(Surface& surface, const StageLayout& layout, const StageFrame& frame, const StagePalette& palette) {
    surface.fillRect(Rect{0, 0, layout.width, layout.height}, palette.background);
    auto colourOf = [&](int part, bool sung) { return stageColour(palette, part, sung); };
    for (const StageText& t : frame.texts) {
        // A new style for each text, so the clip of a half-sung syllable does not carry over to
        // the next.
        TextStyle style;
        style.color = colourOf(t.part, false);
        // A partly sung syllable is drawn twice: whole in the part's colour, then its sung share
        // on top. At x 100, width 80 and wipe 0.5 the second drawing is cut at 140.
        if (t.wipe < 1) surface.drawText(t.x, t.y, t.text, style);
        if (t.wipe <= 0) continue;
        style.color = colourOf(t.part, true);
        // The sung share, cut at the wipe; a whole syllable needs no cut.
        if (t.wipe < 1)
            style.clip = Rect{t.x, t.y, t.x + static_cast<int>(std::lround(t.wipe * t.width)), t.y + layout.rowHeight};
        surface.drawText(t.x, t.y, t.text, style);
    }
    for (const StageFrame::Dots& d : frame.dots)
        for (int i = 0; i < d.count; ++i)
            surface.fillRect(Rect{d.x + i * d.step, d.y, d.x + i * d.step + d.size, d.y + d.size},
                             colourOf(d.part, false));
    if (frame.nowLineX) {
        surface.setPen(palette.nowLine, 1);
        surface.moveTo(*frame.nowLineX, layout.top);
        surface.lineTo(*frame.nowLineX, layout.top + std::max(layout.parts, 1) * layout.rowHeight);
    }
}

// Stores what frame needs later: the scrolling lines at the new geometry, the broken lines, and
// the song's time span. `measure` must already use the font of this letter height, or the line
// breaks will not fit the painted text.
void Stage::setLayout(const StageLayout& layout, const Song& song, const TrackEntry* track, TextMeasure& measure) {
    layout_ = layout;
    style_ = layout.style;
    LyricGeometry g;
    g.fontHeight = layout.letterHeight;
    g.fontWidth = std::max(1, static_cast<int>(std::lround(layout.letterHeight * kStageLetterWidth)));
    g.bandHeight = layout.parts * layout.rowHeight;
    g.nowX = layout.nowX;
    g.lineStep = layout.rowHeight;
    g.clientWidth = layout.width;
    scroll_.setGeometry(g, measure.textWidth("-"));
    // The band's own copy of the track keeps its part count; the stage only reads it.
    std::optional<TrackEntry> entry;
    if (track) entry = *track;
    scroll_.reset(song, entry ? &*entry : nullptr);
    // A Scroll layout passes its own speed for both values. In Lines the speed stays 0 and the
    // general constants are used.
    scroll_.setSpeedLimit(layout.speed > 0 ? layout.speed : kStartSpeed, layout.speed > 0 ? layout.speed : kMaxSpeed);

    // One entry for each possible part, so p - 1 is a valid index; parts without syllables or
    // beyond the layout keep an empty list.
    lines_.assign(kSongParts, {});
    firstMs_.reset();
    lastMs_.reset();
    // The time span covers all the song's parts, including those that have no row in the layout.
    for (int p = 1; p <= kSongParts; ++p) {
        const auto& list = song.part(p);
        if (!list || list->items.empty()) continue;
        if (p <= layout.parts && style_ == StageStyle::Lines)
            lines_[p - 1] = stageLinesOf(song, *list, layout.width - 2 * layout.margin, measure);
        for (const Syllable& s : list->items) {
            // value_or makes the first syllable seen the starting value for both ends of the span.
            firstMs_ = std::min(firstMs_.value_or(s.time), s.time);
            lastMs_ = std::max(lastMs_.value_or(s.time), s.time);
        }
    }
}

void Stage::frame(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, const StageTitle& title,
                  TextMeasure& measure, StageFrame& out) {
    out = StageFrame{};
    // With the first syllable at 8000 and the last at 180000, the song shows from 3000 to 183000
    // and the title card otherwise. firstMs_ is tested before it is read, and lastMs_ is set
    // whenever firstMs_ is. Before the first setLayout both are empty, so the title card appears.
    const bool inSong = scroll_.songTimed() && firstMs_ && partCount > 0 &&
                        int64_t{clockMs} >= int64_t{*firstMs_} - kTitleBeforeMs &&
                        int64_t{clockMs} <= int64_t{*lastMs_} + kTitleAfterMs;
    if (!inSong) return titleFrame(title, measure, out);
    // lines_ and the rows were prepared for layout_.parts only, so a larger count must not get
    // through.
    partCount = std::min(partCount, layout_.parts);
    if (style_ == StageStyle::Scroll)
        scrollFrame(song, partCount, clockMs, systemMs, measure, out);
    else
        linesFrame(song, partCount, clockMs, measure, out);
}

void Stage::titleFrame(const StageTitle& title, TextMeasure& measure, StageFrame& out) const {
    out = StageFrame{};
    out.title = true;
    std::vector<std::string_view> shown;
    for (std::string_view t :
         {std::string_view(title.track), std::string_view(title.artist), std::string_view(title.disc)})
        if (!t.empty()) shown.push_back(t);
    const int row = layout_.rowHeight;
    // Centres the block of names that are present. Three rows of 180 on a height of 1080 start at
    // 540 - 270 = 270.
    int y = layout_.height / 2 - static_cast<int>(shown.size()) * row / 2;
    for (size_t i = 0; i < shown.size(); ++i, y += row) {
        StageText& t = out.texts.emplace_back();
        t.text.assign(utf8Prefix(shown[i], kMaxDrawnText));
        t.width = measure.textWidth(t.text);
        t.x = std::max(0, (layout_.width - t.width) / 2);
        t.y = y;
        t.part = i == 0 ? 1 : 2;  // the track in the first colour, the disc in the second
    }
}

void Stage::scrollFrame(const Song& song, int partCount, int32_t clockMs, int64_t systemMs, TextMeasure& measure,
                        StageFrame& out) {
    // The band's round, every part at the same clock.
    for (int i = 0; i < partCount; ++i) {
        // Read before idleRound, so that p is the part whose texts this round puts into
        // lyricFrame_.
        const int p = scroll_.drawingPart();
        scroll_.idleRound(song, partCount, clockMs, systemMs, false, measure, lyricFrame_);
        for (const LyricText& t : lyricFrame_.texts) {
            StageText& s = out.texts.emplace_back();
            s.x = t.x;
            // The scrolling lines know nothing of the space above the rows, so it is added here.
            // The wipe stays 0, and paintStage draws these texts in the unsung colour only.
            s.y = layout_.top + t.y;
            s.text = t.text;
            s.hyphens = t.hyphens;
            s.part = p;
        }
        if (const auto& list = song.part(p); list)
            if (const int dots = countdownDotsAt(*list, clockMs); dots > 0)
                out.dots.push_back(countdown(p, dots,
                                             static_cast<int>(layout_.nowX) - countdownStep(layout_.letterHeight) / 2,
                                             layout_.top + (p - 1) * layout_.rowHeight, layout_.letterHeight));
    }
    out.nowLineX = static_cast<int>(std::trunc(layout_.nowX));
}

void Stage::linesFrame(const Song& song, int partCount, int32_t clockMs, TextMeasure& measure, StageFrame& out) {
    for (int p = 1; p <= partCount; ++p) {
        const auto& list = song.part(p);
        const std::vector<StageLine>& lines = lines_[p - 1];
        if (!list || lines.empty()) continue;
        const size_t current = currentStageLine(*list, lines, clockMs);
        // Each part owns two rows. With top 180 and rows of 180, part 2 has its current line at
        // 540 and the next at 720. When a line is finished, the next one moves to the upper row.
        const int rowTop = layout_.top + (p - 1) * 2 * layout_.rowHeight;
        if (current < lines.size()) addLine(song, *list, lines[current], p, rowTop, clockMs, measure, out);
        if (current + 1 < lines.size())
            addLine(song, *list, lines[current + 1], p, rowTop + layout_.rowHeight, clockMs, measure, out);
        // Once a part is sung to its end, there is no current line whose width could place the
        // dots.
        if (current >= lines.size()) continue;
        if (const int dots = countdownDotsAt(*list, clockMs); dots > 0) {
            // The margin is sized for this. With letters 144 high it is 288 on a wide screen, so a
            // line filling the allowed width starts at 288 and its dots at 288 - 36 - 216 = 36.
            const int left = (layout_.width - lines[current].width) / 2;
            out.dots.push_back(
                countdown(p, dots, left - countdownStep(layout_.letterHeight) / 2, rowTop, layout_.letterHeight));
        }
    }
}

void Stage::addLine(const Song& song, const SongList<Syllable>& list, const StageLine& line, int part, int y,
                    int32_t clockMs, TextMeasure& measure, StageFrame& out) const {
    const int space = measure.textWidth(" ");
    // line.width came from the same texts and spaces in stageLinesOf, so the syllables placed
    // below fill exactly the centred width.
    int x = (layout_.width - line.width) / 2;
    for (size_t i = line.first; i < line.end; ++i) {
        StageText& t = out.texts.emplace_back();
        t.text.assign(shownText(song, list.items[i]));
        t.width = measure.textWidth(t.text);
        t.x = x;
        t.y = y;
        t.part = part;
        // `i` counts within the whole part, not the line, so wipeFraction finds the next syllable
        // even across a line break.
        t.wipe = wipeFraction(list, i, clockMs);
        // Syllables of one word join without a gap; a space follows only a word or line end.
        x += t.width + (list.items[i].kind != SyllableKind::Syllable ? space : 0);
    }
}

}  // namespace karvo
