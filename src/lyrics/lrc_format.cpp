/*
 * Reads LRC text into timed syllables for each song part, and writes such syllables back as LRC.
 * parseLrc strips the tags from each line and lets takePart and splitText cut up the rest. Once
 * the whole file is read the lines are sorted, because spreadTimes needs the start of the
 * following line to fill in missing times. The offset is subtracted last, so its tag counts
 * wherever it stands in the file. writeLrc goes the other way: it gathers syllables up to each
 * EndLine, then sorts the lines by time.
 */
#include "lyrics/lrc_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace karvo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Inside a line's text control characters part words as blanks do: a
// syllable never holds one.
bool partsWords(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The offset tag's value: an optional sign and decimal digits.
std::optional<int32_t> parseOffset(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The value may be an hour either way, small enough that subtracting it from a syllable's time
    // cannot overflow.
    if (ec != std::errc() || end != text.data() + text.size() || value < -3600000 || value > 3600000)
        return std::nullopt;
    return value;
}

struct PendingSyllable {
    std::string text;
    SyllableKind kind = SyllableKind::EndWord;
    // Empty when the text gave no time; spreadTimes must fill it before parseLrc reads it.
    std::optional<int32_t> ms;
};

struct LrcLine {
    int32_t ms = 0;
    int part = 1;
    int order = 0;  // place in the file, for a stable sort
    std::vector<PendingSyllable> syllables;
};

// "Pn: " at the start of a line's text: the part, and the text after it.
int takePart(std::string_view& text) {
    // Text without a valid prefix is left whole and goes to part 1, so "P0: la" keeps its "P0:" as
    // lyric text.
    if (text.size() < 3 || text[0] != 'P' || !isDigit(text[1])) return 1;
    size_t i = 1;
    int n = 0;
    while (i < text.size() && isDigit(text[i]) && i < 3) n = n * 10 + (text[i++] - '0');
    if (i >= text.size() || text[i] != ':' || n < 1 || n > kSongParts) return 1;
    text.remove_prefix(i + 1);
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return n;
}

// The words and syllables of a line's text with the word times it gives.
// A "<" starts a word time when digits and ":" follow; such a tag must
// read as a time.
std::optional<std::vector<PendingSyllable>> splitText(std::string_view text, std::string* problem) {
    // "<00:01.00>He<00:01.50>llo you" becomes "He" (Syllable, 1000), "llo" (EndWord, 1500) and
    // "you" (EndWord, no time).
    std::vector<PendingSyllable> out;
    std::string buffer;
    std::optional<int32_t> pending;
    // Closes the syllable collected in buffer and gives it the pending time. With an empty buffer
    // nothing happens: runs of blanks make no empty syllables, and a time tag followed by a blank
    // keeps its time for the next word.
    auto emit = [&](SyllableKind kind) {
        if (buffer.empty()) return;
        out.push_back({std::move(buffer), kind, pending});
        // A moved-from string has an unspecified value, so it is emptied explicitly before the
        // next syllable.
        buffer.clear();
        pending.reset();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' && i + 1 < text.size() && isDigit(text[i + 1])) {
            const size_t colon = text.find(':', i);
            const size_t close = text.find('>', i);
            // "<3" stays plain text unless a ":" follows before the next ">". With a ":" and no
            // ">" at all, it counts as a broken time and fails the line.
            const bool timeLike = colon != std::string_view::npos && (close == std::string_view::npos || colon < close);
            if (timeLike) {
                const std::string_view inner =
                    close == std::string_view::npos ? text.substr(i + 1) : text.substr(i + 1, close - i - 1);
                const auto ms = close == std::string_view::npos ? std::nullopt : parseLrcTime(inner);
                if (!ms) {
                    *problem = "broken word time <" + std::string(inner) + (close == std::string_view::npos ? "" : ">");
                    return std::nullopt;
                }
                emit(SyllableKind::Syllable);  // no blank before the time: the word goes on
                pending = ms;
                i = close;
                continue;
            }
        }
        if (partsWords(c)) {
            emit(SyllableKind::EndWord);
            continue;
        }
        buffer += c;
    }
    emit(SyllableKind::EndWord);
    return out;
}

