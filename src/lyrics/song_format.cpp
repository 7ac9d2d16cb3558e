/*
 * Turns song files into Song values and back. Both object layouts are read through an
 * ObjectStream, whose objects are built by the load functions registered per type tag and then
 * copied into plain lists; the older fixed-size records are picked apart byte by byte instead.
 * Each reader returns a SongDecode holding either a song or a problem text, and a part or list
 * that fails to read ends the decoding, so no half-read song gets out. Writing exists for the
 * current layout alone and skips the object lists, so the tags and fields it emits must stay in
 * step with what the load functions expect.
 */
#include "lyrics/song_format.h"

#include <algorithm>
#include <cstring>

#include "database/buffered_file_stream.h"
#include "database/records.h"

namespace karvo {
namespace {

// The types a song file may hold, whatever the program registered at start-up.
const StreamRegistry& songRegistry() {
    // Built once, on the first call. Database types are included so that a foreign object in a
    // song file can still be built and then named in the problem text.
    static const StreamRegistry registry = [] {
        StreamRegistry r;
        registerDatabaseTypes(r);
        registerSongTypes(r);
        return r;
    }();
    return registry;
}

// The nouns go into messages through a(), which picks the article from the first letter.
std::string typeName(uint16_t tag) {
    switch (tag) {
        case kObjectCollectionTag:
            return "list";
        case kLegacySyllableTag:
            return "old syllable";
        case kSyllableTag:
            return "syllable";
        case kSyllableTextTag:
            return "syllable text";
        case kTrackRecordTag:
            return "track record";
        case kDiscRecordTag:
            return "disc record";
        case kDiscCollectionTag:
            return "disc collection";
        case kTrackCollectionTag:
            return "track collection";
        default:
            return "object of unknown type " + std::to_string(tag);
    }
}

// "a list", "an old syllable".
std::string a(const std::string& noun) {
    // The empty check matters: strchr also finds the terminating zero, so an empty noun would
    // count as starting with a vowel.
    const bool vowel = !noun.empty() && std::strchr("aeiou", noun[0]) != nullptr;
    return (vowel ? "an " : "a ") + noun;
}

// For a GetError the detail is taken as a type tag, with 0 and the list's own tag handled before
// the general wording.
std::string describeError(const ObjectStream& stream) {
    switch (stream.status()) {
        case StreamStatus::ReadError:
            return "the file ends early";
        case StreamStatus::AccessError:
            return "the system refused to read it: " + std::string(std::strerror(stream.statusDetail()));
        case StreamStatus::GetError:
            if (stream.statusDetail() == kObjectCollectionTag) return "a list count outside 0..16380";
            if (stream.statusDetail() == 0) return "an empty slot in a list";
            return a(typeName(stream.statusDetail())) + " where a list belongs";
        default:
            return streamStatusName(stream.status());
    }
}

// The song stays unset, which is how a failure shows besides the problem text. Object 0 means that
// the failure belongs to no particular object.
SongDecode failed(std::string problem, int object = 0, bool wrongItems = false) {
    SongDecode d;
    d.wrongItems = wrongItems;
    d.problem = std::move(problem);
    d.failedObject = object;
    return d;
}

// Reads one list (or an absent one) whose items must all be `Item`; sets
// `problem` when the stream fails or an item has another type.
template <class Item>
std::unique_ptr<ObjectCollection> readList(ObjectStream& stream, std::string& problem, bool& wrongItems) {
    // A null result has two meanings: an absent list leaves `problem` empty, a failure fills it.
    // Callers must look at `problem` to tell them apart.
    std::unique_ptr<ObjectCollection> list = stream.readObjectAs<ObjectCollection>();
    if (!stream.ok()) {
        problem = describeError(stream);
        return nullptr;
    }
    if (list && !list->allAre<Item>()) {
        wrongItems = true;
        // The lookup is dereferenced unchecked, so Item must be one of the types registered in
        // songRegistry().
        const uint16_t want = songRegistry().find(std::type_index(typeid(Item)))->tag;
        for (int i = 0; i < list->count(); ++i)
            if (!list->itemAs<Item>(i)) {
                problem = a(typeName(stream.tagOf(list->at(i)))) + " where " + a(typeName(want)) + " belongs";
                break;
            }
        return nullptr;
    }
    return list;
}

// Carries over limit and delta as well, so that saving the song again keeps the growth settings of
// the list.
template <class T>
SongList<T> emptyListLike(const ObjectCollection& list) {
    SongList<T> out;
    out.limit = static_cast<int16_t>(list.capacity().limit());
    out.delta = static_cast<int16_t>(list.capacity().delta());
    out.items.reserve(list.count());
    return out;
}

template <class Item>
void writeHeader(ObjectStream& stream, const SongList<Item>& list) {
    // The limit is raised to the count when it is smaller: 12 items under a limit of 10 are
    // written as count 12, limit 12.
    const auto count = static_cast<int16_t>(list.items.size());
    stream.writeWord(kObjectCollectionTag);
    stream.writeCollectionHeader({count, std::max(list.limit, count), list.delta});
}

// The fixed 21-byte text: up to the first zero, at most 20 bytes.
std::string fixedText(const uint8_t* field) {
    // Stops at index 20 at the latest, so a field without a zero still gives 20 bytes and the 21st
    // is not looked at.
    size_t n = 0;
    while (n < kLegacyTextBytes - 1 && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

// Assembled from bytes because the field at offset 22 of a record need not be aligned and the
// host's byte order must not matter. Four FF bytes give -1, the separator.
int32_t readLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

template <class Read>
SongDecode decodeBytes(std::span<const uint8_t> bytes, Read read) {
    // MemoryFile works on a vector it is given, so the span is copied first. The copy is declared
    // before the stream and therefore outlives it.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    BufferedFileStream stream(std::make_unique<MemoryFile>(copy), kSongBufferSize);
    return read(stream);
}

}  // namespace

void SyllableObject::store(ObjectStream& stream) const {
    stream.writeInteger(value.wordIndex);
    stream.writeByte(static_cast<uint8_t>(value.kind));
    stream.writeLongint(value.time);
}

// Fields must be read in the order store() writes them: index, kind, time. The kind is cast
// without a range check.
std::unique_ptr<SyllableObject> SyllableObject::load(ObjectStream& stream) {
    auto s = std::make_unique<SyllableObject>();
    s->value.wordIndex = stream.readInteger();
    s->value.kind = static_cast<SyllableKind>(stream.readByte());
    s->value.time = stream.readLongint();
    return s;
}

void SyllableTextObject::store(ObjectStream& stream) const { stream.writeText(text); }

std::unique_ptr<SyllableTextObject> SyllableTextObject::load(ObjectStream& stream) {
    auto t = std::make_unique<SyllableTextObject>();
    t->text = stream.readText();
    return t;
}

std::unique_ptr<LegacySyllableObject> LegacySyllableObject::load(ObjectStream& stream) {
    auto s = std::make_unique<LegacySyllableObject>();
    s->text = stream.readShortText();
    s->kind = static_cast<SyllableKind>(stream.readByte());
    s->time = stream.readLongint();
    return s;
}

void registerSongTypes(StreamRegistry& registry) {
    // Each tag is tested first, so a type already registered under it stays and a repeated call
    // adds nothing.
    if (!registry.find(kObjectCollectionTag)) registry.add<ObjectCollection>(kObjectCollectionTag);
    if (!registry.find(kLegacySyllableTag)) registry.add<LegacySyllableObject>(kLegacySyllableTag, false);
    if (!registry.find(kSyllableTag)) registry.add<SyllableObject>(kSyllableTag);
    if (!registry.find(kSyllableTextTag)) registry.add<SyllableTextObject>(kSyllableTextTag);
}

void writeSongRecord(ObjectStream& stream, const Song& song) {
    // Written from the lists directly: the same bytes as the objects would give.
    if (song.wordTable) {
        writeHeader(stream, *song.wordTable);
        for (const auto& entry : song.wordTable->items) {
            stream.writeWord(kSyllableTextTag);
            stream.writeText(entry.text);
        }
    } else {
        // A zero word stands for an absent list. An empty list that is present gets a header with
        // count 0 instead, so the two remain distinct on reading.
        stream.writeWord(0);
    }
    for (const auto& part : song.parts) {
        if (!part) {
            stream.writeWord(0);
            continue;
        }
        writeHeader(stream, *part);
        SyllableObject item;
        for (const auto& s : part->items) {
            stream.writeWord(kSyllableTag);
            item.value = s;
            item.store(stream);
        }
    }
}

std::vector<uint8_t> encodeSong(const Song& song) {
    std::vector<uint8_t> bytes;
    BufferedFileStream stream(std::make_unique<MemoryFile>(bytes), kSongBufferSize);
    writeSongRecord(stream, song);
    // Closed before the return so that buffered output has reached `bytes` by the time the vector
    // is handed back.
    stream.close();
    return bytes;
}

SongDecode readSong(ObjectStream& stream) {
    stream.setRegistry(&songRegistry());
    std::string problem;
    bool wrongItems = false;
    Song song;
    if (auto table = readList<SyllableTextObject>(stream, problem, wrongItems)) {
        song.wordTable = emptyListLike<SyllableText>(*table);
        for (int i = 0; i < table->count(); ++i)
            song.wordTable->items.push_back({std::move(table->itemAs<SyllableTextObject>(i)->text)});
    }
    int partCount = 0;
    // The word table is object 1 and part p is object p + 1, so a failure in part 3 is reported as
    // object 4.
    int object = 1;
    for (int p = 1; p <= kSongParts && problem.empty(); ++p) {
        ++object;
        auto list = readList<SyllableObject>(stream, problem, wrongItems);
        if (!list) continue;
        auto& part = song.part(p).emplace(emptyListLike<Syllable>(*list));
        for (int i = 0; i < list->count(); ++i) part.items.push_back(list->itemAs<SyllableObject>(i)->value);
        // Absent parts leave gaps without lowering the count: a file holding only parts 1 and 3
        // gives 3.
        partCount = p;
    }
    if (!problem.empty()) return failed(problem, object, wrongItems);
    // A text index outside the table would leave the syllable without a text.
    const size_t words = song.wordTable ? song.wordTable->items.size() : 0;
    // With a table of 3 texts, indexes 0 to 2 pass. Without a table even index 0 fails, while
    // parts that hold no syllables are still accepted.
    for (int p = 1; p <= kSongParts; ++p) {
        if (!song.part(p)) continue;
        for (const auto& s : song.part(p)->items)
            if (s.wordIndex < 0 || static_cast<size_t>(s.wordIndex) >= words)
                return failed("part " + std::to_string(p) + " names text " + std::to_string(s.wordIndex) +
                                  " of a table of " + std::to_string(words),
                              kSongParts + 1);
    }
    SongDecode d;
    d.song = std::move(song);
    d.partCount = partCount;
    return d;
}

SongDecode decodeSong(std::span<const uint8_t> bytes) { return decodeBytes(bytes, readSong); }

SongDecode readEarlierSong(ObjectStream& stream) {
    stream.setRegistry(&songRegistry());
    std::string problem;
    bool wrongItems = false;
    std::array<std::unique_ptr<ObjectCollection>, kSongParts> parts;
    int object = 0;
    for (auto& part : parts) {
        if (!problem.empty()) break;
        ++object;
        part = readList<LegacySyllableObject>(stream, problem, wrongItems);
    }
    // All ten parts are read before any syllable is appended, so a stream failure is reported
    // before the song is built.
    if (!problem.empty()) return failed(problem, object, wrongItems);
    SongDecode d;
    d.song.emplace();
    for (int p = 1; p <= kSongParts; ++p) {
        if (!parts[p - 1]) continue;
        // Set before the syllables are looked at, so a part that is empty or loses all its
        // syllables still counts.
        d.partCount = p;
        for (int i = 0; i < parts[p - 1]->count(); ++i) {
            const auto& s = *parts[p - 1]->itemAs<LegacySyllableObject>(i);
            if (!s.text.empty() && !appendSyllable(*d.song, p, s.text, s.kind, s.time))
                return failed("too many texts in part " + std::to_string(p));
        }
    }
    return d;
}

SongDecode decodeEarlierSong(std::span<const uint8_t> bytes) { return decodeBytes(bytes, readEarlierSong); }

SongDecode decodeLegacySong(std::span<const uint8_t> bytes, int32_t offsetMs) {
    // An empty file passes and gives a song without syllables and a part count of 1.
    if (bytes.size() % kLegacyRecordBytes != 0)
        return failed("the file ends inside a record, at byte " + std::to_string(bytes.size()));
    SongDecode d;
    d.song.emplace();
    int part = 1;
    for (size_t at = 0; at < bytes.size(); at += kLegacyRecordBytes) {
        const uint8_t* rec = bytes.data() + at;
        // A record holds the text in bytes 0 to 20, the kind in byte 21 and the time in bytes 22
        // to 25; the last four bytes are not used.
        const int32_t time = readLe32(rec + 22);
        // Tested before the text, so whatever text a separator carries is ignored.
        if (time == kLegacySeparator) {
            // Separators after the tenth part open no further part.
            if (part <= kSongParts) ++part;
            continue;
        }
        std::string text = fixedText(rec);
        // Skipped before the part check, so textless records after the tenth separator do not fail
        // the file.
        if (text.empty()) continue;
        if (part > kSongParts) return failed("syllables after part " + std::to_string(kSongParts));
        // Hundredths to milliseconds on the drive's scale, wrapping as a 32-bit value.
        auto ms = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(time) * 10 + offsetMs));
        // A record time of 150 with an offset of 2000 is stored as 150 × 10 + 2000 = 3500 ms.
        if (!appendSyllable(*d.song, part, text, static_cast<SyllableKind>(rec[21]), ms))
            return failed("too many syllables in part " + std::to_string(part));
    }
    // Ten or more separators leave `part` at 11, which is cut back to 10 here.
    d.partCount = std::min(part, kSongParts);
    return d;
}

}  // namespace karvo
