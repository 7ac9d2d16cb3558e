/*
 * Turns the bytes of a cue sheet into a CueSheet, then places its files and gaps on a disc as a
 * CueLayout. parseCueSheet converts the bytes to UTF-8 and reads them line by line through Words,
 * attaching each command to the latest FILE or TRACK and stopping at the first error.
 * layOutCueSheet takes that result with one length per file and walks the files in order, emitting
 * stretches of data or silence while noting where each INDEX 01 falls. It relies on what the
 * parser has enforced: an INDEX 01 in each track and positions that do not fall within a file.
 */
#include "cd/cue_sheet.h"

#include <algorithm>
#include <cstdio>

#include "cd/drive.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr int kMaxTrack = 99;         // a CD numbers its tracks 1..99
constexpr int kMaxIndex = 99;         // and the indexes of a track 0..99
constexpr int kMaxMinutes = 999;      // a cue time's minutes; far beyond any file
constexpr int kSecondsPerMinute = 60;
constexpr int kSectorsPerSecond = 75;
constexpr int kAudioSectorBytes = kBytesPerSector;

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Accepts a byte string when each lead byte is followed by the right number of continuation bytes.
// The value 4 for `more` marks a byte that cannot start a sequence, such as a stray 0x80. In
// Latin-1 text "é" is a lone 0xE9, which asks for two continuation bytes and normally does not get
// them, and so sends toUtf8 to its fallback.
bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        // The length test comes first, because the loop below reads `more` bytes past `i` without
        // checking again.
        if (more == 4 || (more > 0 && i + more >= s.size())) return false;
        for (size_t k = 0; k < more; ++k)
            if ((static_cast<unsigned char>(s[++i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

// Windows rippers write UTF-16 or the machine's 8-bit code page; the rest is UTF-8.
std::string toUtf8(std::string_view bytes) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        std::string out;
        // Holds the first half of a surrogate pair until its second half arrives; 0 means that
        // none is pending.
        uint32_t high = 0;
        // Starts after the byte order mark and needs two bytes for a unit, so an odd last byte is
        // ignored.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const uint32_t unit = little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
            if (unit >= 0xD800 && unit < 0xDC00) {
                high = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit < 0xE000) {
                // Each half carries ten bits: 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. A second half without a first is dropped, as is a first half followed
                // by an ordinary unit.
                if (high) appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                high = 0;
                continue;
            }
            high = 0;
            appendUtf8(out, unit);
        }
        return out;
    }
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) bytes.remove_prefix(3);
    if (validUtf8(bytes)) return std::string(bytes);
    std::string out;
    // Each byte is its own code point in Latin-1, so 0xE9 becomes the two bytes 0xC3 0xA9. The
    // cast to unsigned keeps bytes from 0x80 up from turning into huge code points.
    for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// A carriage return counts as a blank, so lines ending in "\r\n" need no other treatment once they
// are split at '\n'.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Changes ASCII letters only and does not depend on the locale, so the bytes of UTF-8 characters
// pass through untouched.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The words of one line: bare words, or "quoted text" (no escapes).
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    bool atEnd() {
        skipSpace();
        return rest_.empty();
    }
    // The next word; nullopt at the end or at an unclosed quote (`*unclosed` set).
    std::optional<std::string> next(bool* unclosed = nullptr) {
        skipSpace();
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() == '"') {
            const size_t close = rest_.find('"', 1);
            if (close == std::string_view::npos) {
                if (unclosed) *unclosed = true;
                return std::nullopt;
            }
            std::string word(rest_.substr(1, close - 1));
            rest_.remove_prefix(close + 1);
            return word;
        }
        size_t end = 0;
        while (end < rest_.size() && !isSpace(rest_[end])) ++end;
        std::string word(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return word;
    }
    // What is left, without surrounding blanks.
    std::string_view remainder() {
        skipSpace();
        std::string_view r = rest_;
        while (!r.empty() && isSpace(r.back())) r.remove_suffix(1);
        return r;
    }

private:
    void skipSpace() {
        while (!rest_.empty() && isSpace(rest_.front())) rest_.remove_prefix(1);
    }
    // A view into the line given to the constructor, so that text must outlive this object. The
    // words handed out by next() are copies, but remainder() returns a view into the same text.
    std::string_view rest_;
};

