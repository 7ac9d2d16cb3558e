#include "lyrics/song_format.h"

#include <cstring>

namespace karvo {
namespace {

// Little-endian reads that remember the first failure.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    void fail(std::string why) {
        if (ok()) problem_ = std::move(why);
    }

    bool take(void* dst, size_t n) {
        if (!ok()) return false;
        if (bytes_.size() - pos_ < n) {
            fail("the file ends early, at byte " + std::to_string(bytes_.size()));
            return false;
        }
        std::memcpy(dst, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    uint16_t word() {
        uint8_t b[2] = {};
        take(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    int16_t integer() { return static_cast<int16_t>(word()); }
    uint8_t byte() {
        uint8_t b = 0;
        take(&b, 1);
        return b;
    }
    int32_t longint() {
        uint8_t b[4] = {};
        take(b, 4);
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    std::string text() {
        uint16_t n = word();
        std::string s(n, '\0');
        if (n > 0 && !take(s.data(), n)) return {};
        return s;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string problem_;
};

class Writer {
public:
    void word(uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void integer(int16_t v) { word(static_cast<uint16_t>(v)); }
    void byte(uint8_t v) { out.push_back(v); }
    void longint(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void text(const std::string& s) {
        word(static_cast<uint16_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

template <class T>
void putHeader(Writer& w, const SongList<T>& list) {
    w.word(kTagCollection);
    w.integer(static_cast<int16_t>(list.items.size()));
    w.integer(std::max<int16_t>(list.limit, static_cast<int16_t>(list.items.size())));
    w.integer(list.delta);
}

const char* tagName(uint16_t tag) {
    switch (tag) {
        case kTagCollection:
            return "list";
        case kTagLegacySyllable:
            return "old syllable";
        case kTagSyllable:
            return "syllable";
        case kTagSyllableText:
            return "syllable text";
        case 1003:
            return "track record";
        case 1004:
            return "disc record";
        case 1005:
            return "disc collection";
        case 1006:
            return "track collection";
        default:
            return nullptr;
    }
}

void failOnTag(Reader& r, uint16_t tag, const char* wanted) {
    if (const char* name = tagName(tag))
        r.fail(std::string("a ") + name + " where a " + wanted + " belongs");
    else
        r.fail("unknown object type " + std::to_string(tag));
}

// Reads a list object (or an absent one) whose items all have `itemTag`;
// `item` reads one item's fields.
template <class T, class ReadItem>
std::optional<SongList<T>> readList(Reader& r, uint16_t itemTag, const char* itemName, ReadItem item) {
    uint16_t tag = r.word();
    if (!r.ok() || tag == kTagAbsent) return std::nullopt;
    if (tag != kTagCollection) {
        failOnTag(r, tag, "list");
        return std::nullopt;
    }
    int16_t count = r.integer();
    int16_t limit = r.integer();
    int16_t delta = r.integer();
    if (!r.ok()) return std::nullopt;
    if (count < 0 || count > kMaxListItems) {
        r.fail("a list of " + std::to_string(count) + " items");
        return std::nullopt;
    }
    SongList<T> list;
    list.limit = static_cast<int16_t>(std::min<int>(kMaxListItems, std::max<int>(limit, count)));
    list.delta = delta;
    list.items.reserve(count);
    for (int i = 0; i < count && r.ok(); ++i) {
        uint16_t t = r.word();
        if (!r.ok()) break;
        if (t != itemTag) {
            failOnTag(r, t, itemName);
            break;
        }
        list.items.push_back(item(r));
    }
    if (!r.ok()) return std::nullopt;
    return list;
}

Syllable readSyllable(Reader& r) {
    Syllable s;
    s.wordIndex = r.integer();
    s.kind = static_cast<SyllableKind>(r.byte());
    s.time = r.longint();
    return s;
}

struct LegacySyllable {
    std::string text;
    SyllableKind kind = SyllableKind::Syllable;
    int32_t time = 0;
};

// The fixed 21-byte text: up to the first zero, at most 20 bytes.
std::string fixedText(const uint8_t* field) {
    size_t n = 0;
    while (n < kLegacyTextBytes - 1 && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

LegacySyllable readLegacySyllable(Reader& r) {
    uint8_t field[kLegacyTextBytes] = {};
    r.take(field, sizeof field);
    LegacySyllable s;
    s.text = fixedText(field);
    s.kind = static_cast<SyllableKind>(r.byte());
    s.time = r.longint();
    return s;
}

SongDecode failed(std::string problem) {
    SongDecode d;
    d.problem = std::move(problem);
    return d;
}

int32_t readLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeSong(const Song& song) {
    Writer w;
    if (song.wordTable) {
        putHeader(w, *song.wordTable);
        for (const auto& entry : song.wordTable->items) {
            w.word(kTagSyllableText);
            w.text(entry.text);
        }
    } else {
        w.word(kTagAbsent);
    }
    for (const auto& part : song.parts) {
        if (!part) {
            w.word(kTagAbsent);
            continue;
        }
        putHeader(w, *part);
        for (const auto& s : part->items) {
            w.word(kTagSyllable);
            w.integer(s.wordIndex);
            w.byte(static_cast<uint8_t>(s.kind));
            w.longint(s.time);
        }
    }
    return std::move(w.out);
}

SongDecode DecodeSong(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    Song song;
    song.wordTable = readList<SyllableText>(r, kTagSyllableText, "syllable text",
                                            [](Reader& in) { return SyllableText{in.text()}; });
    int partCount = 0;
    for (int p = 1; p <= kSongParts && r.ok(); ++p) {
        song.part(p) = readList<Syllable>(r, kTagSyllable, "syllable", readSyllable);
        if (song.part(p)) partCount = p;
    }
    if (!r.ok()) return failed(r.problem());
    size_t words = song.wordTable ? song.wordTable->items.size() : 0;
    for (int p = 1; p <= kSongParts; ++p) {
        if (!song.part(p)) continue;
        for (const auto& s : song.part(p)->items)
            if (s.wordIndex < 0 || static_cast<size_t>(s.wordIndex) >= words)
                return failed("part " + std::to_string(p) + " names text " + std::to_string(s.wordIndex) +
                              " of a table of " + std::to_string(words));
    }
    SongDecode d;
    d.song = std::move(song);
    d.partCount = partCount;
    return d;
}

SongDecode DecodeEarlierSong(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    std::array<std::optional<SongList<LegacySyllable>>, kSongParts> parts;
    for (auto& part : parts) {
        if (!r.ok()) break;
        part = readList<LegacySyllable>(r, kTagLegacySyllable, "old syllable", readLegacySyllable);
    }
    if (!r.ok()) return failed(r.problem());
    SongDecode d;
    d.song.emplace();
    for (int p = 1; p <= kSongParts; ++p) {
        if (!parts[p - 1]) continue;
        d.partCount = p;
        for (const auto& s : parts[p - 1]->items)
            if (!s.text.empty() && !AppendSyllable(*d.song, p, s.text, s.kind, s.time))
                return failed("too many texts in part " + std::to_string(p));
    }
    return d;
}

SongDecode DecodeLegacySong(std::span<const uint8_t> bytes, int32_t offsetMs) {
    if (bytes.size() % kLegacyRecordBytes != 0)
        return failed("the file ends inside a record, at byte " + std::to_string(bytes.size()));
    SongDecode d;
    d.song.emplace();
    int part = 1;
    for (size_t at = 0; at < bytes.size(); at += kLegacyRecordBytes) {
        const uint8_t* rec = bytes.data() + at;
        int32_t time = readLe32(rec + 22);
        if (time == kLegacySeparator) {
            // Separators after the last part start no further part.
            if (part < kSongParts)
                ++part;
            else if (part == kSongParts)
                part = kSongParts + 1;
            continue;
        }
        std::string text = fixedText(rec);
        if (text.empty()) continue;
        if (part > kSongParts) return failed("syllables after part " + std::to_string(kSongParts));
        // Hundredths to milliseconds on the drive's scale, wrapping as a 32-bit value.
        auto ms = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(time) * 10 + offsetMs));
        if (!AppendSyllable(*d.song, part, text, static_cast<SyllableKind>(rec[21]), ms))
            return failed("too many syllables in part " + std::to_string(part));
    }
    d.partCount = std::min(part, kSongParts);
    return d;
}

}  // namespace karvo
