#include "lyrics/song_exchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/database.h"
#include "platform/random.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

struct CountingRandom : Random {
    int32_t next = 1234;
    int Next(int bound) override { return next++ % bound; }
};

using test::slurp;

class SongExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestDir();
        folders_ = {(root_ / "SONGS").string(), (root_ / "SONGS" / "TRADE").string()};
        fs::create_directories(folders_.trade);
    }
    void writeTrade(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(folders_.trade) / name, std::ios::binary) << text;
    }
    void header(const std::string& name, const std::string& key, const std::string& track, const std::string& file,
                const std::string& artist = "Band", const std::string& title = "Album") {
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
    storeTrack("245198301", 3, "No song", "No File");
    std::ofstream(fs::path(folders_.songs) / "12345678.kcd", std::ios::binary) << "song bytes";
    ExportAllSongs(db_, folders_, prompts_);
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"All songs exported."});
    EXPECT_EQ(slurp(fs::path(folders_.trade) / "12345678.KCD"), "song bytes");
    EXPECT_EQ(slurp(fs::path(folders_.trade) / "12345678.HDR"),
              "v1.45\r\n245198301\r\nBand\r\nAlbum\r\n2\r\nSecond\r\n12345678.KCD\r\n");

    Database other;
    fs::remove(fs::path(folders_.songs) / "12345678.kcd");
    EXPECT_EQ(ImportAllSongs(other, folders_, prompts_, random_), 1);
    EXPECT_EQ(prompts_.asked.back().text, "Imported 1 song.");
    EXPECT_EQ(prompts_.asked.back().caption, "Done");
    ASSERT_NE(other.disc("245198301"), nullptr);
    EXPECT_EQ(other.disc("245198301")->artist, "Band");
    ASSERT_NE(other.track("245198301", 2), nullptr);
    EXPECT_EQ(other.track("245198301", 2)->file, "12345678.KCD");
    EXPECT_EQ(other.track("245198301", 3), nullptr) << "only the named track is created";
    EXPECT_EQ(slurp(fs::path(folders_.songs) / "12345678.KCD"), "song bytes");
    EXPECT_TRUE(fs::is_empty(folders_.trade));
}

TEST_F(SongExchangeTest, ImportFillsOnlyDefaultNamesAndPicksAFreeFileName) {
    storeDisc("59", "No Artist", "Kept Title");
    storeTrack("59", 1, "No Name", "No File");
    std::ofstream(fs::path(folders_.songs) / "00000001.kcd") << "taken";
    header("a.hdr", "59", "1", "00000001.KCD");
    writeTrade("00000001.KCD", "new");
    ASSERT_TRUE(ImportHeader(db_, (fs::path(folders_.trade) / "a.hdr").string(), folders_, prompts_, random_));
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
    for (MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        header("a.HDR", "59", "1", "NEW.KCD");
        writeTrade("NEW.KCD", "new");
        prompts_.answers = {answer};
        bool imported = ImportHeader(db_, (fs::path(folders_.trade) / "a.HDR").string(), folders_, prompts_, random_);
        EXPECT_EQ(prompts_.asked.back().text, "Song already has a song file. Overwrite?");
        EXPECT_EQ(prompts_.asked.back().caption, "Mine");
        EXPECT_TRUE(fs::is_empty(folders_.trade)) << "both files leave the trade folder";
        if (answer == MessageResult::No) {
            EXPECT_FALSE(imported);
            EXPECT_EQ(db_.track("59", 1)->file, "OLD.KCD");
        } else {
            EXPECT_TRUE(imported);
            EXPECT_EQ(db_.track("59", 1)->file, "NEW.KCD");
            EXPECT_FALSE(fs::exists(fs::path(folders_.songs) / "OLD.KCD"));
        }
    }
}

TEST_F(SongExchangeTest, BadHeadersAndMissingSongs) {
    struct Case { const char* text; bool headerRemoved; const char* message; };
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
        prompts_.asked.clear();
        writeTrade("h.HDR", c.text);
        EXPECT_FALSE(ImportHeader(db_, (fs::path(folders_.trade) / "h.HDR").string(), folders_, prompts_, random_));
        EXPECT_EQ(fs::exists(fs::path(folders_.trade) / "h.HDR"), !c.headerRemoved) << c.text;
        if (c.message) {
            ASSERT_EQ(prompts_.asked.size(), 1u) << c.text;
            EXPECT_EQ(prompts_.asked[0].text, c.message);
            EXPECT_EQ(prompts_.asked[0].caption, "Error");
        } else {
            EXPECT_TRUE(prompts_.asked.empty()) << c.text;
        }
        fs::remove(fs::path(folders_.trade) / "h.HDR");
    }
    EXPECT_TRUE(fs::exists(root_ / "SONGS")) << "nothing outside the trade folder was touched";
    EXPECT_EQ(ImportAllSongs(db_, folders_, prompts_, random_), 0);
    EXPECT_EQ(prompts_.asked.back().text, "Imported 0 songs.");
}

TEST_F(SongExchangeTest, ExportOfADiscWithoutSongsStillTellsAndWritesNothing) {
    storeDisc("59", "A", "Quiet");
    storeTrack("59", 1, "N", "No File");
    ExportDiscSongs(db_, *db_.disc("59"), folders_, prompts_);
    EXPECT_EQ(prompts_.texts(), std::vector<std::string>{"Quiet exported."});
    EXPECT_TRUE(fs::is_empty(folders_.trade));
}

}  // namespace
}  // namespace karvo