// Gives every syllable of a line a time: the line's for an untimed first
// one; runs of untimed ones spread by letters between the timed syllable
// before them and the next timed one, or `endMs` for the line's end.
void spreadTimes(std::vector<PendingSyllable>& syllables, int32_t lineMs, int32_t endMs) {
    if (syllables.empty()) return;
    // Makes syllable 0 timed, so that k refers to a timed syllable from the start.
    if (!syllables.front().ms) syllables.front().ms = lineMs;
    size_t k = 0;  // the last timed syllable
    // i goes one past the last syllable, where endMs closes a run that reaches the end of the
    // line.
    for (size_t i = 1; i <= syllables.size(); ++i) {
        if (i < syllables.size() && !syllables[i].ms) continue;
        if (i > k + 1) {
            const int64_t from = *syllables[k].ms;
            // A next time that lies before `from` is raised to it, so the run collapses onto one
            // moment and never goes backwards.
            const int64_t to = std::max<int64_t>(from, i < syllables.size() ? *syllables[i].ms : endMs);
            // The timed syllable k takes its share of the span too. Syllables of 2, 3 and 5
            // letters between 1000 and 2000 give total = 10 and start at 1000, 1200 and 1500. One
            // without letters counts as 1, which also keeps total from being 0 in the division.
            size_t total = 0;
            for (size_t j = k; j < i; ++j) total += std::max<size_t>(1, letterCount(syllables[j].text));
            size_t before = 0;
            for (size_t j = k + 1; j < i; ++j) {
                before += std::max<size_t>(1, letterCount(syllables[j - 1].text));
                // Nearest millisecond, halves up.
                syllables[j].ms = static_cast<int32_t>(from + ((to - from) * 2 * static_cast<int64_t>(before) +
                                                               static_cast<int64_t>(total)) /
                                                                  (2 * static_cast<int64_t>(total)));
            }
        }
        k = i;
    }
}

// Rounds to the nearest hundredth, halves up, and shows negative times as zero: 61235 gives cs =
// 6124 and "01:01.24". Rounding before the split lets 59996 carry over to "01:00.00".
std::string formatTime(int32_t ms) {
    const int64_t cs = (std::max<int64_t>(0, ms) + 5) / 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld.%02lld", static_cast<long long>(cs / 6000),
                  static_cast<long long>(cs / 100 % 60), static_cast<long long>(cs % 100));
    return buf;
}

}  // namespace

std::optional<int32_t> parseLrcTime(std::string_view text) {
    size_t i = 0;
    // At most four minute digits are taken, and a fifth fails the ":" test. The largest result,
    // 9999:59.999, is 599999999 ms and fits an int32_t.
    int64_t minutes = 0;
    const size_t minuteStart = i;
    while (i < text.size() && isDigit(text[i]) && i - minuteStart < 4) minutes = minutes * 10 + (text[i++] - '0');
    if (i == minuteStart || i >= text.size() || text[i] != ':') return std::nullopt;
    ++i;
    int seconds = 0;
    const size_t secondStart = i;
    while (i < text.size() && isDigit(text[i]) && i - secondStart < 2) seconds = seconds * 10 + (text[i++] - '0');
    if (i == secondStart || seconds > 59) return std::nullopt;
    int fractionMs = 0;
    if (i < text.size()) {
        // A third seconds digit ends up here and is rejected too.
        if (text[i] != '.' && text[i] != ':') return std::nullopt;
        ++i;
        const size_t digits = text.size() - i;
        if (digits < 1 || digits > 3) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!isDigit(text[i])) return std::nullopt;
            fractionMs = fractionMs * 10 + (text[i] - '0');
        }
        // Scales short fractions to milliseconds: ".5" gives 500 and ".05" gives 50.
        for (size_t d = digits; d < 3; ++d) fractionMs *= 10;
    }
    return static_cast<int32_t>((minutes * 60 + seconds) * 1000 + fractionMs);
}

