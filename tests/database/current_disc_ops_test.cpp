/*
 * Checks how the current disc is filled from track lengths and then exchanged with the database
 * records. readNewDisc sets the defaults and derives the key, recallStoredDisc uses that key to
 * load the stored texts or to store an unknown disc, and storeDiscRecord writes edits back. The
 * key must therefore exist before either transfer. A discLoaded flag travels beside the disc, and
 * while it is false the transfers report success and change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/current_disc.h"
#include "database/database.h"
#include "platform/text.h"

namespace karvo {
namespace {

// A disc read from the driver and loaded, as the player does it.
struct Loaded {
    explicit Loaded(std::vector<int16_t> lengths) {
        readNewDisc(disc, lengths);
        discLoaded = true;
    }
    CurrentDisc disc;
    bool discLoaded = false;
};

TEST(ReadNewDisc, DefaultsKeyAndLength) {
    struct Case {
        std::vector<int16_t> lengths;
        const char* key;
        int32_t playLength;
    };
    // The key is the lengths in decimal without separators, cut to 16 characters: 101 to 105 give
    // 15 digits and the leading 1 of 106 is the last to fit. The play length is the plain sum over
    // all tracks, such as 245 + 198 + 301 = 744, or -1 + 30 = 29.
    const Case cases[] = {
        {{245, 198, 301}, "245198301", 744},
        {{59}, "59", 59},
        {{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}, "1011021031041051", 1278},
        {{-1, 30}, "-130", 29},  // a faulty driver's value is taken as it comes
        {{}, "", 0},
    };
    for (const auto& c : cases) {
        CurrentDisc disc;
        // Leftovers of an earlier disc, so the checks below show that reading a new one overwrites
        // them instead of relying on a fresh object.
        disc.shuffle = disc.program = disc.repeat = true;
        copyBounded(disc.playList, "0102");
        copyBounded(disc.prgList, "SI01");
        copyBounded(disc.artist, "old");
        disc.tracks[0].play = false;
        disc.tracks[0].partCount = 3;
        readNewDisc(disc, c.lengths);
        const std::string what = std::string("key ") + c.key;
        EXPECT_STREQ(disc.discKey, c.key) << what;
        EXPECT_EQ(disc.trackCount, static_cast<int16_t>(c.lengths.size())) << what;
        EXPECT_EQ(disc.playLength, c.playLength) << what;
        EXPECT_STREQ(disc.lastPosition, "None") << what;
        EXPECT_STREQ(disc.playList, "") << what;
        EXPECT_STREQ(disc.prgList, "") << what;
        EXPECT_STREQ(disc.artist, "No Artist") << what;
        EXPECT_STREQ(disc.title, "No Title") << what;
        EXPECT_FALSE(disc.shuffle || disc.program || disc.repeat) << what;
        for (int i = 1; i <= disc.trackCount; ++i) {
            EXPECT_EQ(disc.track(i).length, c.lengths[i - 1]) << what;
            EXPECT_STREQ(disc.track(i).name, "No Name") << what;
            EXPECT_STREQ(disc.track(i).file, "No File") << what;
            EXPECT_TRUE(disc.track(i).play) << what;
            EXPECT_EQ(disc.track(i).partCount, 0) << what;
        }
    }
    CurrentDisc big;
    readNewDisc(big, std::vector<int16_t>(120, 60));
    EXPECT_EQ(big.trackCount, kMaxTracks) << "the table holds 99 tracks";
}

TEST(CurrentDiscTransfers, NewDiscIsStoredAtOnceThenRecognised) {
    Database db;
    Loaded first({245, 198, 301});
    // The disc is unknown here, so the recall itself inserts it with its tracks. That is why one
    // disc and three tracks are present before any explicit store.
    ASSERT_TRUE(recallStoredDisc(db, first.disc, first.discLoaded));
    ASSERT_EQ(db.discs->count(), 1);
    ASSERT_EQ(db.tracks->count(), 3);
    const DiscRecord* stored = db.disc("245198301");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->lastPosition, "None");
    EXPECT_EQ(stored->artist, "No Artist");
    EXPECT_EQ(stored->title, "No Title");
    EXPECT_EQ(db.track("245198301", 3)->name, "No Name");
    EXPECT_EQ(db.track("245198301", 3)->file, "No File");
    EXPECT_TRUE(db.track("245198301", 3)->play);

    // Edit, store, and read the disc again from scratch.
    CurrentDisc& d = first.disc;
    copyBounded(d.artist, "Artist");
    copyBounded(d.title, "Title");
    copyBounded(d.lastPosition, "16909060");
    copyBounded(d.playList, "030102");
    copyBounded(d.prgList, "SI03");
    d.program = d.repeat = true;
    copyBounded(d.track(2).name, "Second");
    copyBounded(d.track(2).file, "12345678.KCD");
    d.track(3).play = false;
    // The key is already present, so this updates the records; the counts would grow if it
    // inserted again.
    ASSERT_TRUE(storeDiscRecord(db, d, true));
    EXPECT_EQ(db.discs->count(), 1);
    EXPECT_EQ(db.tracks->count(), 3);

    // Starts from the lengths alone, so the edited texts checked below can only have come from the
    // database.
    Loaded again({245, 198, 301});
    ASSERT_TRUE(recallStoredDisc(db, again.disc, again.discLoaded));
    const CurrentDisc& r = again.disc;
    EXPECT_STREQ(r.artist, "Artist");
    EXPECT_STREQ(r.title, "Title");
    EXPECT_STREQ(r.lastPosition, "16909060");
    EXPECT_STREQ(r.playList, "030102");
    EXPECT_STREQ(r.prgList, "SI03");
    EXPECT_TRUE(r.program && r.repeat && !r.shuffle);
    EXPECT_STREQ(r.track(1).name, "No Name");
    EXPECT_STREQ(r.track(2).name, "Second");
    EXPECT_STREQ(r.track(2).file, "12345678.KCD");
    EXPECT_FALSE(r.track(3).play);
    EXPECT_EQ(r.track(3).length, 301) << "lengths come from the driver, not the database";
    EXPECT_EQ(db.discs->count(), 1);
}

TEST(CurrentDiscTransfers, StoredEmptyTextsLoadWithTheirDefaults) {
    Database db;
    auto d = std::make_unique<DiscRecord>();
    d->discKey = "59";  // every other text stored empty
    ASSERT_TRUE(db.discCollection().insert(d));
    auto t = std::make_unique<TrackRecord>();
    t->discKey = "59";
    t->number = 1;
    t->play = false;
    ASSERT_TRUE(db.trackCollection().insert(t));

    Loaded l({59});
    ASSERT_TRUE(recallStoredDisc(db, l.disc, l.discLoaded));
    // An empty stored text is handled field by field: the title and the track's file fall back to
    // their defaults, while artist, last position and track name replace the default with the
    // empty text.
    EXPECT_STREQ(l.disc.title, "No Title");
    EXPECT_STREQ(l.disc.artist, "");
    EXPECT_STREQ(l.disc.lastPosition, "");
    EXPECT_STREQ(l.disc.track(1).name, "") << "an empty stored name stays empty";
    EXPECT_STREQ(l.disc.track(1).file, "No File");
    EXPECT_FALSE(l.disc.track(1).play);
}

TEST(CurrentDiscTransfers, OverlongStoredTextsAreCutOnUtf8Boundaries) {
    Database db;
    auto d = std::make_unique<DiscRecord>();
    d->discKey = "59";
    d->artist = std::string(99, 'a') + "\xC3\xA9" + std::string(500, 'b');  // é straddles byte 100
    d->lastPosition = std::string(40, '7');
    d->playList = std::string(3000, '1');
    ASSERT_TRUE(db.discCollection().insert(d));
    auto t = std::make_unique<TrackRecord>();
    t->discKey = "59";
    t->number = 1;
    t->file = "AVERYLONGSONGFILENAME.KCD";
    ASSERT_TRUE(db.trackCollection().insert(t));

    Loaded l({59});
    ASSERT_TRUE(recallStoredDisc(db, l.disc, l.discLoaded));
    // The é takes bytes 100 and 101, so a cut after byte 100 would leave half a character. It is
    // dropped whole and 99 bytes remain.
    EXPECT_EQ(std::string(l.disc.artist), std::string(99, 'a'));
    EXPECT_EQ(std::string(l.disc.lastPosition), std::string(16, '7'));
    EXPECT_EQ(std::string(l.disc.playList).size(), 1000u);
    // The file field keeps 13 bytes, enough for an 8.3 name such as 12345678.KCD with its 12. A
    // longer name simply loses its end, here the extension.
    EXPECT_STREQ(l.disc.track(1).file, "AVERYLONGSONG");
}

TEST(CurrentDiscTransfers, StoreAfterTrackCountShrankKeepsHigherTracks) {
    Database db;
    Loaded ten({60, 60, 60, 60, 60, 60, 60, 60, 60, 60});
    for (int i = 1; i <= 10; ++i) copyBounded(ten.disc.track(i).name, "T" + std::to_string(i));
    ASSERT_TRUE(storeDiscRecord(db, ten.disc, true));

    // Same key, fewer tracks: the key is cut at 16 characters.
    Loaded eight({60, 60, 60, 60, 60, 60, 60, 60});
    // Eight times 60 already fills the 16 characters, so the ninth and tenth track leave no trace
    // in the key and both discs share one record.
    ASSERT_STREQ(eight.disc.discKey, ten.disc.discKey);
    copyBounded(eight.disc.track(2).name, "Renamed");
    ASSERT_TRUE(storeDiscRecord(db, eight.disc, true));
    // A store writes tracks 1 to trackCount and removes nothing above. Track 8 is overwritten with
    // the new default name, while 9 and 10 keep the names of the first disc.
    EXPECT_EQ(db.tracks->count(), 10);
    EXPECT_EQ(db.track(ten.disc.discKey, 2)->name, "Renamed");
    EXPECT_EQ(db.track(ten.disc.discKey, 8)->name, "No Name");
    EXPECT_EQ(db.track(ten.disc.discKey, 9)->name, "T9");
    EXPECT_EQ(db.track(ten.disc.discKey, 10)->name, "T10");
}

TEST(CurrentDiscTransfers, NothingWithoutALoadedDisc) {
    Database db;
    CurrentDisc disc;
    readNewDisc(disc, std::vector<int16_t>{245});
    EXPECT_TRUE(recallStoredDisc(db, disc, false));
    EXPECT_TRUE(storeDiscRecord(db, disc, false));
    // Collections come into being on first use, so null pointers show that neither call even
    // reached for them.
    EXPECT_EQ(db.discs, nullptr);
    EXPECT_EQ(db.tracks, nullptr);
    EXPECT_STREQ(disc.artist, "No Artist");
}

// Logs each key it is asked for and answers once, for the key in holds, by filling the disc in
// place. When it refuses, the disc keeps the values it had.
struct FakeOldDatabase : OldDiscLookup {
    std::vector<std::string> asked;
    std::string holds;
    bool lookUpOldDisc(CurrentDisc& disc) override {
        asked.push_back(disc.discKey);
        if (holds != disc.discKey) return false;
        holds.clear();  // the section is removed once read
        copyBounded(disc.artist, "Old Artist");
        copyBounded(disc.lastPosition, "0");
        disc.shuffle = true;
        copyBounded(disc.track(1).name, "Old Name");
        return true;
    }
};

TEST(CurrentDiscTransfers, OldDatabaseIsAskedOnlyForUnknownDiscs) {
    Database db;
    FakeOldDatabase old;
    old.holds = "245";
    db.setOldDatabase(&old);

    Loaded l({245});
    ASSERT_TRUE(recallStoredDisc(db, l.disc, l.discLoaded));
    EXPECT_STREQ(l.disc.artist, "Old Artist");
    // What the lookup filled in is stored during the same recall. The old entry can be read only
    // once, so the data would be lost if storing were left for later.
    EXPECT_EQ(db.disc("245")->artist, "Old Artist");
    EXPECT_TRUE(db.disc("245")->shuffle);
    EXPECT_EQ(db.track("245", 1)->name, "Old Name");

    ASSERT_TRUE(storeDiscRecord(db, l.disc, true));
    Loaded other({59});
    ASSERT_TRUE(recallStoredDisc(db, other.disc, other.discLoaded));
    EXPECT_STREQ(other.disc.artist, "No Artist");
    EXPECT_EQ(old.asked, (std::vector<std::string>{"245", "59"})) << "a stored disc is not looked up again";
}

TEST(CurrentDiscTransfers, ForgetStoresThenClears) {
    Database db;
    Loaded l({245, 198});
    ASSERT_TRUE(recallStoredDisc(db, l.disc, l.discLoaded));
    copyBounded(l.disc.lastPosition, "16909060");
    copyBounded(l.disc.artist, "Kept");
    ASSERT_TRUE(forgetCurrentDisc(db, l.disc, l.discLoaded));
    EXPECT_FALSE(l.discLoaded);
    EXPECT_STREQ(l.disc.discKey, "");
    EXPECT_EQ(l.disc.trackCount, 0);
    // A forgotten disc has position "0", whereas a newly read one has "None".
    EXPECT_STREQ(l.disc.lastPosition, "0");
    EXPECT_STREQ(l.disc.artist, "Kept") << "other fields keep their stale values";
    // The edit reached the record because storing comes before clearing. In the other order the
    // key would be empty by then and could not lead to this record.
    EXPECT_EQ(db.disc("245198")->lastPosition, "16909060");

    // Forgetting again stores nothing: there is no disc.
    ASSERT_TRUE(forgetCurrentDisc(db, l.disc, l.discLoaded));
    EXPECT_EQ(db.discs->count(), 1);
}

TEST(CurrentDiscTransfers, FullTrackCollectionIsReported) {
    Database db;
    db.tracks = std::make_unique<TrackCollection>();  // one file's worth, without continuations
    // The numbers all differ under one key, so each insert adds a record and the collection ends
    // exactly at its limit.
    for (int i = 0; i < kMaxCollectionSize; ++i) {
        auto t = std::make_unique<TrackRecord>();
        t->discKey = "1";
        t->number = static_cast<int16_t>(i);
        ASSERT_TRUE(db.trackCollection().insert(t));
    }
    Loaded l({245});
    // A false result does not mean that nothing was written: the disc record goes in, and only its
    // track finds no room.
    EXPECT_FALSE(storeDiscRecord(db, l.disc, l.discLoaded));
    EXPECT_NE(db.disc("245"), nullptr) << "the disc itself is still stored";
}

}  // namespace
}  // namespace karvo
