/*
 * Tests loading and saving of song files with real files in a temporary folder, while the host,
 * prompts, drive, clock and random numbers are fakes. A test typically puts bytes on disk, names
 * them in a track record, builds a SongFiles with make() and calls loadSong or saveSong. Both
 * calls change the shared disc record, so the checks look at the song, the track's file name and
 * part count, the bytes on disk and the number of stores together. The fake drive moves the clock
 * on when polled, so calibration needs no real waiting.
 */
#include "lyrics/song_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "database/current_disc.h"
#include "lyrics/song.h"
#include "lyrics/song_bytes.h"
#include "lyrics/song_fakes.h"
#include "lyrics/song_format.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/text.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FakeDrive;
using test::RecordingHost;
using test::ScriptedPrompts;
using test::ScriptedRandom;

// A file that cannot be opened gives an empty vector, so comparing the result with non-empty bytes
// also proves that the file exists.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The stream closes on return, so the code under test sees the complete
// file.
void writeFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file under `root` with its bytes, to show that nothing changed.
std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    // Paths are kept relative to root, and only regular files are recorded: a new empty folder
    // would not show up as a change.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
    return files;
}

class SongFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("KARVO_TEST_TMP");
        // The test's name is part of the folder, so tests running side by side do not share files.
        // remove_all clears what an aborted run may have left.
        root = fs::path(tmp ? tmp : "/tmp") /
               ("songs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // SONGS lies two levels below root, so a name such as ../X.KCD still lands inside root,
        // where a snapshot can see it.
        songs = root / "data" / "SONGS";
        fs::create_directories(songs);
        disc.trackCount = 3;
    }
    void TearDown() override {
        // Checked after each test, so every way out of a load or save, failures included, must
        // start the timer again if it stopped it.
        EXPECT_TRUE(host.timerRunning) << "the poll timer runs again";
        fs::remove_all(root);
    }
    // The record holds the name in a bounded field, so the tests copy into it and read it back as
    // a string.
    void setFile(int track, const char* name) { copyBounded(disc.track(track).file, name); }
    std::string fileOf(int track) { return disc.track(track).file; }

    fs::path root, songs;
    ScriptedPrompts prompts;
    RecordingHost host;
    ManualClock clock{1'000'000};
    // Keeps a reference to the clock above and advances it at each look at the seconds, so a
    // timeout is reached in simulated time.
    FakeDrive drive{clock};
    ScriptedRandom random;
    CurrentDisc disc;
    Song song;

    // The SongFiles works on the fixture's own fakes, so a test can change them or read their
    // counters after it is built.
    SongFiles make() { return SongFiles(songs, host, prompts, drive, clock, random); }
};

// "Sun" is sung in both parts, which exercises the shared word table: the saved file holds the
// text once and both parts refer to it by index.
Song duet() {
    Song s;
    appendSyllable(s, 1, "Sun", SyllableKind::Syllable, 1000);
    appendSyllable(s, 1, "ny", SyllableKind::EndLine, 1400);
    appendSyllable(s, 2, "Sun", SyllableKind::EndWord, 2000);
    return s;
}

TEST_F(SongFilesTest, NewSongGetsEightRandomDigitsAndLoadsBack) {
    writeFile(songs / "00420017.kcd", {1});  // the first name drawn is taken, in another case
    // Each name takes two numbers, padded to four digits: 42 and 17 give 00420017, which is taken,
    // so 7 and 1234 give 00071234.
    random.numbers = {42, 17, 7, 1234};
    auto sf = make();
    Song saved = duet();
    ASSERT_TRUE(sf.saveSong(saved, disc, 2));
    EXPECT_EQ(fileOf(2), "00071234.KCD");
    EXPECT_EQ(disc.track(2).partCount, 2);
    EXPECT_EQ(host.stores, 1);
    EXPECT_EQ(readFile(songs / "00071234.KCD"), encodeSong(saved));

    // A wrong count, to show that loading works it out from the file again.
    disc.track(2).partCount = 9;
    ASSERT_TRUE(sf.loadSong(song, disc, 2));
    EXPECT_EQ(disc.track(2).partCount, 2);
    EXPECT_EQ(encodeSong(song), encodeSong(saved));
    EXPECT_TRUE(prompts.asked.empty());
    // One stop for the save and one for the load.
    EXPECT_EQ(host.timerStops, 2);
}

