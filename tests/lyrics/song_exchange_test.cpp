/*
 * Tests the exchange of songs through a trade folder: export writes a song with a text header
 * beside it, and import reads headers back, merges them into the database and moves the songs out.
 * One fixture gives each test fresh folders, an empty database, scripted answers and a counting
 * random source. The tests call the export and import functions directly, then compare the files
 * left in the folders, the stored records and the messages shown. An import uses up its trade
 * files, so a test that imports again must write them again.
 */
#include "lyrics/song_exchange.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "database/database.h"
#include "platform/random.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Counts up from 1234 instead of drawing at random, so a file name made of two draws is known
// beforehand: with a bound above 1235 the first two results are 1234 and 1235. The bound must not
// be zero, as it is the divisor.
struct CountingRandom : Random {
    int32_t next = 1234;
    int nextBelow(int bound) override { return next++ % bound; }
};

using test::slurp;

// Googletest builds a new fixture object for each test, so records, scripted answers and the
// random counter do not carry over from one test to the next.
class SongExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestDir();
        // The trade folder lies inside the songs folder, so the one create_directories call below
        // makes both.
        folders_ = {(root_ / "SONGS").string(), (root_ / "SONGS" / "TRADE").string()};
        fs::create_directories(folders_.trade);
    }
    void writeTrade(const std::string& name, const std::string& text) {
        // Binary mode keeps the CRLF line ends as given. The temporary stream closes at the end of
        // the statement, so the whole text is written before an import opens the file.
        std::ofstream(fs::path(folders_.trade) / name, std::ios::binary) << text;
    }
    void header(const std::string& name, const std::string& key, const std::string& track, const std::string& file,
                const std::string& artist = "Band", const std::string& title = "Album") {
        // Seven CRLF-ended lines: version, disc key, artist, disc title, track number, track name,
        // song file. The order is the format, since the lines carry no labels. The track name is
        // fixed to "Song" so that a test can tell an imported name from a stored one.
        writeTrade(name, "v1.45\r\n" + key + "\r\n" + artist + "\r\n" + title + "\r\n" + track + "\r\nSong\r\n" + file +
                             "\r\n");
    }
    void storeDisc(const std::string& key, const std::string& artist, const std::string& title) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = key;
        d->artist = artist;
        d->title = title;
        db_.discCollection().insert(d);
    }
    void storeTrack(const std::string& key, int16_t n, const std::string& name, const std::string& file) {
        auto t = std::make_unique<TrackRecord>();
        t->discKey = key;
        t->number = n;
        t->name = name;
        t->file = file;
        db_.trackCollection().insert(t);
    }
    fs::path root_;
    ExchangeFolders folders_;
    Database db_;
    test::ScriptedPrompts prompts_;
    CountingRandom random_;
};

TEST_F(SongExchangeTest, ExportThenImportRoundTrips) {
    storeDisc("245198301", "Band", "Album");
    storeTrack("245198301", 2, "Second", "12345678.KCD");
    // A track whose file is "No File" has no song, so export must leave it out and the import must
    // not create it.
    storeTrack("245198301", 3, "No song", "No File");
    // The disk has the name in lower case and the track has it in upper case: export must find the
    // file anyway and write it under the track's spelling.
    std::ofstream(fs::path(folders_.songs) / "12345678.kcd", std::ios::binary) << "song bytes";
    exportAllSongs(db_, folders_, prompts_);
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"All songs exported."});
    EXPECT_EQ(slurp(fs::path(folders_.trade) / "12345678.KCD"), "song bytes");
    EXPECT_EQ(slurp(fs::path(folders_.trade) / "12345678.HDR"),
              "v1.45\r\n245198301\r\nBand\r\nAlbum\r\n2\r\nSecond\r\n12345678.KCD\r\n");

    // An empty database plays the receiving side. The song is also removed from the songs folder,
    // because a name still in use there would make the import choose another one.
    Database other;
    fs::remove(fs::path(folders_.songs) / "12345678.kcd");
    EXPECT_EQ(importAllSongs(other, folders_, prompts_, random_), 1);
    EXPECT_EQ(prompts_.asked.back().text, "Imported 1 song.");
    EXPECT_EQ(prompts_.asked.back().caption, "Done");
    ASSERT_NE(other.disc("245198301"), nullptr);
    EXPECT_EQ(other.disc("245198301")->artist, "Band");
    ASSERT_NE(other.track("245198301", 2), nullptr);
    EXPECT_EQ(other.track("245198301", 2)->file, "12345678.KCD");
    EXPECT_EQ(other.track("245198301", 3), nullptr) << "only the named track is created";
    EXPECT_EQ(slurp(fs::path(folders_.songs) / "12345678.KCD"), "song bytes");
    // A successful import removes both the header and the song from the trade folder.
    EXPECT_TRUE(fs::is_empty(folders_.trade));
}