// Reads an unsigned decimal number of at most `digits` digits; signs, blanks and empty text are
// refused. The length limit also keeps `value` from overflowing, as callers ask for four digits at
// most.
std::optional<int> smallNumber(std::string_view text, int digits) {
    if (text.empty() || text.size() > static_cast<size_t>(digits)) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "mm:ss:ff" in sectors.
std::optional<int32_t> cueTime(std::string_view text) {
    const size_t a = text.find(':');
    const size_t b = a == std::string_view::npos ? a : text.find(':', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const auto m = smallNumber(text.substr(0, a), 3);
    const auto s = smallNumber(text.substr(a + 1, b - a - 1), 2);
    const auto f = smallNumber(text.substr(b + 1), 2);
    if (!m || !s || !f || *m > kMaxMinutes || *s >= kSecondsPerMinute || *f >= kSectorsPerSecond) return std::nullopt;
    return (*m * kSecondsPerMinute + *s) * kSectorsPerSecond + *f;
}

// The reverse of cueTime, for messages: 15415 sectors print as "03:25:40". Minutes take more than
// two digits when they need them.
std::string timeText(int64_t sectors) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(sectors / (kSecondsPerMinute * kSectorsPerSecond)),
                  static_cast<long long>(sectors / kSectorsPerSecond % kSecondsPerMinute),
                  static_cast<long long>(sectors % kSectorsPerSecond));
    return text;
}

// Bytes per sector of a track mode in a raw file; nullopt for an unknown mode.
std::optional<int> modeSectorBytes(const std::string& mode, bool* audio) {
    *audio = mode == "AUDIO" || mode == "CDG";
    if (mode == "AUDIO") return kAudioSectorBytes;
    if (mode == "CDG") return 2448;  // audio followed by 96 bytes of subchannel
    const size_t slash = mode.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string kind = mode.substr(0, slash);
    const auto bytes = smallNumber(std::string_view(mode).substr(slash + 1), 4);
    if ((kind != "MODE1" && kind != "MODE2" && kind != "CDI") || !bytes) return std::nullopt;
    if (*bytes != 2048 && *bytes != 2324 && *bytes != 2328 && *bytes != 2336 && *bytes != 2352) return std::nullopt;
    return *bytes;
}

// Stores the reason if the caller wants one; `error` may be null.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string badTime(const std::string& word) {
    return fillText(KARVO_TEXT("karvo", "bad time \"%1\" (mm:ss:ff, 75 frames a second)"), {word});
}

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