TEST_F(SongFilesTest, OnlyPartThreeAndFileFoundInAnyCase) {
    Song saved;
    // Only part 3 is filled, and the part count still becomes 3: it is the highest part number,
    // not the number of parts present.
    appendSyllable(saved, 3, "la", SyllableKind::EndWord, 500);
    writeFile(songs / "12345678.kcd", {});
    setFile(1, "12345678.KCD");
    auto sf = make();
    ASSERT_TRUE(sf.saveSong(saved, disc, 1));
    EXPECT_EQ(disc.track(1).partCount, 3);
    EXPECT_FALSE(fs::exists(songs / "12345678.KCD")) << "the existing file in lower case is rewritten";
    EXPECT_EQ(readFile(songs / "12345678.kcd"), encodeSong(saved));
    ASSERT_TRUE(sf.loadSong(song, disc, 1));
    EXPECT_EQ(disc.track(1).partCount, 3);
    EXPECT_FALSE(song.part(1));
}

TEST_F(SongFilesTest, SavingNoPartDeletesTheFile) {
    writeFile(songs / "11112222.KCD", encodeSong(duet()));
    setFile(1, "11112222.KCD");
    auto sf = make();
    ASSERT_TRUE(sf.saveSong(Song{}, disc, 1));
    // A song without parts is not written as an empty file; the track goes back to "No File" and
    // the change is stored.
    EXPECT_EQ(fileOf(1), "No File");
    EXPECT_FALSE(fs::exists(songs / "11112222.KCD"));
    EXPECT_EQ(host.stores, 1);
}

TEST_F(SongFilesTest, NoFileLoadsEmptyWithoutMessage) {
    // Starts with a filled song and a stale part count, so the test fails if loading returns early
    // without clearing them.
    song = duet();
    disc.track(1).partCount = 4;
    auto sf = make();
    EXPECT_TRUE(sf.loadSong(song, disc, 1));
    EXPECT_EQ(highestPart(song), 0);
    EXPECT_FALSE(song.wordTable);
    EXPECT_EQ(disc.track(1).partCount, 0);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(host.stores, 0);
}

