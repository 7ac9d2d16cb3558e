/*
 * Turns the demo tracks' note times into singable songs and stores them with a disc record in the
 * data folder. Each track's words are cut into syllables, one is paired with each note from the
 * first second on, and the encoded song goes to its own file. The disc and track records share one
 * key built from the track lengths, and each track record names its song file. The database is
 * saved last, so a song that cannot be written ends the work before any record is stored.
 */
#include "demo_songs.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string_view>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/database_files.h"
#include "database/records.h"
#include "lyrics/song.h"
#include "lyrics/song_format.h"

namespace karvo {
namespace {

constexpr double kIntroS = 1.0;

// Words with "^" between their syllables; a song sings them over and over,
// one syllable a note, a line ending after each verse.
struct DemoLyrics {
    std::string name;
    std::vector<std::string> verses;  // one per part; a single verse for one voice
};

// Matched to tracks by position, so the order here decides which track gets which words. An empty
// verse list still gives the track its name but no song.
const std::vector<DemoLyrics>& demoLyrics() {
    static const std::vector<DemoLyrics> lyrics = {
        {"Walking Song", {"Walk^ing down the road to^day, sing^ing all the way, hum^ming on a"}},
        {"Waltz for Two",
         {"Turn a^round and round we go, light^ly on our toes,",
          "Fol^low me and hold my hand, dance a^cross the land,"}},
        {"Quick Step", {}},
        {"Slow Bells", {"Ring the bells so slow^ly, hear them sing^ing low^ly, far a^way"}},
    };
    return lyrics;
}

struct Syl {
    std::string text;
    SyllableKind kind;
};

// The separator after a syllable decides its kind: "a^round and" gives "a" as Syllable and "round"
// as EndWord. Doubled separators add nothing, because an empty piece is dropped.
std::vector<Syl> syllablesOf(std::string_view verse) {
    std::vector<Syl> out;
    std::string cur;
    for (char c : verse) {
        if (c == '^' || c == ' ') {
            if (!cur.empty()) out.push_back({cur, c == '^' ? SyllableKind::Syllable : SyllableKind::EndWord});
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back({cur, SyllableKind::EndLine});
    return out;
}

// Needs at least one verse, since the turn is taken modulo the number of parts, and syllables in
// the verses, since only a syllable moves on to the next note. Note starts must ascend.
Song makeSong(const DemoLyrics& lyrics, const DemoTrack& track, int32_t trackStartMs) {
    Song song;
    const int parts = static_cast<int>(lyrics.verses.size());
    std::vector<std::vector<Syl>> verses;
    for (const auto& v : lyrics.verses) verses.push_back(syllablesOf(v));
    // A duet takes turns verse by verse: each part sings a verse's worth of
    // notes, then rests while the other sings.
    // The first second is the band's alone; a syllable at the disc's very
    // start would also read as untimed (time 0).
    size_t note = 0;
    while (note < track.noteStartsS.size() && track.noteStartsS[note] < kIntroS) ++note;
    // With the two 12-syllable waltz verses, sung notes 0 to 11 go to the first part, 12 to 23 to
    // the second, and 24 starts the first verse again.
    for (int turn = 0; note < track.noteStartsS.size(); ++turn) {
        const int part = turn % parts;
        for (size_t i = 0; i < verses[part].size() && note < track.noteStartsS.size(); ++i, ++note) {
            const Syl& s = verses[part][i];
            // Notes may run out in mid-verse; the final one closes its line all the same.
            const bool last = i + 1 == verses[part].size() || note + 1 == track.noteStartsS.size();
            // Times count from the start of the disc: a note 1.25 s into a track that starts at
            // 180000 ms is stored as 181250.
            const int32_t time = trackStartMs + static_cast<int32_t>(std::lround(track.noteStartsS[note] * 1000));
            appendSyllable(song, part + 1, s.text, last ? SyllableKind::EndLine : s.kind, time);
        }
    }
    return song;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    if (error) *error = "cannot write " + path.string();
    return false;
}

}  // namespace

bool writeDemoSongs(const std::filesystem::path& dataDir, const std::vector<DemoTrack>& tracks, std::string* error) {
    registerDatabaseTypes();
    registerSongTypes();
    std::error_code ec;
    std::filesystem::create_directories(dataDir / kSongsDirName / kTradeDirName, ec);
    if (ec) {
        if (error) *error = "cannot create " + (dataDir / kSongsDirName).string() + ": " + ec.message();
        return false;
    }
    std::vector<int32_t> lengths;
    for (const DemoTrack& t : tracks) lengths.push_back(t.seconds);
    const std::string key = makeDiscKey(lengths);

    Database db;
    auto disc = std::make_unique<DiscRecord>();
    disc->discKey = key;
    disc->lastPosition = "0";
    disc->artist = "Karvo CD";
    disc->title = "Demo Songs";
    db.discCollection().insert(disc);

    int32_t trackStartMs = 0;  // each track starts on the sector after the last one's whole seconds
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Tracks beyond the list get no words: the fifth is named "Track 5" and keeps "No File".
        const DemoLyrics* lyrics = i < demoLyrics().size() ? &demoLyrics()[i] : nullptr;
        auto record = std::make_unique<TrackRecord>();
        record->number = static_cast<int16_t>(number);
        record->discKey = key;
        record->name = lyrics ? lyrics->name : "Track " + std::to_string(number);
        record->file = "No File";
        if (lyrics && !lyrics->verses.empty()) {
            char name[16];
            // Track 1 becomes 10000001.KCD: 12 characters and the closing zero, which fit the 16
            // bytes.
            std::snprintf(name, sizeof name, "%08d.KCD", 10000000 + number);
            if (!writeBytes(dataDir / kSongsDirName / name, encodeSong(makeSong(*lyrics, tracks[i], trackStartMs)),
                            error))
                return false;
            record->file = name;
        }
        db.trackCollection().insert(record);
        // Tracks without a song count too, or every later song would be timed too early.
        trackStartMs += tracks[i].seconds * 1000;
    }
    DatabaseFiles files(dataDir.string());
    const SaveFailures saved = files.save(db);
    if (!saved.ok()) {
        if (error) *error = saved.lines.front();
        return false;
    }
    return true;
}

}  // namespace karvo
