// Lyrics files into a track's song through the song files, and the demo
// songs out through each format and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/database_files.h"
#include "demo_songs.h"
#include "lyrics/lyrics_exchange.h"
#include "lyrics/song_files.h"
#include "lyrics/song_format.h"
#include "platform/text.h"
#include "song_fakes.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::slurp;

std::vector<uint8_t> bytesOf(const fs::path& path) {
    const std::string s = slurp(path);
    return {s.begin(), s.end()};
}

// Words of each line with the line's first time: what a plain LRC keeps.
std::vector<std::string> lineWords(const TimedLyrics& lyrics) {
    std::vector<std::string> out;
    for (size_t p = 0; p < lyrics.parts.size(); ++p) {
        bool lineStart = true;
        for (const TimedSyllable& s : lyrics.parts[p]) {
            // The time is rounded to hundredths of a second, the finest an LRC time tag holds
            // here: 1234 becomes 1230 and 1236 becomes 1240. Without that the original and the
            // song read back would differ by the rounding alone.
            if (lineStart) out.push_back("P" + std::to_string(p + 1) + " @" + std::to_string((s.ms + 5) / 10 * 10) + ":");
            out.back() += (lineStart || out.back().back() != '^' ? " " : "") + s.text;
            // The caret is a temporary mark that the word goes on, so that the next syllable is
            // joined without a blank.
            if (s.kind == SyllableKind::Syllable) out.back() += '^';
            lineStart = s.kind == SyllableKind::EndLine;
        }
    }
    // The marks are taken out once the lines are complete, which turns "hel^lo world" into "hello
    // world". A plain LRC keeps no division into syllables, so the original has to lose its own
    // before the two can be compared.
    for (std::string& line : out)
        for (size_t i; (i = line.find("^ ")) != std::string::npos || (i = line.find('^')) != std::string::npos;)
            line.erase(i, line[i + 1] == ' ' ? 2 : 1);
    return out;
}

