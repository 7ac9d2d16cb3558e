/*
 * Runs the disc info model against an in-memory database and a host that only logs its calls, so
 * the stored records and the order of callbacks can both be checked. The fixture holds disc "245"
 * with tracks 1, 3 and 5, which keeps line indices 0 to 2 apart from track numbers. A test plays
 * the dialog: it turns what one call returned into controls, edits them and hands them to the next
 * call, which commits them.
 */
#include "database/cd_info_model.h"

#include <gtest/gtest.h>

#include "database/database.h"

namespace karvo {
namespace {

struct Host : CdInfoHost {
    std::vector<std::string> calls;
    void storeCurrentDisc() override { calls.push_back("store"); }
    void recallCurrentDisc() override { calls.push_back("recall"); }
    void refreshDiscInDrive() override { calls.push_back("refresh"); }
    void refillViewer() override { calls.push_back("refill"); }
};

struct Fixture {
    Database db;
    Host host;
    Fixture() {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = "245";
        d->artist = "Band";
        db.discCollection().insert(d);
        for (int16_t n : {1, 3, 5}) {
            auto t = std::make_unique<TrackRecord>();
            t->discKey = "245";
            t->number = n;
            t->name = "Track " + std::to_string(n);
            db.trackCollection().insert(t);
        }
    }
    // Echoes what the model displayed with all changed flags false, so a test marks just the
    // fields it edits. The play flag has no changed flag beside it.
    CdInfoModel::Controls shownAs(const CdInfoModel::Shown& s, const CdInfoModel& m) {
        return {m.artist(), false, m.title(), false, s.name, false, s.play};
    }
};

TEST(CdInfoModel, RenamingATrackStoresItWhenTheLineIsLeft) {
    Fixture f;
    CdInfoModel m(f.db, "245", f.host);
    EXPECT_EQ(f.host.calls, std::vector<std::string>{"store"});
    EXPECT_EQ(m.lines(), (std::vector<std::string>{"1 - Track 1", "3 - Track 3", "5 - Track 5"}));
    EXPECT_EQ(m.title(), "") << "an empty stored title shows empty";
    auto shown = m.commitAndShowTrack(1, {});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Track 3");
    auto c = f.shownAs(*shown, m);
    c.name = "Renamed";
    c.nameChanged = true;
    // A disc the player reads meanwhile inserts records before this one.
    auto other = std::make_unique<TrackRecord>();
    other->discKey = "1000";
    other->number = 1;
    f.db.trackCollection().insert(other);
    m.commitAndShowTrack(2, c);
    EXPECT_EQ(f.db.track("245", 3)->name, "Renamed");
    EXPECT_EQ(m.lines()[1], "3 - Renamed");
    EXPECT_EQ(f.host.calls.back(), "recall");
}

TEST(CdInfoModel, PlayFlagIsStoredOnDoneAndArtistOnlyThen) {
    Fixture f;
    CdInfoModel m(f.db, "245", f.host);
    auto shown = m.commitAndShowTrack(0, {});
    auto c = f.shownAs(*shown, m);
    c.play = false;
    c.artist = "New Band";
    c.artistChanged = true;
    // Tab through every line without typing a name: the artist waits for "Done".
    auto move = m.tabInName(0, c);
    c = f.shownAs(*move.shown, m);
    c.artist = "New Band";
    c.artistChanged = true;
    move = m.tabInName(1, c);
    move = m.tabInName(2, f.shownAs(*move.shown, m));
    EXPECT_TRUE(move.focusDone);
    EXPECT_EQ(move.shown->line, 2);
    EXPECT_EQ(f.db.disc("245")->artist, "Band");
    EXPECT_FALSE(f.db.track("245", 1)->play);
    m.done(2, c);
    EXPECT_EQ(f.db.disc("245")->artist, "New Band");
    EXPECT_EQ((std::vector<std::string>(f.host.calls.end() - 2, f.host.calls.end())),
              (std::vector<std::string>{"refill", "refresh"}));
}

TEST(CdInfoModel, ADiscWithoutTracksOrDeletedMeanwhile) {
    Fixture f;
    CdInfoModel empty(f.db, "nothing", f.host);
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_FALSE(empty.commitAndShowTrack(0, {}));
    CdInfoModel m(f.db, "245", f.host);
    m.commitAndShowTrack(0, {});
    // Takes away the record behind the line on show, so the changed name below has no track 1 to
    // go to.
    f.db.trackCollection().removeAt(f.db.trackCollection().indexOfKey("245", 1));
    CdInfoModel::Controls c;
    c.nameChanged = true;
    c.name = "x";
    EXPECT_TRUE(m.commitAndShowTrack(1, c)) << "a vanished record is skipped, not written";
}

}  // namespace
}  // namespace karvo
