/*
 * Parses UltraStar text into timed syllables grouped by part, and writes such syllables back as
 * text. The parser goes through the lines once: headers set the tempo, gap and relative mode, and
 * each note read after them becomes a syllable of the current part. How a syllable ends may only
 * show on a later line, so the kind of the last stored one is changed afterwards. The writer works
 * at one fixed tempo and counts beats from the earliest syllable that opens a part. Unreadable
 * input comes back as a failure value with a line number, 0 when the file as a whole is at fault.
 */
#include "lyrics/ultrastar_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace karvo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A decimal with a point or a comma, as the headers write them.
std::optional<double> parseDecimal(std::string_view text) {
    // Works on a copy because commas become points: "1,5" reads as 1.5, while "1,234.5" turns into
    // "1.234.5" and is refused for its unread rest.
    std::string s(trimmed(text));
    for (char& c : s)
        if (c == ',') c = '.';
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the check for a finite value.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The next blank-separated integer of `rest`, taken off its front.
std::optional<int64_t> takeInt(std::string_view& rest) {
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    // Beats of 5 ms reach 2^31 ms at about 430 million.
    if (ec != std::errc() || v < -2000000000 || v > 2000000000) return std::nullopt;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    // A number must end at a blank or the end of the line. "12x" fails here with the 12 already
    // taken off, so after a failure `rest` may have moved.
    if (!rest.empty() && !isBlank(rest.front()) && rest.front() != '\r') return std::nullopt;
    return v;
}

}  // namespace

bool looksLikeUltraStar(std::string_view utf8) {
    TextLines lines(utf8);
    for (std::string_view text; lines.next(text);) {
        const std::string_view line = trimmed(text);
        if (line.empty()) continue;
        // The first non-empty line that is no header ends the search, so a #BPM below the notes
        // does not count.
        if (line.front() != '#') return false;
        if (upper(line.substr(0, 5)) == "#BPM:") return true;
    }
    return false;
}