TEST(LyricsExchange, DemoSongsComeBackThroughEveryFormat) {
    const auto dir = test::freshTestDir();
    // Track 3 is given a single note and is the one that ends up without a song. Its length still
    // counts for the start of track 4.
    std::vector<DemoTrack> tracks = {{10, {}}, {20, {}}, {10, {1.0}}, {12, {}}};
    for (double t = 0.3; t < 9.5; t += 0.37) tracks[0].noteStartsS.push_back(t);
    for (double t = 0.5; t < 19.5; t += 0.29) tracks[1].noteStartsS.push_back(t);
    for (double t = 1.2; t < 11.0; t += 0.61) tracks[3].noteStartsS.push_back(t);
    std::string error;
    ASSERT_TRUE(writeDemoSongs(dir, tracks, &error)) << error;
    Database db;
    DatabaseFiles files(dir.string());
    files.load(db);
    CurrentDisc disc;
    copyBounded(disc.artist, "Karvo CD");
    int32_t startMs = 0;
    int songs = 0;
    // The length is added before the track number moves on, so it is that of the track just done;
    // the starts are 0, 10000, 30000 and 40000 ms. Being in the loop header, the sum is kept up
    // even when the body skips a track without a song.
    for (int track = 1; track <= 4; startMs += tracks[track - 1].seconds * 1000, ++track) {
        const TrackRecord* record = db.track("10201012", static_cast<int16_t>(track));
        ASSERT_NE(record, nullptr);
        if (record->file == "No File") continue;
        ++songs;
        const SongDecode decoded = decodeSong(bytesOf(dir / "SONGS" / record->file));
        ASSERT_TRUE(decoded.song) << decoded.problem;
        const TimedLyrics original = timedFromSong(*decoded.song, startMs);
        for (ExportFormat format : {ExportFormat::Lrc, ExportFormat::EnhancedLrc, ExportFormat::UltraStar}) {
            const std::string text = songAsLyricsText(*decoded.song, disc, track, startMs, format);
            SCOPED_TRACE("track " + std::to_string(track) + "\n" + text);
            // The same start has to be given for writing and for reading, as the text holds times
            // within the track and the song holds times on the disc.
            const SongFromFile back = songFromLyricsText(text, startMs, "export");
            ASSERT_TRUE(back.song) << back.error;
            const TimedLyrics again = timedFromSong(*back.song, startMs);
            if (format == ExportFormat::Lrc) {
                // Line times only: the words of each line, at the line's time.
                EXPECT_EQ(lineWords(again), lineWords(original));
                continue;
            }
            // Sizes are settled before the elements are compared, since the loop below indexes
            // both songs with the counts of the original.
            ASSERT_EQ(again.parts.size(), original.parts.size());
            for (size_t p = 0; p < original.parts.size(); ++p) {
                ASSERT_EQ(again.parts[p].size(), original.parts[p].size()) << "part " << p + 1;
                for (size_t i = 0; i < original.parts[p].size(); ++i) {
                    const TimedSyllable &a = original.parts[p][i], &b = again.parts[p][i];
                    EXPECT_EQ(b.text, a.text) << p << "/" << i;
                    EXPECT_EQ(b.kind, a.kind) << p << "/" << i << " " << a.text;
                    // The text formats hold coarser times than the song's milliseconds, so a
                    // syllable may come back up to 10 ms off.
                    EXPECT_NEAR(b.ms, a.ms, 10) << p << "/" << i << " " << a.text;
                }
            }
        }
    }
    // Tracks without a song are passed over in the loop, so without this count the test would also
    // succeed if no song had been made.
    EXPECT_EQ(songs, 3) << "a duet among them";
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::freshTestDir();
        songs = root / "SONGS";
        fs::create_directories(songs);
        disc.trackCount = 3;
        // A new file name is made of two of these numbers, so the first import gets 11112222.KCD
        // and the next pair is 3333 and 4444.
        random.numbers = {1111, 2222, 3333, 4444};
    }
    SongFiles make() { return SongFiles(songs, host, prompts, drive, clock, random); }
    // The result is used without a check, so the text passed in has to be valid lyrics. The track
    // is taken to start at 60000 ms, which puts a line at 1 s on 61000.
    static Song songOf(std::string_view text) { return *songFromLyricsText(text, 60000, "test").song; }

    fs::path root, songs;
    test::ScriptedPrompts prompts;
    test::RecordingHost host;
    ManualClock clock{1'000'000};
    test::FakeDrive drive{clock};
    test::ScriptedRandom random;
    CurrentDisc disc;
};

TEST_F(ImportTest, ANewFileNamedByTheTrackAndTheDiscStored) {
    auto files = make();
    const Song song = songOf("[00:01.00]One two\n");
    ASSERT_TRUE(importSongIntoTrack(files, disc, 2, song, false).ok);
    EXPECT_EQ(std::string(disc.track(2).file), "11112222.KCD");
    EXPECT_EQ(disc.track(2).partCount, 1);
    // The file alone is not enough: the track's new file name has to be stored with the disc as
    // well, and exactly once.
    EXPECT_EQ(host.stores, 1);
    EXPECT_EQ(bytesOf(songs / "11112222.KCD"), encodeSong(song));
    EXPECT_EQ(song.part(1)->items.front().time, 61000) << "on the disc's clock";
}

