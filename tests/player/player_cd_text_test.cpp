/*
 * Checks where the names of a disc come from when the player first reads it: the database if the
 * disc is stored there, else its CD-Text, else the default names. CD-Text and stored records are
 * put in place before setUp(), because the following tick reads the disc and settles the names.
 */
#include <gtest/gtest.h>

#include "cd/cd_text.h"
#include "player_fixture.h"

namespace karvo::test {
namespace {

CdText discText() {
    CdText text;
    text.artist = "The Band";
    text.title = "The Album";
    text.tracks = {{1, "", "Opening", ""}, {3, "Guest", "Closing", ""}};
    return text;
}

TEST(PlayerCdText, AFirstSeenDiscTakesItsNamesFromCdText) {
    PlayerFixture f;
    f.drive->setCdText(discText());
    f.setUp();
    f.tick();
    ASSERT_TRUE(f.core->discLoaded());
    const CurrentDisc& disc = f.core->disc();
    EXPECT_STREQ(disc.artist, "The Band");
    EXPECT_STREQ(disc.title, "The Album");
    EXPECT_STREQ(disc.track(1).name, "Opening");
    EXPECT_STREQ(disc.track(2).name, "No Name");  // the CD-Text leaves it out
    EXPECT_STREQ(disc.track(3).name, "Closing");
    // And the database holds them from now on.
    const DiscRecord* stored = f.db.disc(disc.discKey);
    ASSERT_NE(stored, nullptr);
    // Names taken from CD-Text are stored at once, so a later read finds them as the disc's own.
    EXPECT_EQ(stored->title, "The Album");
    EXPECT_EQ(f.db.track(disc.discKey, 3)->name, "Closing");
}

TEST(PlayerCdText, StoredNamesAreNeverReplaced) {
    PlayerFixture f;
    f.drive->setCdText(discText());
    // The key must be that of the fixture's disc, or the player would take the disc for a new one.
    f.store("201530", "None");  // the user's "Artist" / "Title"
    auto track = std::make_unique<TrackRecord>();
    track->discKey = "201530";
    track->number = 1;
    track->name = "Mine";
    ASSERT_TRUE(f.db.trackCollection().insert(track));
    f.setUp();
    f.tick();
    const CurrentDisc& disc = f.core->disc();
    EXPECT_STREQ(disc.artist, "Artist");
    EXPECT_STREQ(disc.title, "Title");
    EXPECT_STREQ(disc.track(1).name, "Mine");
    // Track 3 has no stored record and the CD-Text does name it, yet it gets the default: for a
    // stored disc the CD-Text is left out altogether, not used to fill gaps.
    EXPECT_STREQ(disc.track(3).name, "No Name");
}

TEST(PlayerCdText, WithoutCdTextTheDefaultsStay) {
    PlayerFixture f;
    f.setUp();
    f.tick();
    EXPECT_STREQ(f.core->disc().artist, "No Artist");
    EXPECT_STREQ(f.core->disc().title, "No Title");
    EXPECT_STREQ(f.core->disc().track(1).name, "No Name");
}

}  // namespace
}  // namespace karvo::test