LyricsParse parseLrc(std::string_view utf8) {
    std::vector<LrcLine> lines;
    int32_t offset = 0;
    TextLines text(utf8);
    for (std::string_view line; text.next(line);) {
        const int number = text.number();
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);

        std::vector<int32_t> times;
        while (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            // A bracket that starts with a digit has to be a valid time, or the whole parse fails.
            // Other brackets are dropped as metadata if they hold a ":", and otherwise begin the
            // text, so "[00:10.00][Chorus]" keeps "[Chorus]" as lyrics.
            const bool timeTag = line.size() > 1 && isDigit(line[1]);
            if (close == std::string_view::npos) {
                if (timeTag) return LyricsParse::failure(number, "time tag without \"]\"");
                break;
            }
            const std::string_view inner = line.substr(1, close - 1);
            if (timeTag) {
                const auto ms = parseLrcTime(inner);
                if (!ms) return LyricsParse::failure(number, "broken time tag [" + std::string(inner) + "]");
                times.push_back(*ms);
            } else if (const size_t colon = inner.find(':'); colon != std::string_view::npos) {
                std::string key(inner.substr(0, colon));
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (key == "offset") {
                    const auto value = parseOffset(inner.substr(colon + 1));
                    if (!value) return LyricsParse::failure(number, "broken offset [" + std::string(inner) + "]");
                    // Only remembered here, as lines already read need it as well; of several
                    // offset tags the last one counts.
                    offset = *value;
                }
                // ar, ti, al, by, length and the others say nothing about timing.
            } else {
                break;  // not a tag: the text starts here
            }
            line.remove_prefix(close + 1);
        }
        if (times.empty()) continue;  // metadata, blank or untimed lines
        const int part = takePart(line);
        std::string problem;
        auto syllables = splitText(line, &problem);
        if (!syllables) return LyricsParse::failure(number, problem);
        for (int32_t t : times) {
            // Each tag gets its own copy of the syllables: "[00:10.00][00:30.00]<00:11.00>hi" puts
            // "hi" at 11000 and at 31000.
            LrcLine entry{t, part, number, *syllables};
            // Word times belong to the first tag; a repeat moves them along.
            for (PendingSyllable& s : entry.syllables)
                if (s.ms) *s.ms += t - times.front();
            lines.push_back(std::move(entry));
        }
    }
    // Lines of all parts are sorted together, and those with equal times stay in file order.
    std::stable_sort(lines.begin(), lines.end(), [](const LrcLine& a, const LrcLine& b) { return a.ms < b.ms; });

    TimedLyrics lyrics;
    for (size_t i = 0; i < lines.size(); ++i) {
        LrcLine& line = lines[i];
        // A timed line without text adds no syllables, yet it has already served as the end of the
        // line before it.
        if (line.syllables.empty()) continue;
        const int32_t endMs = i + 1 < lines.size() ? lines[i + 1].ms : line.ms + kLrcLastLineMs;
        // Has to run before the loop below, which reads *s.ms without testing it.
        spreadTimes(line.syllables, line.ms, endMs);
        line.syllables.back().kind = SyllableKind::EndLine;
        // Index p holds part p + 1, so a file that only uses part 3 leaves two empty parts in
        // front of it.
        if (lyrics.parts.size() < static_cast<size_t>(line.part)) lyrics.parts.resize(line.part);
        for (PendingSyllable& s : line.syllables)
            lyrics.parts[line.part - 1].push_back({std::move(s.text), s.kind, std::max(0, *s.ms - offset)});
    }
    // The 0 takes the place of a line number, since this failure concerns the whole file.
    if (lyrics.parts.empty()) return LyricsParse::failure(0, "no timed lyrics in the file");
    return {std::move(lyrics), {}};
}

std::string writeLrc(const TimedLyrics& lyrics, bool enhanced) {
    struct Line {
        int32_t ms;
        int part;
        std::string text;
    };
    std::vector<Line> lines;
    for (size_t p = 0; p < lyrics.parts.size(); ++p) {
        const auto& syllables = lyrics.parts[p];
        // The inner loop advances i and takes at least one syllable each turn. A part that stops
        // without an EndLine still gives its last line.
        for (size_t i = 0; i < syllables.size();) {
            Line line{syllables[i].ms, static_cast<int>(p) + 1, {}};
            for (; i < syllables.size(); ++i) {
                const TimedSyllable& s = syllables[i];
                if (enhanced) line.text += "<" + formatTime(s.ms) + ">";
                line.text += s.text;
                if (s.kind == SyllableKind::EndLine) {
                    ++i;
                    break;
                }
                // Syllables within a word are joined without a blank, so "He" and "llo" come out
                // as "Hello" in the plain form.
                if (s.kind != SyllableKind::Syllable && i + 1 < syllables.size()) line.text += ' ';
            }
            lines.push_back(std::move(line));
        }
    }
    // Lines with equal times stay in part order, lower parts first.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.ms < b.ms; });
    std::string out;
    for (const Line& line : lines) {
        out += "[" + formatTime(line.ms) + "]";
        // A lone part other than part 1 keeps its number too.
        if (lyrics.parts.size() > 1) out += "P" + std::to_string(line.part) + ": ";
        out += line.text;
        out += '\n';
    }
    return out;
}

}  // namespace karvo