// Tracks without any text are left out, so an entry is matched to its track by number and not by
// its place in the list.
std::optional<CdText> CueSheet::cdText() const {
    CdText text{performer, title, songwriter, {}};
    for (const Track& t : tracks)
        if (!t.title.empty() || !t.performer.empty() || !t.songwriter.empty())
            text.tracks.push_back({t.number, t.performer, t.title, t.songwriter});
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<CueSheet> parseCueSheet(std::string_view bytes, std::string* error) {
    const std::string text = toUtf8(bytes);
    CueSheet sheet;
    int lineNumber = 0;
    // Carries over from one track to the next, so a track cannot start before the last index of
    // the track ahead of it.
    int32_t lastPosition = 0;  // the latest index in the current file
    // `why` is made by fillText, so that it shows translated inside the line's message.
    auto refuse = [&](const std::string& why) -> std::optional<CueSheet> {
        fail(error, fillText(KARVO_TEXT("karvo", "line %1 of the cue sheet: %2"), {std::to_string(lineNumber), why}));
        return std::nullopt;
    };
    // Checks the latest track once no more of its lines can follow: at the next TRACK and at the
    // end of the sheet. The message names the line of the faulty track, not the current one, which
    // is why callers pass it to fail and not to refuse.
    auto closeTrack = [&]() -> std::string {
        if (sheet.tracks.empty()) return {};
        const CueSheet::Track& t = sheet.tracks.back();
        const bool hasOne = std::any_of(t.indexes.begin(), t.indexes.end(), [](const auto& i) { return i.number == 1; });
        return hasOne ? std::string()
                      : fillText(KARVO_TEXT("karvo", "line %1 of the cue sheet: track %2 has no INDEX 01"),
                                 {std::to_string(t.line), twoDigits(t.number)});
    };

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;

        Words words(line);
        const auto first = words.next();
        if (!first) continue;
        const std::string keyword = upper(*first);
        // Fetched anew for each line, because adding a track can move the vector's elements.
        CueSheet::Track* track = sheet.tracks.empty() ? nullptr : &sheet.tracks.back();

        if (keyword == "FILE") {
            bool unclosed = false;
            std::string name;
            std::string type;
            if (words.remainder().starts_with('"')) {
                const auto quoted = words.next(&unclosed);
                if (unclosed) return refuse(fillText(KARVO_TEXT("karvo", "the file name has no closing quote"), {}));
                // Has a value here: the remainder starts with a quote, so next() can only fail on
                // an unclosed one.
                name = *quoted;
                type = upper(std::string(words.remainder()));
            } else {
                // An unquoted name may hold blanks: the type is the last word.
                const std::string_view rest = words.remainder();
                // For `my disc.bin BINARY` the split falls after the last blank, giving the type
                // BINARY and the name "my disc.bin". With a single word the split is 0, the name
                // stays empty and the line is refused below.
                size_t split = rest.size();
                while (split > 0 && !isSpace(rest[split - 1])) --split;
                type = upper(rest.substr(split));
                std::string_view n = rest.substr(0, split);
                while (!n.empty() && isSpace(n.back())) n.remove_suffix(1);
                name = std::string(n);
            }
            if (name.empty()) return refuse(fillText(KARVO_TEXT("karvo", "FILE names no file"), {}));
            CueSheet::FileType fileType;
            if (type == "BINARY") {
                fileType = CueSheet::FileType::Binary;
            } else if (type == "MOTOROLA") {
                fileType = CueSheet::FileType::Motorola;
            } else if (type == "WAVE" || type == "AIFF" || type == "FLAC") {
                fileType = CueSheet::FileType::Sound;
            } else if (type == "MP3") {
                return refuse(fillText(
                    KARVO_TEXT("karvo",
                               "%1 is an MP3 file; only BINARY, MOTOROLA, WAVE, AIFF and FLAC files can be played"),
                    {name}));
            } else {
                return refuse(fillText(
                    KARVO_TEXT("karvo", "unknown file type \"%1\" for %2 (BINARY, MOTOROLA, WAVE, AIFF or FLAC)"),
                    {type, name}));
            }
            sheet.files.push_back({name, fileType, lineNumber});
            // Positions count from the start of their own file, so the order check begins again.
            // The current track stays open, which lets its INDEX 00 stand in one file and its
            // INDEX 01 in the next.
            lastPosition = 0;
        } else if (keyword == "TRACK") {
            if (sheet.files.empty()) return refuse(fillText(KARVO_TEXT("karvo", "TRACK before any FILE"), {}));
            if (std::string problem = closeTrack(); !problem.empty()) {
                fail(error, std::move(problem));
                return std::nullopt;
            }
            const std::string numberText = words.next().value_or("");
            const auto number = smallNumber(numberText, 3);
            if (!number || *number < 1 || *number > kMaxTrack)
                return refuse(
                    fillText(KARVO_TEXT("karvo", "the cue sheet names track \"%1\"; tracks are numbered 1 to 99"),
                             {numberText}));
            // Numbers must rise but may skip, so track 3 can follow track 1.
            if (track && *number <= track->number)
                return refuse(fillText(KARVO_TEXT("karvo", "track %1 comes after track %2; tracks must rise"),
                                       {twoDigits(*number), twoDigits(track->number)}));
            CueSheet::Track t;
            t.number = *number;
            const std::string mode = upper(words.next().value_or(""));
            const auto bytesPerSector = modeSectorBytes(mode, &t.audio);
            if (!bytesPerSector) return refuse(fillText(KARVO_TEXT("karvo", "unknown track mode \"%1\""), {mode}));
            t.sectorBytes = *bytesPerSector;
            t.line = lineNumber;
            sheet.tracks.push_back(std::move(t));
        } else if (keyword == "INDEX") {
            if (!track) return refuse(fillText(KARVO_TEXT("karvo", "INDEX before any TRACK"), {}));
            const std::string numberText = words.next().value_or("");
            const auto number = smallNumber(numberText, 2);
            if (!number || *number > kMaxIndex)
                return refuse(fillText(KARVO_TEXT("karvo", "bad index number \"%1\""), {numberText}));
            const std::string timeWord = words.next().value_or("");
            const auto position = cueTime(timeWord);
            if (!position) return refuse(badTime(timeWord));
            // The first index of a track may be 0 or 1, and each later one must be one higher than
            // the last. A track that opens with INDEX 02 is therefore refused with 1 as the
            // expected number.
            const int expected = track->indexes.empty() ? (*number == 0 ? 0 : 1) : track->indexes.back().number + 1;
            if (*number != expected)
                return refuse(fillText(KARVO_TEXT("karvo", "INDEX %1 of track %2 out of order (INDEX %3 expected)"),
                                       {twoDigits(*number), twoDigits(track->number), twoDigits(expected)}));
            // An equal position passes here; tracks that end up without length are caught in
            // layOutCueSheet.
            if (*position < lastPosition)
                return refuse(fillText(KARVO_TEXT("karvo", "INDEX at %1 lies before the previous index %2"),
                                       {timeWord, timeText(lastPosition)}));
            lastPosition = *position;
            // There is at least one file at this point, since a track cannot exist without one, so
            // the subtraction cannot wrap.
            track->indexes.push_back({*number, sheet.files.size() - 1, *position});
        } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
            if (!track) return refuse(fillText(KARVO_TEXT("karvo", "%1 before any TRACK"), {keyword}));
            const std::string timeWord = words.next().value_or("");
            const auto length = cueTime(timeWord);
            if (!length) return refuse(badTime(timeWord));
            if (keyword == "PREGAP") {
                // A pregap lies ahead of all the track's data, so it must be known before its
                // first index.
                if (!track->indexes.empty())
                    return refuse(fillText(KARVO_TEXT("karvo", "PREGAP after an INDEX of its track"), {}));
                track->pregap = *length;
            } else {
                track->postgap = *length;
            }
        } else if (keyword == "FLAGS") {
            if (!track) return refuse(fillText(KARVO_TEXT("karvo", "FLAGS before any TRACK"), {}));
            while (const auto flag = words.next())
                if (upper(*flag) == "PRE") track->preEmphasis = true;
        } else if (keyword == "TITLE" || keyword == "PERFORMER" || keyword == "SONGWRITER") {
            // Takes the whole rest of the line, so text without quotes keeps its blanks. Only an
            // outer pair of quotes is removed; the size test stops a lone quote from being counted
            // as both ends.
            std::string value(words.remainder());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            // Before the first TRACK these lines describe the disc, afterwards the latest track.
            std::string& field = keyword == "TITLE"       ? (track ? track->title : sheet.title)
                                 : keyword == "PERFORMER" ? (track ? track->performer : sheet.performer)
                                                          : (track ? track->songwriter : sheet.songwriter);
            field = std::move(value);
        } else if (keyword == "CDTEXTFILE") {
            bool unclosed = false;
            const auto name = words.next(&unclosed);
            if (unclosed || !name) return refuse(fillText(KARVO_TEXT("karvo", "CDTEXTFILE names no file"), {}));
            sheet.cdTextFile = *name;
        }
        // REM, CATALOG, ISRC and the extended CD-Text keywords change nothing that plays.
    }
    if (sheet.tracks.empty()) {
        fail(error, KARVO_TEXT("karvo", "the cue sheet names no tracks"));
        return std::nullopt;
    }
    // The last track has no following TRACK line to trigger this check.
    if (std::string problem = closeTrack(); !problem.empty()) {
        fail(error, std::move(problem));
        return std::nullopt;
    }
    return sheet;
}