LyricsParse parseUltraStar(std::string_view utf8) {
    std::optional<double> bpm;
    double gapMs = 0;
    bool relative = false;
    int64_t lineOffset = 0;  // RELATIVE: beats of the current line's start
    int part = 1;
    TimedLyrics lyrics;
    bool ended = false;
    // Parts are made on demand: if the first note belongs to P3, parts 1 and 2 come into being
    // empty. The resize may move the vectors, so a reference from an earlier call must not be kept
    // across another one.
    auto current = [&]() -> std::vector<TimedSyllable>& {
        if (lyrics.parts.size() < static_cast<size_t>(part)) lyrics.parts.resize(part);
        return lyrics.parts[part - 1];
    };
    // A part ends its last line; so does a line break.
    auto endLine = [&] {
        // The size is checked first because current() would create the part just by being asked.
        if (lyrics.parts.size() >= static_cast<size_t>(part) && !current().empty())
            current().back().kind = SyllableKind::EndLine;
    };
    TextLines lines(utf8);
    for (std::string_view line; !ended && lines.next(line);) {
        const int number = lines.number();
        const std::string_view bare = trimmed(line);
        if (bare.empty()) continue;
        const char tag = bare.front();
        if (tag == '#') {
            const size_t colon = bare.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string key = upper(bare.substr(1, colon - 1));
            const std::string_view value = bare.substr(colon + 1);
            if (key == "BPM") {
                bpm = parseDecimal(value);
                if (!bpm || *bpm <= 0) return LyricsParse::failure(number, "broken #BPM \"" + std::string(value) + "\"");
            } else if (key == "GAP") {
                const auto gap = parseDecimal(value);
                if (!gap) return LyricsParse::failure(number, "broken #GAP \"" + std::string(value) + "\"");
                gapMs = *gap;
            } else if (key == "RELATIVE") {
                relative = upper(trimmed(value)) == "YES";
            }
            // #ENCODING: the bytes were already read as UTF-8 or Windows-1252.
            continue;
        }
        // Only a lone "E" ends the song; a longer line that starts with E is refused further down
        // as an unknown tag.
        if (tag == 'E' && bare.size() == 1) {
            ended = true;
            continue;
        }
        if (tag == 'P' && bare.size() > 1) {
            int n = 0;
            std::string_view digits = trimmed(bare.substr(1));
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // The range check keeps the index part - 1 valid and bounds how far current() can grow
            // the list.
            if (ec != std::errc() || p != digits.data() + digits.size() || n < 1 || n > kSongParts)
                return LyricsParse::failure(number, "broken part \"" + std::string(bare) + "\" (P1 to P10)");
            // Must run before `part` changes, since endLine() closes whichever part is current.
            // Relative beats then count from 0 again for the new part.
            endLine();
            part = n;
            lineOffset = 0;
            continue;
        }
        if (tag == '-') {
            std::string_view rest = bare.substr(1);
            const auto first = takeInt(rest);
            if (!first) return LyricsParse::failure(number, "broken line break \"" + std::string(bare) + "\"");
            // A missing second beat is fine, a broken one is not: takeInt leaves the offending
            // characters in `rest`, and the next check reports them.
            const auto second = trimmed(rest).empty() ? std::nullopt : takeInt(rest);
            if (!trimmed(rest).empty()) return LyricsParse::failure(number, "broken line break \"" + std::string(bare) + "\"");
            endLine();
            // With an offset of 100, "- 40 48" moves it to 148, so a following note at 4 lies on
            // beat 152. Without a second beat the first is added.
            if (relative) lineOffset += second ? *second : *first;
            continue;
        }
        if (tag != ':' && tag != '*' && tag != 'F' && tag != 'R' && tag != 'G')
            return LyricsParse::failure(number, "not a note, line break or header: \"" + std::string(bare) + "\"");
        if (!bpm) return LyricsParse::failure(number, "a note before #BPM");
        // The text is what follows the pitch and one blank; a second blank starts a word.
        std::string_view rest = line.substr(line.find(tag) + 1);
        // `rest` is cut from the untrimmed line because a blank at its end closes a word. Each
        // read depends on the one before, so a pitch means that all three numbers were found; its
        // value is not kept.
        const auto beat = takeInt(rest);
        const auto length = beat ? takeInt(rest) : std::nullopt;
        const auto pitch = length ? takeInt(rest) : std::nullopt;
        if (!pitch || *length < 0) return LyricsParse::failure(number, "broken note \"" + std::string(bare) + "\"");
        if (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        // Control characters count as blanks: they would end the line of a file written from it.
        std::string cleaned(rest);
        for (char& c : cleaned)
            if (static_cast<unsigned char>(c) < ' ') c = ' ';
        // For ": 0 4 5  love" one blank after the pitch is already gone and " love" is left, which
        // starts a word.
        const bool newWord = !cleaned.empty() && isBlank(cleaned.front());
        const bool endsWord = !cleaned.empty() && isBlank(cleaned.back());
        std::string text(trimmed(cleaned));
        auto& syllables = current();
        if (text.empty() || text == "~") {
            // A hold or a blank note: no new syllable; a blank after it ends the word.
            if (endsWord && !syllables.empty() && syllables.back().kind == SyllableKind::Syllable)
                syllables.back().kind = SyllableKind::EndWord;
            continue;
        }
        // The blank before this text closes the word of the previous syllable. One that already
        // ends a line keeps that stronger mark.
        if (newWord && !syllables.empty() && syllables.back().kind == SyllableKind::Syllable)
            syllables.back().kind = SyllableKind::EndWord;
        // At BPM 300 a beat lasts 60000 / 1200 = 50 ms, so beat 8 after a gap of 1000 ms falls at
        // 1400 ms.
        const double ms = gapMs + static_cast<double>(*beat + lineOffset) * 60000.0 / (4.0 * *bpm);
        // The limit also keeps the rounded value within int32_t. Times before zero pass it and are
        // stored as 0 below.
        if (std::abs(ms) > 1e9) return LyricsParse::failure(number, "note time out of range");
        syllables.push_back({std::move(text), endsWord ? SyllableKind::EndWord : SyllableKind::Syllable,
                             std::max(0, static_cast<int32_t>(std::lround(ms)))});
    }
    // Reuses `part` as the counter because endLine() reads it by reference. This closes the last
    // line of each part, whether or not an "E" came.
    for (part = 1; part <= static_cast<int>(lyrics.parts.size()); ++part) endLine();
    bool any = false;
    for (const auto& p : lyrics.parts) any = any || !p.empty();
    if (!any) return LyricsParse::failure(0, bpm ? "no notes in the file" : "no #BPM header");
    return {std::move(lyrics), {}};
}

std::string writeUltraStar(const TimedLyrics& lyrics, const UltraStarTitle& title) {
    constexpr double kBeatMs = 60000.0 / (4.0 * kUltraStarExportBpm);
    constexpr int64_t kLastNoteBeats = 100;  // half a second: nothing follows to measure it by
    int32_t gap = INT32_MAX;
    int parts = 0;
    for (const auto& part : lyrics.parts) {
        if (part.empty()) continue;
        ++parts;
        // The earliest opening syllable becomes beat 0 for all parts, so they share one time
        // scale.
        gap = std::min(gap, part.front().ms);
    }
    // Without syllables `gap` would still be INT32_MAX and end up in the header.
    if (parts == 0) gap = 0;
    std::string out = "#TITLE:" + title.title + "\n#ARTIST:" + title.artist + "\n#BPM:" +
                      std::to_string(kUltraStarExportBpm) + "\n#GAP:" + std::to_string(gap) + "\n";
    // Each time is rounded from the gap by itself, so errors do not add up along the song. With a
    // gap of 1002, 1250 ms gives 248 / 5 = 49.6, so beat 50, which reads back as 1252 ms.
    auto beatOf = [&](int32_t ms) { return static_cast<int64_t>(std::llround((ms - gap) / kBeatMs)); };
    for (size_t p = 0; p < lyrics.parts.size(); ++p) {
        const auto& syllables = lyrics.parts[p];
        if (syllables.empty()) continue;
        // A lone part other than part 1 keeps its number too.
        if (lyrics.parts.size() > 1) out += "P" + std::to_string(p + 1) + "\n";
        for (size_t i = 0; i < syllables.size(); ++i) {
            const TimedSyllable& s = syllables[i];
            const int64_t beat = beatOf(s.ms);
            const int64_t next = i + 1 < syllables.size() ? beatOf(syllables[i + 1].ms) : beat + kLastNoteBeats;
            // A word end is written as a second blank before the next text, which parseUltraStar
            // reads as a new word. After a line end none is needed.
            const bool startsWord = i > 0 && syllables[i - 1].kind == SyllableKind::EndWord;
            // Syllables that round to the same beat would get length 0, so the length is at least
            // 1.
            out += "F " + std::to_string(beat) + " " + std::to_string(std::max<int64_t>(1, next - beat)) + " 0 " +
                   (startsWord ? " " : "") + s.text + "\n";
            // The break carries the start beat of the next syllable. The last line of a part gets
            // none, as the parser closes it at the next part or the end.
            if (s.kind == SyllableKind::EndLine && i + 1 < syllables.size()) out += "- " + std::to_string(next) + "\n";
        }
    }
    out += "E\n";
    return out;
}

}  // namespace karvo