TEST_F(ImportTest, ATrackWithASongIsRefusedUnlessReplacing) {
    auto files = make();
    ASSERT_TRUE(importSongIntoTrack(files, disc, 1, songOf("[00:01.00]Old\n"), false).ok);
    // A copy is needed, because the record's own name is overwritten by the replacement below.
    const std::string old = disc.track(1).file;
    const auto oldBytes = bytesOf(songs / old);

    // A refusal has to leave both the record and the bytes on disk as they were, and to name the
    // song in the way.
    const ExchangeResult refused = importSongIntoTrack(files, disc, 1, songOf("[00:02.00]New\n"), false);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("already has a song (" + old + ")"), std::string::npos) << refused.error;
    EXPECT_EQ(std::string(disc.track(1).file), old);
    EXPECT_EQ(bytesOf(songs / old), oldBytes) << "the old song untouched";

    // Replacing writes a second file beside the old one and reports the old name instead of
    // deleting it. Should storing the record fail, the old record would still point to a song that
    // exists.
    const ExchangeResult replaced = importSongIntoTrack(files, disc, 1, songOf("[00:02.00]New\n"), true);
    ASSERT_TRUE(replaced.ok);
    EXPECT_NE(std::string(disc.track(1).file), old) << "a new file name";
    EXPECT_EQ(replaced.replaced, old);
    EXPECT_TRUE(fs::exists(songs / old)) << "until the caller has the record safe";
    // The second step, for the caller to take once the record is stored. Here the old song can be
    // read, so it is simply deleted.
    removeReplacedSong(files, replaced.replaced);
    EXPECT_FALSE(fs::exists(songs / old));
    // One entry left means that the new song is there and that neither step leaves a temporary
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(songs), fs::directory_iterator()), 1);
}

TEST_F(ImportTest, AReplacedSongFileThatCannotBeReadIsSetAsideNotDeleted) {
    auto files = make();
    ASSERT_TRUE(importSongIntoTrack(files, disc, 1, songOf("[00:01.00]Old\n"), false).ok);
    const std::string old = disc.track(1).file;
    auto cut = bytesOf(songs / old);
    // Half of the file is no longer a complete song, so the decoder cannot read it.
    cut.resize(cut.size() / 2);
    std::ofstream(songs / old, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), cut.size());

    const ExchangeResult replaced = importSongIntoTrack(files, disc, 1, songOf("[00:02.00]New\n"), true);
    ASSERT_TRUE(replaced.ok);
    // The same call that deletes a readable song renames this one, adding ".damaged" to the full
    // name. The import itself does not need to read the old file and succeeds.
    removeReplacedSong(files, replaced.replaced);
    EXPECT_FALSE(fs::exists(songs / old));
    EXPECT_EQ(bytesOf(songs / (old + ".damaged")), cut) << "what could not be read is kept";
}

TEST_F(ImportTest, AFailedWriteKeepsTheTrackAndItsOldSong) {
    auto files = make();
    ASSERT_TRUE(importSongIntoTrack(files, disc, 1, songOf("[00:01.00]Old\n"), false).ok);
    const std::string old = disc.track(1).file;
    // Every name the random source can give is taken: no new file can be made.
    fs::create_directory(songs / "33334444.KCD");
    // Replacing is allowed here, so the failure comes from the missing file name and not from the
    // song in the way. The track goes on naming its old file, which must still exist.
    const ExchangeResult failed = importSongIntoTrack(files, disc, 1, songOf("[00:02.00]New\n"), true);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(std::string(disc.track(1).file), old);
    EXPECT_TRUE(fs::exists(songs / old));
}

TEST(LyricsExchange, FilesThatAreNoLyricsFileAreRefusedWithWhere) {
    const auto dir = test::freshTestDir();
    // The first line is good and the second has a letter in its minutes. One broken tag refuses
    // the whole file, and the error gives the path and the line number, 2.
    std::ofstream(dir / "bad.lrc") << "[00:01.00]fine\n[0a:00.00]broken\n";
    const SongFromFile bad = readLyricsFile(dir / "bad.lrc", 0);
    EXPECT_FALSE(bad.song);
    EXPECT_EQ(bad.error, (dir / "bad.lrc").string() + ":2: broken time tag [0a:00.00]");
    EXPECT_NE(readLyricsFile(dir / "none.lrc", 0).error.find("no such file"), std::string::npos);
    // The folder itself exists, so it gets a different reason from that of the missing file.
    EXPECT_NE(readLyricsFile(dir, 0).error.find("not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace karvo
