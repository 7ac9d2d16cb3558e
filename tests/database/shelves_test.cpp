// The disc and track lists past one file's 16380 records: continuation files
// of the same layout, each replaced on its own.
#include <gtest/gtest.h>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/database_files.h"
#include "database/files_test_util.h"
#include "lyrics/song_exchange.h"
#include "database/viewer_model.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

using test::freshDir;
using test::readAll;
using test::writeAll;
namespace fs = std::filesystem;

// Divides 16380 without a remainder, so whole discs fill a file and none is split between two.
constexpr int kTracksPerDisc = 12;
// 1365 discs of 12 tracks fill the track file exactly.
constexpr int kDiscsAtTheLimit = kMaxCollectionSize / kTracksPerDisc;

// Adding 1000000 gives the keys equal length, so their text order is their number order; as bare
// numbers, "10" would sort before "2".
std::unique_ptr<DiscRecord> discRecord(int n) {
    auto d = std::make_unique<DiscRecord>();
    d->discKey = std::to_string(1000000 + n);
    d->lastPosition = "None";
    d->artist = "Artist " + std::to_string(n);
    d->title = "Title " + std::to_string(n);
    return d;
}

// Takes the same disc number as discRecord(), so both build the same key. The shelf isn't set
// here: a caller that replaces a stored record has to carry it over.
std::unique_ptr<TrackRecord> trackRecord(int disc, int number) {
    auto t = std::make_unique<TrackRecord>();
    t->discKey = std::to_string(1000000 + disc);
    t->number = static_cast<int16_t>(number);
    t->name = "Song " + std::to_string(number) + " of " + std::to_string(disc);
    t->file = "No File";
    return t;
}

// Adds the discs from `from` up to but not including `to`. ASSERT_TRUE leaves by a plain return,
// which needs a void function; a failed insert ends this helper, not the calling test.
void addDiscs(Database& db, int from, int to) {
    for (int n = from; n < to; ++n) {
        auto d = discRecord(n);
        ASSERT_TRUE(db.discCollection().insert(d)) << n;
        for (int i = 1; i <= kTracksPerDisc; ++i) {
            auto t = trackRecord(n, i);
            ASSERT_TRUE(db.trackCollection().insert(t)) << n << " " << i;
        }
    }
}

// Joins the names in list order. A name holds its track and disc number, so equal strings mean the
// same tracks in the same order; shelves aren't compared. A null track list gives an empty string.
std::string trackNames(const Database& db) {
    std::string s;
    for (int i = 0; db.tracks && i < db.tracks->count(); ++i) s += db.tracks->at(i).name + ";";
    return s;
}

