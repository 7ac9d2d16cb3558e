/*
 * Writes demo songs for a small disc and reads them back through the database and the song
 * decoder, as the player would find them. writeDemoSongs has to come first, since it makes both
 * the database files and the SONGS folder that the rest of the test opens. The decoded parts are
 * then compared with the note times the songs were made from.
 */
#include "demo_songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "database/database.h"
#include "database/database_files.h"
#include "lyrics/song_format.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

TEST(DemoSongsTest, TheDatabaseLinksEachTrackToASongTimedToItsNotes) {
    const auto dir = test::freshTestDir();
    // Three tracks of 10, 20 and 10 s; the second a duet, the third without a song.
    std::vector<DemoTrack> tracks = {{10, {0.0, 1.0, 1.5, 2.0}}, {20, {}}, {10, {1.0}}};
    // Notes run from 0.5 s to 15.0 s in half seconds. The one at 0.5 s gets no syllable, which
    // leaves 29 to be shared by the two parts.
    for (int i = 0; i < 30; ++i) tracks[1].noteStartsS.push_back(0.5 + 0.5 * i);  // enough for both voices
    std::string error;
    ASSERT_TRUE(writeDemoSongs(dir, tracks, &error)) << error;

    Database db;
    DatabaseFiles files(dir.string());
    ASSERT_TRUE(files.load(db).damaged.empty());
    // The key is the track lengths in seconds written one after another: 10, 20, 10.
    const std::string key = "102010";
    ASSERT_NE(db.disc(key), nullptr);
    struct Expect {
        int track;
        int parts;
        int32_t firstMs;
    };
    // Times count from the start of the disc. Track 1 skips its note at 0.0 s and begins at 1000
    // ms; track 2 starts at 10000 ms, so its note at 1.0 s is 11000.
    for (const Expect e : {Expect{1, 1, 1000}, Expect{2, 2, 11000}, Expect{3, 0, 0}}) {
        const TrackRecord* t = db.track(key, static_cast<int16_t>(e.track));
        ASSERT_NE(t, nullptr) << e.track;
        if (e.parts == 0) {
            EXPECT_EQ(t->file, "No File");
            continue;
        }
        std::ifstream in(dir / "SONGS" / t->file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const SongDecode song = decodeSong(bytes);
        ASSERT_TRUE(song.song) << song.problem;
        EXPECT_EQ(song.partCount, e.parts) << e.track;
        EXPECT_EQ(song.song->part(1)->items.front().time, e.firstMs) << "ms since sector 0 of the disc";
        size_t syllables = 0;
        for (int p = 1; p <= e.parts; ++p) {
            ASSERT_TRUE(song.song->part(p)) << "part " << p;
            syllables += song.song->part(p)->items.size();
        }
        const auto& notes = tracks[e.track - 1].noteStartsS;
        // The sum over the parts is compared, so a note lost or doubled between the voices shows.
        // Track 1 keeps three of its four notes.
        EXPECT_EQ(syllables,
                  static_cast<size_t>(std::count_if(notes.begin(), notes.end(), [](double s) { return s >= 1.0; })))
            << "one syllable a note after the first second";
    }
}

}  // namespace
}  // namespace karvo