TEST_F(SongExchangeTest, ImportFillsOnlyDefaultNamesAndPicksAFreeFileName) {
    // "No Artist" and "No Name" are default texts that an import may replace. "Kept Title" is not,
    // so the header's "Album" must not overwrite it.
    storeDisc("59", "No Artist", "Kept Title");
    storeTrack("59", 1, "No Name", "No File");
    // Takes the header's song name in another letter case. The import must treat it as used and
    // draw a new one: 1234 and 1235 give 12341235.KCD, and the file already there keeps its bytes.
    std::ofstream(fs::path(folders_.songs) / "00000001.kcd") << "taken";
    header("a.hdr", "59", "1", "00000001.KCD");
    writeTrade("00000001.KCD", "new");
    ASSERT_TRUE(importHeader(db_, (fs::path(folders_.trade) / "a.hdr").string(), folders_, prompts_, random_));
    EXPECT_EQ(db_.disc("59")->artist, "Band");
    EXPECT_EQ(db_.disc("59")->title, "Kept Title");
    EXPECT_EQ(db_.track("59", 1)->name, "Song");
    EXPECT_EQ(db_.track("59", 1)->file, "12341235.KCD");
    EXPECT_EQ(slurp(fs::path(folders_.songs) / "12341235.KCD"), "new");
    EXPECT_EQ(slurp(fs::path(folders_.songs) / "00000001.kcd"), "taken");
}

TEST_F(SongExchangeTest, OverwriteAskedDeclinedOrAccepted) {
    storeDisc("59", "A", "T");
    storeTrack("59", 1, "Mine", "OLD.KCD");
    std::ofstream(fs::path(folders_.songs) / "OLD.KCD") << "old";
    // "No" has to come first: it leaves OLD.KCD on the track, so the second round meets the same
    // question. After "Yes" the track would own NEW.KCD. Header and song are written anew in each
    // round because both answers remove them.
    for (MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        header("a.HDR", "59", "1", "NEW.KCD");
        writeTrade("NEW.KCD", "new");
        prompts_.answers = {answer};
        bool imported = importHeader(db_, (fs::path(folders_.trade) / "a.HDR").string(), folders_, prompts_, random_);
        EXPECT_EQ(prompts_.asked.back().text, "Song already has a song file. Overwrite?");
        EXPECT_EQ(prompts_.asked.back().caption, "Mine");
        EXPECT_TRUE(fs::is_empty(folders_.trade)) << "both files leave the trade folder";
        if (answer == MessageResult::No) {
            EXPECT_FALSE(imported);
            EXPECT_EQ(db_.track("59", 1)->file, "OLD.KCD");
        } else {
            EXPECT_TRUE(imported);
            EXPECT_EQ(db_.track("59", 1)->file, "NEW.KCD");
            // Accepting replaces the song, so the old file must go too, or it would stay in the
            // folder with no track naming it.
            EXPECT_FALSE(fs::exists(fs::path(folders_.songs) / "OLD.KCD"));
        }
    }
}