std::optional<CueLayout> layOutCueSheet(const CueSheet& sheet, const std::vector<int64_t>& fileLengths,
                                        std::string* error) {
    if (fileLengths.size() != sheet.files.size()) {
        fail(error, KARVO_TEXT("karvo", "a length is needed for each file"));
        return std::nullopt;
    }
    auto refuse = [&](std::string why) -> std::optional<CueLayout> {
        fail(error, std::move(why));
        return std::nullopt;
    };
    CueLayout out;
    // -1 means not placed yet.
    std::vector<int64_t> indexOne(sheet.tracks.size(), -1);  // disc sector of each track's INDEX 01
    std::vector<int64_t> fileSectors(sheet.files.size(), 0);
    // The next free sector of the disc; both file data and silence move it forward.
    int64_t disc = 0;
    size_t next = 0;       // the next track to start
    int current = -1;      // the track whose data is being laid out; -1 before the first
    // Moves the disc position but not the position in the file. A length of zero adds no stretch.
    auto silence = [&](int64_t sectors) {
        if (sectors <= 0) return;
        out.stretches.push_back({static_cast<int32_t>(disc), static_cast<int32_t>(sectors), std::nullopt, 0, 0});
        disc += sectors;
    };
    constexpr int64_t kMaxDiscSectors = int64_t{1} << 30;  // keeps sector numbers in 32 bits

    for (size_t f = 0; f < sheet.files.size(); ++f) {
        const CueSheet::File& file = sheet.files[f];
        const bool raw = file.type != CueSheet::FileType::Sound;
        const int64_t length = std::max<int64_t>(fileLengths[f], 0);
        // Looks up `current` at the time of the call, so in a raw file the size changes as soon as
        // another track becomes current. Data ahead of the first track counts as audio sectors.
        auto units = [&] {
            if (!raw) return int64_t{kFramesPerSector};
            return int64_t{current >= 0 ? sheet.tracks[static_cast<size_t>(current)].sectorBytes : kAudioSectorBytes};
        };
        int64_t pos = 0;     // sectors of the file laid out
        // Kept apart from `pos` because tracks in one raw file can differ in sector size: 1000
        // sectors of 2048 bytes put the next track at byte 2048000, whatever its own size is.
        int64_t offset = 0;  // bytes or frames of the file laid out
        const int64_t fileDisc = disc;
        // Rounds up, so a partly filled last sector counts: 5000 bytes at 2352 a sector make 3.
        auto sectorsLeft = [&] { return (length - offset + units() - 1) / units(); };
        // Lays the file out up to sector `to`, using the current track's sector size. Call it
        // before `current` changes.
        auto layFile = [&](int64_t to) {
            if (to <= pos) return;
            out.stretches.push_back({static_cast<int32_t>(disc), static_cast<int32_t>(to - pos), f, offset,
                                     static_cast<int>(units())});
            disc += to - pos;
            offset += (to - pos) * units();
            pos = to;
        };
        // Finds track `t`'s INDEX 01 in this file and converts it to a disc sector, given that
        // file sector `from` lies at `discAtFrom`. With INDEX 00 at 300 laid at disc sector 10300,
        // an INDEX 01 at 450 comes out at 10450.
        auto placeIndexOne = [&](size_t t, int64_t from, int64_t discAtFrom) {
            for (const CueSheet::Index& i : sheet.tracks[t].indexes)
                if (i.file == f && i.number == 1 && i.sector >= from) indexOne[t] = discAtFrom + (i.sector - from);
        };
        // A track begun in an earlier file may have its INDEX 01 here.
        if (current >= 0) placeIndexOne(static_cast<size_t>(current), 0, fileDisc);
        // Takes the tracks whose first index lies in this file. A file in which no track starts is
        // laid out whole as part of the current track.
        while (next < sheet.tracks.size() && sheet.tracks[next].indexes.front().file == f) {
            const CueSheet::Track& t = sheet.tracks[next];
            const int64_t at = t.indexes.front().sector;
            if (at > pos + sectorsLeft())
                return refuse(fillText(
                    KARVO_TEXT("karvo", "track %1 lies beyond the end of %2 (it starts at %3, the file holds %4)"),
                    {std::to_string(t.number), file.name, timeText(at), timeText(pos + sectorsLeft())}));
            if (!raw && !t.audio)
                return refuse(fillText(KARVO_TEXT("karvo", "track %1 is a data track in the sound file %2"),
                                       {std::to_string(t.number), file.name}));
            // The order matters: the previous track's data comes first, then its postgap, then
            // this track's pregap. Only then is INDEX 01 placed, so that it counts the silence
            // before it.
            layFile(at);
            if (current >= 0) silence(sheet.tracks[static_cast<size_t>(current)].postgap);
            if (next > 0) silence(t.pregap);
            placeIndexOne(next, at, disc);
            current = static_cast<int>(next++);
        }
        layFile(pos + sectorsLeft());
        // Includes the padded last sector and serves as the limit for the index checks below.
        fileSectors[f] = pos;
        // Tested once the file's data and gaps are counted, so a layout that is too long is
        // refused before it can be returned.
        if (disc > kMaxDiscSectors) return refuse(KARVO_TEXT("karvo", "the files are too long for a disc"));
    }
    if (current >= 0) silence(sheet.tracks[static_cast<size_t>(current)].postgap);
    out.sectors = static_cast<int32_t>(disc);

    for (size_t t = 0; t < sheet.tracks.size(); ++t) {
        const CueSheet::Track& track = sheet.tracks[t];
        // The loop above checked only the first index of each track, so the others are compared
        // here, when all file lengths in sectors are known.
        for (const CueSheet::Index& i : track.indexes)
            if (i.sector > fileSectors[i.file])
                return refuse(fillText(
                    KARVO_TEXT("karvo", "track %1 lies beyond the end of %2 (INDEX %3 at %4, the file holds %5)"),
                    {std::to_string(track.number), sheet.files[i.file].name, twoDigits(i.number), timeText(i.sector),
                     timeText(fileSectors[i.file])}));
        // A track runs up to the next INDEX 01, so the next track's INDEX 00 part and pregap count
        // towards this one. With INDEX 01 at 0 and 15415, the first track is 15415 sectors long.
        const int64_t end = t + 1 < sheet.tracks.size() ? indexOne[t + 1] : disc;
        if (indexOne[t] < 0 || end <= indexOne[t]) {
            // The result is used without a test, which holds because the parser refuses a track
            // that has no INDEX 01.
            const CueSheet::Index& one = *std::find_if(track.indexes.begin(), track.indexes.end(),
                                                       [](const auto& i) { return i.number == 1; });
            // An INDEX 01 exactly at the end of its file passes the check above but has no data,
            // so it is reported as lying beyond the end.
            if (one.sector >= fileSectors[one.file])
                return refuse(fillText(KARVO_TEXT("karvo", "track %1 lies beyond the end of %2"),
                                       {std::to_string(track.number), sheet.files[one.file].name}));
            return refuse(fillText(KARVO_TEXT("karvo", "track %1 has no length"), {std::to_string(track.number)}));
        }
        out.tracks.push_back({track.number, static_cast<int32_t>(indexOne[t]), static_cast<int32_t>(end - indexOne[t]),
                              track.audio, track.preEmphasis});
    }
    return out;
}

}  // namespace karvo