// One folder goes through the life of a continuation: absent, created by one disc too many,
// loaded, edited and deleted. Each stage builds on the files and records left by the one before,
// so their order counts.
TEST(DatabaseShelves, ANewDiscPastTheLimitIsStoredInAContinuation) {
    fs::path dir = freshDir("shelves_limit");
    DatabaseFiles files(dir.string());
    Database db;
    // 1365 * 12 = 16380 tracks, the highest count that fits without a continuation.
    addDiscs(db, 0, kDiscsAtTheLimit);
    ASSERT_TRUE(files.save(db).ok());
    EXPECT_FALSE(fs::exists(dir / "KARVO.T01")) << "a full main file needs no continuation";

    // The same records in one plain collection, written as one file always was.
    TrackCollection plain;
    for (int i = 0; i < db.tracks->count(); ++i) {
        auto t = std::make_unique<TrackRecord>(db.tracks->at(i));
        // The source records have been through a save with shelves; the copies are to belong to
        // none.
        t->shelf = kNoShelf;
        ASSERT_TRUE(plain.insert(t));
    }
    const fs::path plainFile = dir / "plain.TRI";
    std::string error;
    ASSERT_TRUE(replaceFileWhole(systemFileSystem(), plainFile.string(), kDatabaseBufferSize,
                                 [&](ObjectStream& s) { writeTrackCollection(s, &plain); }, &error))
        << error;
    // The later stages compare with these bytes too: neither adding to, editing nor emptying shelf
    // 1 may change the main file.
    const auto mainBytes = readAll(dir / "KARVO.TRI");
    EXPECT_EQ(mainBytes, readAll(plainFile)) << "a database within the limits is written byte for byte as before";

    // Goes into the list just saved and makes 16392 tracks, twelve more than one file holds.
    addDiscs(db, kDiscsAtTheLimit, kDiscsAtTheLimit + 1);
    ASSERT_TRUE(files.save(db).ok());
    EXPECT_EQ(readAll(dir / "KARVO.TRI"), mainBytes) << "the full main file is not touched by the new disc";
    ASSERT_TRUE(fs::exists(dir / "KARVO.T01"));

    // A new Database and a new DatabaseFiles, so that what is checked comes from the files and not
    // from memory.
    Database reloaded;
    DatabaseFiles again(dir.string());
    EXPECT_TRUE(again.load(reloaded).damaged.empty());
    ASSERT_TRUE(reloaded.tracks);
    EXPECT_EQ(reloaded.tracks->count(), kMaxCollectionSize + kTracksPerDisc);
    EXPECT_EQ(trackNames(reloaded), trackNames(db));
    const std::string newKey = std::to_string(1000000 + kDiscsAtTheLimit);
    ASSERT_NE(reloaded.track(newKey, 12), nullptr);
    // Shelf 0 is the main file, shelf 1 is KARVO.T01.
    EXPECT_EQ(reloaded.track(newKey, 12)->shelf, 1);

    // Shown in the viewer and exported like any other disc's.
    EXPECT_EQ(viewerTrackLines(reloaded, newKey).size(), static_cast<size_t>(kTracksPerDisc));
    fs::create_directories(dir / "SONGS" / "TRADE");
    writeAll(dir / "SONGS" / "12345678.KCD", {1, 2, 3});
    // A copy, so that the song's file name doesn't get into the list that is saved below.
    TrackRecord withSong = *reloaded.track(newKey, 3);
    withSong.file = "12345678.KCD";
    exportTrackSong(withSong, reloaded.disc(newKey), {(dir / "SONGS").string(), (dir / "SONGS" / "TRADE").string()});
    EXPECT_TRUE(fs::exists(dir / "SONGS" / "TRADE" / "12345678.KCD"));

    // An edited record stays in the file that holds it.
    auto renamed = trackRecord(kDiscsAtTheLimit, 5);
    renamed->name = "Renamed";
    // The lookup can't go by name, since the two records differ there; disc key and track number
    // are what they share.
    const int at = reloaded.tracks->indexOf(*renamed);
    // The old record leaves before the new one with the same key goes in. Its shelf is carried
    // over so that the save puts the edit into KARVO.T01 and leaves the main file alone.
    renamed->shelf = reloaded.tracks->removeAt(at)->shelf;
    ASSERT_TRUE(reloaded.tracks->insert(renamed));
    ASSERT_TRUE(again.save(reloaded).ok());
    EXPECT_EQ(readAll(dir / "KARVO.TRI"), mainBytes);
    Database third;
    DatabaseFiles(dir.string()).load(third);
    EXPECT_EQ(third.track(newKey, 5)->name, "Renamed");

    // Once its shelf is empty, the continuation goes.
    for (int i = 1; i <= kTracksPerDisc; ++i) third.tracks->removeAt(third.tracks->indexOfKey(newKey, static_cast<int16_t>(i)));
    // Removing the twelve tracks changed memory only; the save is what deletes the file. The disc
    // record itself remains.
    ASSERT_TRUE(DatabaseFiles(dir.string()).save(third).ok());
    EXPECT_FALSE(fs::exists(dir / "KARVO.T01"));
    EXPECT_EQ(readAll(dir / "KARVO.TRI"), mainBytes);
}

TEST(DatabaseShelves, AHundredThousandTracksRoundTrip) {
    fs::path dir = freshDir("shelves_many");
    Database db;
    // 100000 / 12 gives 8333, and one more makes 8334 discs with 100008 tracks. The main file and
    // five continuations hold 6 * 16380 = 98280, so the last 1728 need a sixth continuation and no
    // seventh.
    addDiscs(db, 0, 100000 / kTracksPerDisc + 1);
    ASSERT_GT(db.tracks->count(), 100000);
    ASSERT_TRUE(DatabaseFiles(dir.string()).save(db).ok());
    for (int shelf = 1; shelf <= 6; ++shelf) EXPECT_TRUE(fs::exists(dir / shelfFileName("KARVO.TRI", shelf))) << shelf;
    EXPECT_FALSE(fs::exists(dir / "KARVO.T07"));
    EXPECT_FALSE(fs::exists(dir / "KARVO.C01")) << "8,334 discs fit the disc file";

    Database back;
    EXPECT_TRUE(DatabaseFiles(dir.string()).load(back).damaged.empty());
    // Equal only if the seven track files are joined again in the original order.
    EXPECT_EQ(trackNames(back), trackNames(db));
    EXPECT_EQ(back.discs->count(), db.discs->count());
}