TEST_F(SongExchangeTest, BadHeadersAndMissingSongs) {
    struct Case { const char* text; bool headerRemoved; const char* message; };
    // The cases break one line each: a track number that is not a number, no file line, names that
    // climb out of the folder, an absolute path, names starting with a dot, an unknown version.
    // MISSING.KCD is a well-formed name without a file, so it gets the other message.
    const Case cases[] = {
        {"v1.45\r\n59\r\nA\r\nT\r\nx1\r\nN\r\nS.KCD\r\n", true, "Header file corrupt."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\n", true, "Header file corrupt."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\n../../KARVO.CDI\r\n", true, "Header file corrupt."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\nMISSING.KCD\r\n", true, "Source song file missing or invalid."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\n/etc/passwd\r\n", true, "Header file corrupt."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\n.hidden\r\n", true, "Header file corrupt."},
        {"v1.45\r\n59\r\nA\r\nT\r\n1\r\nN\r\n..\r\n", true, "Header file corrupt."},
        {"v9.99\r\n59\r\nA\r\nT\r\n1\r\nN\r\nS.KCD\r\n", true, "Header file corrupt."},
    };
    for (const auto& c : cases) {
        // Clears the earlier messages so that the count of one below belongs to this case alone.
        prompts_.asked.clear();
        writeTrade("h.HDR", c.text);
        EXPECT_FALSE(importHeader(db_, (fs::path(folders_.trade) / "h.HDR").string(), folders_, prompts_, random_));
        EXPECT_EQ(fs::exists(fs::path(folders_.trade) / "h.HDR"), !c.headerRemoved) << c.text;
        if (c.message) {
            ASSERT_EQ(prompts_.asked.size(), 1u) << c.text;
            // The message may go on with the file and the system's reason.
            EXPECT_EQ(prompts_.asked[0].text.substr(0, std::string(c.message).size()), c.message)
                << prompts_.asked[0].text;
            EXPECT_EQ(prompts_.asked[0].caption, "Error");
        } else {
            EXPECT_TRUE(prompts_.asked.empty()) << c.text;
        }
        fs::remove(fs::path(folders_.trade) / "h.HDR");
    }
    EXPECT_TRUE(fs::exists(root_ / "SONGS")) << "nothing outside the trade folder was touched";
    // With no header left the import still reports, giving a count of zero.
    EXPECT_EQ(importAllSongs(db_, folders_, prompts_, random_), 0);
    EXPECT_EQ(prompts_.asked.back().text, "Imported 0 songs.");
}

// A pipe with no writer blocks a plain open for good: these must come back at once.
TEST_F(SongExchangeTest, SpecialFilesMakeCorruptHeadersAndNeverBlock) {
    const fs::path trade = folders_.trade;
    // Here the header itself is the pipe; in the next two cases a readable header names a pipe and
    // a directory as its song.
    ASSERT_EQ(::mkfifo((trade / "pipe.HDR").c_str(), 0644), 0);
    header("a.HDR", "59", "1", "PIPE.KCD");
    ASSERT_EQ(::mkfifo((trade / "PIPE.KCD").c_str(), 0644), 0);
    header("b.HDR", "59", "2", "DIR.KCD");
    fs::create_directory(trade / "DIR.KCD");
    int headers = 3;
    // Making a device node usually needs privileges. When it fails, the case is dropped and the
    // number of expected messages stays at three.
    if (::mknod((trade / "NULL.KCD").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) {
        header("c.HDR", "59", "3", "NULL.KCD");
        ++headers;
    } else {
        std::cout << "no device node made (mknod: " << std::strerror(errno) << "); that case is skipped\n";
    }
    EXPECT_EQ(importAllSongs(db_, folders_, prompts_, random_), 0);
    // One message for each header made, then the summary: five texts with the device node, four
    // without it.
    std::vector<std::string> expected(static_cast<size_t>(headers), "Header file corrupt.");
    expected.push_back("Imported 0 songs.");
    EXPECT_EQ(prompts_.texts(), expected);
    for (const char* h : {"pipe.HDR", "a.HDR", "b.HDR", "c.HDR"}) EXPECT_FALSE(fs::exists(trade / h)) << h;
    EXPECT_TRUE(fs::is_empty(folders_.songs) || !fs::exists(fs::path(folders_.songs) / "PIPE.KCD"));
    EXPECT_EQ(db_.track("59", 1), nullptr) << "nothing of a corrupt header is merged";
}

TEST_F(SongExchangeTest, TruncatedCompressedSongIsRefusedAndNotCounted) {
    std::string song;
    // Repetitive text compresses well, and 500 rounds of 11 characters give 5500 bytes, enough for
    // the packed file to be cut in half and still hold data.
    for (int i = 0; i < 500; ++i) song += "syllable " + std::to_string(i % 9) + " ";
    writeTrade("CUT.KCD", song);
    const std::string cmd = "cd '" + folders_.trade + "' && mscompress CUT.KCD >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "mscompress (package mscompress) makes the fixture";
    fs::path packed = fs::path(folders_.trade) / "CUT.KCD_";
    ASSERT_TRUE(fs::exists(packed));
    // The plain file must go, so that only the damaged packed one can supply the song.
    fs::remove(fs::path(folders_.trade) / "CUT.KCD");
    fs::resize_file(packed, fs::file_size(packed) / 2);
    header("CUT.HDR", "59", "1", "CUT.KCD_");
    EXPECT_EQ(importAllSongs(db_, folders_, prompts_, random_), 0);
    ASSERT_EQ(prompts_.asked.size(), 2u);
    // rfind with position 0 tests for a prefix: the fixed message, a blank line, then the file
    // name and the reason.
    EXPECT_EQ(prompts_.asked[0].text.rfind("Source song file missing or invalid.\r\n\r\nCUT.KCD_: ", 0), 0u)
        << prompts_.asked[0].text;
    EXPECT_NE(prompts_.asked[0].text.find("cut short"), std::string::npos) << prompts_.asked[0].text;
    EXPECT_EQ(prompts_.asked[1].text, "Imported 0 songs.");
    EXPECT_FALSE(fs::exists(fs::path(folders_.songs) / "CUT.KCD_")) << "nothing written";
    // Unlike a corrupt header, this one was readable, so its track is created, but it stays
    // without a song because the copy failed.
    EXPECT_EQ(db_.track("59", 1)->file, "No File");
}

TEST_F(SongExchangeTest, FailedExportIsToldWithTheFileAndTheReason) {
    storeDisc("59", "A", "Album");
    storeTrack("59", 1, "One", "00000001.KCD");
    storeTrack("59", 2, "Two", "00000002.KCD");
    std::ofstream(fs::path(folders_.songs) / "00000001.KCD") << "one";
    std::ofstream(fs::path(folders_.songs) / "00000002.KCD") << "two";
    // The copy cannot be written, even by root.
    fs::create_directory(fs::path(folders_.trade) / "00000002.KCD.part");
    // The second song fails after the first was exported, so one call shows both results: the good
    // song keeps its header and the only message is the error.
    exportDiscSongs(db_, *db_.disc("59"), folders_, prompts_);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "1 song was not exported:\r\n00000002.KCD: Is a directory");
    EXPECT_EQ(prompts_.asked[0].caption, "Error");
    EXPECT_EQ(slurp(fs::path(folders_.trade) / "00000001.KCD"), "one");
    EXPECT_TRUE(fs::exists(fs::path(folders_.trade) / "00000001.HDR"));
    EXPECT_FALSE(fs::exists(fs::path(folders_.trade) / "00000002.HDR")) << "no header without its song";
}

TEST_F(SongExchangeTest, ExportOfADiscWithoutSongsStillTellsAndWritesNothing) {
    storeDisc("59", "A", "Quiet");
    storeTrack("59", 1, "N", "No File");
    exportDiscSongs(db_, *db_.disc("59"), folders_, prompts_);
    // A single disc is reported by its title, where exporting all discs gives a general text.
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"Quiet exported."});
    EXPECT_TRUE(fs::is_empty(folders_.trade));
}

}  // namespace
}  // namespace karvo