TEST_F(SongFilesTest, MissingFileLeavesTrackWithoutSong) {
    setFile(1, "99999999.KCD");
    auto sf = make();
    EXPECT_FALSE(sf.loadSong(song, disc, 1));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Error reading from stream!");
    EXPECT_EQ(prompts.asked[0].caption, "Error");
    EXPECT_EQ(prompts.asked[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompts.beeps, 1);
    // A missing file makes the track drop its name, and that is stored. A damaged file, by
    // contrast, keeps its name on the track.
    EXPECT_EQ(fileOf(1), "No File");
    EXPECT_EQ(host.stores, 1);
}

TEST_F(SongFilesTest, EarlierLayoutIsRewrittenSilently) {
    // The earlier layout keeps the text inside each syllable, in 21 bytes with filler after the
    // zero. There are ten part slots: a list, an absent one, a list and seven absent ones.
    std::vector<uint8_t> earlier = Bytes{}
                                       .list(2)
                                       .legacySyllable("Sun", 0, 1000)
                                       .legacySyllable("ny", 2, 1400)
                                       .absent()
                                       .list(1)
                                       .legacySyllable("Sun", 1, 2000)
                                       .absent(7)
                                       .b;
    writeFile(songs / "55556666.KCD", earlier);
    setFile(1, "55556666.KCD");
    auto sf = make();
    ASSERT_TRUE(sf.loadSong(song, disc, 1));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(disc.track(1).partCount, 3);
    // The current layout puts a list of texts before the same ten slots. "Sun" gets index 0 and
    // "ny" index 1, and the syllable in part 3 reuses index 0. Kinds and times stay as they were,
    // and none of the filler is carried over.
    std::vector<uint8_t> want = Bytes{}
                                    .list(2)
                                    .text("Sun")
                                    .text("ny")
                                    .list(2)
                                    .syllable(0, 0, 1000)
                                    .syllable(1, 2, 1400)
                                    .absent()
                                    .list(1)
                                    .syllable(0, 1, 2000)
                                    .absent(7)
                                    .b;
    EXPECT_EQ(readFile(songs / "55556666.KCD"), want);
    EXPECT_EQ(encodeSong(song), want);
}

TEST_F(SongFilesTest, LegacyFileConvertedWithCalibration) {
    // The track is heard from disc time 500 ms on, so a quarter second gives 750.
    drive.trackStartMs = 500;
    // Times in this format are hundredths of a second from the start of the track: 80 becomes 800
    // ms, plus the 500 ms start gives 1300. The record with time -1 is a separator between parts,
    // not a syllable.
    std::vector<uint8_t> legacy = Bytes{}.record("Quar", 0, 25).record("ter", 2, 80).record("", 0, -1).b;
    writeFile(songs / "OLDSONG.sng", legacy);
    setFile(2, "oldsong.sng");
    auto sf = make();
    ASSERT_TRUE(sf.loadSong(song, disc, 2));
    EXPECT_EQ(drive.played, 2);
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_TRUE(song.part(1));
    EXPECT_EQ(song.part(1)->items[0].time, 750);
    EXPECT_EQ(song.part(1)->items[1].time, 1300);
    EXPECT_EQ(disc.track(2).partCount, 2) << "the trailing separator counts";
    // The new name keeps the spelling in the track record, not the one on disk, and changes only
    // the extension.
    EXPECT_EQ(fileOf(2), "oldsong.KCD");
    EXPECT_EQ(host.stores, 1);
    EXPECT_FALSE(fs::exists(songs / "OLDSONG.sng"));
    EXPECT_EQ(readFile(songs / "oldsong.KCD"), encodeSong(song));
    // The caption is replaced while the calibration runs and then put back to the text found
    // before.
    EXPECT_EQ(host.captions,
              (std::vector<std::string>{"Calibrating and converting old file format....", "Karvo CD: Playing"}));
}

TEST_F(SongFilesTest, LegacyConversionWaitsForTheDriveToRestart) {
    // A drive already two seconds into the track before must first fall below 2.
    drive.latencyMs = 2600;
    drive.trackStartMs = 0;
    writeFile(songs / "A.SNG", Bytes{}.record("a", 1, 100).b);
    setFile(1, "A.SNG");
    auto sf = make();
    ASSERT_TRUE(sf.loadSong(song, disc, 1));
    EXPECT_EQ(song.part(1)->items[0].time, 1000);
}

TEST_F(SongFilesTest, TrackThatNeverStartsLeavesLegacyFile) {
    drive.starts = false;
    std::vector<uint8_t> legacy = Bytes{}.record("a", 1, 100).b;
    writeFile(songs / "A.SNG", legacy);
    setFile(1, "A.SNG");
    int64_t before = clock.nowMs();
    auto sf = make();
    EXPECT_FALSE(sf.loadSong(song, disc, 1));
    EXPECT_GE(clock.nowMs() - before, SongFiles::kCalibrationTimeoutMs);
    // The wait may overrun the limit a little because time moves in whole polls.
    EXPECT_LE(clock.nowMs() - before, SongFiles::kCalibrationTimeoutMs + 100);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Uh Oh");
    EXPECT_EQ(prompts.asked[0].icon, MessageIcon::Exclamation);
    // The failure says nothing about the file, so the name and the old bytes both stay and nothing
    // is stored.
    EXPECT_EQ(fileOf(1), "A.SNG");
    EXPECT_EQ(readFile(songs / "A.SNG"), legacy);
    EXPECT_EQ(host.captionNow, "Karvo CD: Playing");
    EXPECT_EQ(host.stores, 0);
}

TEST_F(SongFilesTest, MissingLegacyFile) {
    setFile(1, "GONE.SNG");
    auto sf = make();
    EXPECT_FALSE(sf.loadSong(song, disc, 1));
    ASSERT_EQ(prompts.asked.size(), 1u);
    // An old-format file that is missing has its own text and caption, but the track ends up
    // without a song just as with the current format.
    EXPECT_EQ(prompts.asked[0].text, "Could not find song file!");
    EXPECT_EQ(prompts.asked[0].caption, "Uh Oh");
    EXPECT_EQ(fileOf(1), "No File");
    EXPECT_EQ(host.stores, 1);
}

TEST_F(SongFilesTest, DamagedFilesStayOnDiskAndAreReportedOnce) {
    std::vector<uint8_t> good = encodeSong(duet());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // Each case breaks one rule. CUT keeps 15 bytes: 8 of list header and 7 for "Sun", so it ends
    // cleanly between two texts although the count promises two. HUGE claims 32767 items and holds
    // one. OLDTYPE switches to the current syllable type after a list of old ones. PIECE is one
    // 30-byte record and a half.
    const Case cases[] = {
        {"CUT.KCD", std::vector<uint8_t>(good.begin(), good.begin() + 15), "ends early"},
        {"TYPE.KCD", Bytes{}.u16(1003).absent(10).b, "a track record where a list belongs"},
        {"COUNT.KCD", Bytes{}.list(-3).absent(10).b, "count outside"},
        {"HUGE.KCD", Bytes{}.list(32767).syllable(0, 1, 5).absent(10).b, "count outside"},
        {"TAG.KCD", Bytes{}.u16(4242).absent(10).b, "unknown type 4242"},
        {"ITEMS.KCD", Bytes{}.list(1).text("a").list(1).text("b").absent(9).b,
         "a syllable text where a syllable belongs"},
        {"OLDCUT.KCD", Bytes{}.list(2).legacySyllable("a", 1, 5).b, "ends early"},
        {"OLDTYPE.KCD", Bytes{}.list(1).legacySyllable("a", 1, 5).list(1).syllable(0, 1, 5).absent(8).b,
         "a syllable where an old syllable belongs"},
        {"PIECE.SNG", std::vector<uint8_t>(45, 'x'), "inside a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(songs / c.name, c.bytes);
        setFile(1, c.name);
        prompts.asked.clear();
        host.stores = 0;
        auto sf = make();
        EXPECT_FALSE(sf.loadSong(song, disc, 1));
        // The second load must fail again without another message, so the count below stays at
        // one.
        EXPECT_FALSE(sf.loadSong(song, disc, 1));
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_NE(prompts.asked[0].text.find(c.name), std::string::npos) << prompts.asked[0].text;
        EXPECT_NE(prompts.asked[0].text.find("damaged"), std::string::npos) << prompts.asked[0].text;
        EXPECT_NE(prompts.asked[0].text.find(c.why), std::string::npos) << prompts.asked[0].text;
        EXPECT_EQ(prompts.asked[0].caption, "Error");
        EXPECT_EQ(prompts.asked[0].icon, MessageIcon::Exclamation);
        // Damage is not repaired or removed: bytes and name stay, while the song in memory is
        // empty and the part count is 0.
        EXPECT_EQ(readFile(songs / c.name), c.bytes);
        EXPECT_EQ(fileOf(1), c.name);
        EXPECT_EQ(disc.track(1).partCount, 0);
        EXPECT_EQ(highestPart(song), 0);
        EXPECT_EQ(host.stores, 0);
    }
}

// What could not be read is never written over or deleted: it goes aside.
TEST_F(SongFilesTest, SavingOverADamagedFileSetsItAside) {
    // Just a list header that promises two items, with nothing after it.
    const std::vector<uint8_t> cut = Bytes{}.list(2).b;
    struct Case {
        const char* what;
        Song song;
        const char* aside;  // where the damaged bytes end up
    };
    const Case cases[] = {
        {"a new song", duet(), "CUT.KCD.damaged"},
        {"no song", Song{}, "CUT.KCD.damaged.1"},
    };
    // One object serves both rounds and both calls, since the save has to know that the load
    // before it failed.
    auto sf = make();
    random.numbers = {5, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(songs / "CUT.KCD", cut);
        setFile(1, "CUT.KCD");
        EXPECT_FALSE(sf.loadSong(song, disc, 1));
        EXPECT_TRUE(sf.saveSong(c.song, disc, 1));
        EXPECT_EQ(readFile(songs / c.aside), cut);
        EXPECT_FALSE(fs::exists(songs / "CUT.KCD"));
        // A new song gets a fresh name from 5 and 6 rather than the damaged file's name; an empty
        // song leaves the track without a file.
        EXPECT_EQ(fileOf(1), highestPart(c.song) ? "00050006.KCD" : "No File");
        if (highestPart(c.song)) EXPECT_EQ(readFile(songs / fileOf(1)), encodeSong(c.song));
    }
    // The new file is a song like any other: saved again in place.
    setFile(1, "00050006.KCD");
    ASSERT_TRUE(sf.loadSong(song, disc, 1));
    EXPECT_TRUE(sf.saveSong(duet(), disc, 1));
    EXPECT_EQ(fileOf(1), "00050006.KCD");
}

TEST_F(SongFilesTest, FileNamesThatLeaveSongsAreRefused) {
    // Files that the names would reach if they were used.
    fs::create_directories(songs / "SUB");
    writeFile(songs / "SUB" / "A.KCD", encodeSong(duet()));
    writeFile(root / "data" / "X.KCD", encodeSong(duet()));
    writeFile(root / "data" / "X.SNG", Bytes{}.record("a", 1, 1).b);
    struct Case {
        const char* name;
        bool plain;
    };
    // A plain name has at most 12 characters: 123456789.KC just fits and 123456789.KCD is one too
    // long. Either kind of slash, an empty name and two dots in a row, even inside a name as in
    // A..KCD, are refused.
    const Case cases[] = {
        {"12345678.KCD", true}, {"A.SNG", true},      {"123456789.KC", true}, {"123456789.KCD", false},
        {"../X.KCD", false},    {"..\\X.KCD", false}, {"SUB/A.KCD", false},   {"/tmp/X.KCD", false},
        {"..", false},          {"", false},          {"A..KCD", false},      {"..X.SNG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainSongFileName(c.name), c.plain) << "'" << c.name << "'";

    // Taken before any load or save, so every later comparison is against the untouched files.
    const auto before = snapshot(root);
    for (const auto& c : cases) {
        if (c.plain) continue;
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        auto sf = make();
        setFile(1, c.name);
        EXPECT_FALSE(sf.loadSong(song, disc, 1));
        EXPECT_FALSE(sf.loadSong(song, disc, 1));
        EXPECT_EQ(prompts.asked.size(), 1u) << "reported once";
        EXPECT_EQ(highestPart(song), 0);
        // The refusal has to come before calibration, or ..X.SNG and its like would start the
        // drive.
        EXPECT_EQ(drive.played, 0) << "nothing played for a refused name";
        EXPECT_EQ(fileOf(1), c.name);

        // Removing the song deletes nothing; saving one makes a new file in SONGS.
        EXPECT_TRUE(sf.saveSong(Song{}, disc, 1));
        EXPECT_EQ(fileOf(1), "No File");
        EXPECT_TRUE(snapshot(root) == before) << "files outside SONGS or under SUB changed";
        setFile(1, c.name);
        random.numbers = {1, 2};
        // Rewinds the scripted numbers so that each case draws 1 and 2 again and gets
        // 00010002.KCD.
        random.next = 0;
        ASSERT_TRUE(sf.saveSong(duet(), disc, 1));
        EXPECT_EQ(fileOf(1), "00010002.KCD");
        // Removing the new file frees its name for the next case and lets the snapshot match
        // again.
        fs::remove(songs / "00010002.KCD");
        EXPECT_TRUE(snapshot(root) == before) << "files outside SONGS or under SUB changed";
    }
}

TEST_F(SongFilesTest, SavingAnUnconvertedLegacyNameMovesTheTrackToTheNewFile) {
    std::vector<uint8_t> legacy = Bytes{}.record("a", 1, 100).b;
    writeFile(songs / "B.SNG", legacy);
    setFile(1, "B.SNG");
    auto sf = make();
    // The song is saved without having been loaded, so nothing is converted. The track moves to
    // B.KCD, and B.SNG keeps its bytes because its content was never taken over.
    ASSERT_TRUE(sf.saveSong(duet(), disc, 1));
    EXPECT_EQ(fileOf(1), "B.KCD");
    EXPECT_EQ(readFile(songs / "B.KCD"), encodeSong(duet()));
    EXPECT_EQ(readFile(songs / "B.SNG"), legacy);
}

TEST_F(SongFilesTest, WriteFailureIsReportedAndKeepsTheTrackUnnamed) {
    fs::remove_all(songs);
    writeFile(songs, {1});  // SONGS is a plain file: nothing can be written into it
    random.numbers = {3, 4};
    auto sf = make();
    // Opening a path below a plain file fails with the system's "Not a directory". The message
    // names the file that was tried, 00030004.KCD, but the track must not point to a file that
    // does not exist.
    EXPECT_FALSE(sf.saveSong(duet(), disc, 1));
    EXPECT_EQ(fileOf(1), "No File");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Error");
    const std::string& text = prompts.asked[0].text;
    EXPECT_EQ(text.rfind("Could not write the song file 00030004.KCD.", 0), 0u) << text;
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << "the system's reason: " << text;
    EXPECT_EQ(host.stores, 1);
}

}  // namespace
}  // namespace karvo