TEST(DatabaseShelves, DamageInOneFileCostsOnlyThatFile) {
    fs::path dir = freshDir("shelves_damage");
    Database db;
    // Two discs too many put 24 tracks into KARVO.T01, while the 1367 discs still fit one file.
    addDiscs(db, 0, kDiscsAtTheLimit + 2);
    ASSERT_TRUE(DatabaseFiles(dir.string()).save(db).ok());
    writeAll(dir / "KARVO.T01", {0xEE, 0x03, 0x05, 0x00});  // cut short

    Database back;
    DatabaseFiles files(dir.string());
    // Loading goes on past the bad file: it is reported by name, a .damaged file appears in the
    // folder, and the 24 tracks it held are missing from the list.
    DatabaseLoad load = files.load(back);
    ASSERT_EQ(load.damaged.size(), 1u);
    EXPECT_EQ(load.damaged[0].name, "KARVO.T01");
    EXPECT_TRUE(fs::exists(dir / "KARVO.T01.damaged"));
    EXPECT_EQ(back.tracks->count(), kMaxCollectionSize) << "the main file's records are all there";
    EXPECT_EQ(back.discs->count(), kDiscsAtTheLimit + 2);
}

TEST(DatabaseShelves, AKeyHeldTwiceKeepsTheLowerShelfsCopy) {
    fs::path dir = freshDir("shelves_overlap");
    Database db;
    addDiscs(db, 0, 2);
    ASSERT_TRUE(DatabaseFiles(dir.string()).save(db).ok());
    // The lower-case name must be found as well, and the gap at 01 must not end the search for
    // continuations.
    fs::copy_file(dir / "KARVO.TRI", dir / "karvo.t03");  // as a save cut short might leave it
    // A track that the main file doesn't have, so that shelf 2 has something of its own to keep.
    auto extra = trackRecord(7, 1);
    Database other;
    ASSERT_TRUE(other.trackCollection().insert(extra));
    std::string error;
    ASSERT_TRUE(replaceFileWhole(systemFileSystem(), (dir / "KARVO.T02").string(), kDatabaseBufferSize,
                                 [&](ObjectStream& s) { writeTrackCollection(s, other.tracks.get()); }, &error));

    Database back;
    DatabaseFiles files(dir.string());
    EXPECT_TRUE(files.load(back).damaged.empty());
    // 24 tracks from the main file and one from KARVO.T02; the 24 in karvo.t03 repeat keys already
    // held and are dropped.
    EXPECT_EQ(back.tracks->count(), 2 * kTracksPerDisc + 1);
    EXPECT_EQ(back.track("1000000", 1)->shelf, 0);
    EXPECT_EQ(back.track("1000007", 1)->shelf, 2);
    // Written back, each record is in one file only.
    ASSERT_TRUE(files.save(back).ok());
    // Nothing is left on shelf 3, so its file goes; KARVO.T02 stays because its track keeps shelf
    // 2.
    EXPECT_FALSE(fs::exists(dir / "karvo.t03"));
    EXPECT_TRUE(fs::exists(dir / "KARVO.T02"));
}

TEST(DatabaseShelves, AFullListIsToldOnceSayingWhichAndWhatItMeans) {
    fs::path dir = freshDir("shelves_full");
    DatabaseFiles files(dir.string());
    test::ScriptedPrompts prompts;
    SaveFailureTeller teller(prompts);
    teller.setWindowUp(true);
    files.setTeller(&teller);
    Database db;
    // Has to be in place before addDiscs(), whose two discs of 12 tracks fill it to the last
    // place.
    db.tracks = std::make_unique<TrackCollection>(100, 15, 24);  // a list that holds two discs
    addDiscs(db, 0, 2);
    CurrentDisc disc;
    // Three tracks for which the full list has no room.
    const std::vector<int16_t> lengths{200, 201, 202};
    readNewDisc(disc, lengths);
    // The second save meets the same full list, and the teller must stay quiet.
    for (int i = 0; i < 2; ++i) saveDatabase(files, db, disc, true);
    ASSERT_EQ(prompts.asked.size(), 1u) << "told once, not at every save";
    EXPECT_NE(prompts.asked[0].text.find("The track list is full: KARVO.TRI and its continuation files hold 24 tracks"),
              std::string::npos)
        << prompts.asked[0].text;
    // Discs have a list of their own, so a full track list doesn't keep the disc out.
    EXPECT_NE(db.disc(disc.discKey), nullptr) << "the disc itself is stored";
}

// The shelf number, padded to two digits, replaces the last two letters of the extension; the
// first letter stays and tells discs from tracks.
TEST(DatabaseShelves, FileNames) {
    EXPECT_EQ(shelfFileName("KARVO.CDI", 1), "KARVO.C01");
    EXPECT_EQ(shelfFileName("KARVO.TRI", 42), "KARVO.T42");
}

}  // namespace
}  // namespace karvo
