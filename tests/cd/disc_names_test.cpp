#include <gtest/gtest.h>
#include <discid/discid.h>

#include <memory>
#include <string>
#include <vector>

#include "cd/cd_driver.h"
#include "cd/cdio_cd_text.h"
#include "cd/disc_id.h"
#include "cd/null_sink.h"
#include "cd/synthetic_disc.h"
#include "platform/clock.h"
#include "support/cd_text_packs.h"

namespace karvo {
namespace {

// Four tracks: 0, 15000, 30000 and 52000 sectors from LSN 0, the lead-out at 80000.
const std::vector<TrackInfo> kFourTracks = {{1, 0, 15000}, {2, 15000, 15000}, {3, 30000, 22000}, {4, 52000, 28000}};

std::string libdiscidId(int first, int last, const std::vector<int>& lsns, int leadoutLsn) {
    int offsets[100] = {leadoutLsn + 150};
    for (int t = first; t <= last; ++t) offsets[t] = lsns[t - first] + 150;
    DiscId* disc = discid_new();
    std::string id = discid_put(disc, first, last, offsets) ? discid_get_id(disc) : "";
    discid_free(disc);
    return id;
}

TEST(DiscIds, KnownTableOfContents) {
    const auto ids = computeDiscIds(kFourTracks);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, "kM0y8VLlLyFiJHoNAG3KJLlE8tI-");
    EXPECT_EQ(ids->freedb, "20042a04");
    EXPECT_EQ(ids->toc, "1 4 80150 150 15150 30150 52150");
    EXPECT_EQ(ids->musicBrainz, libdiscidId(1, 4, {0, 15000, 30000, 52000}, 80000));
}

TEST(DiscIds, DiscsWithTheSameLegacyKeyDiffer) {
    // Track 1 ends 20 sectors later: still 200 s and 199 s in whole seconds.
    const std::vector<TrackInfo> a = {{1, 0, 15040}, {2, 15040, 14960}};
    const std::vector<TrackInfo> b = {{1, 0, 15060}, {2, 15060, 14940}};
    for (const auto* disc : {&a, &b}) EXPECT_EQ((*disc)[0].sectors / 75 * 1000 + (*disc)[1].sectors / 75, 200199);
    const auto idsA = computeDiscIds(a), idsB = computeDiscIds(b);
    ASSERT_TRUE(idsA && idsB);
    EXPECT_NE(idsA->musicBrainz, idsB->musicBrainz);
    EXPECT_EQ(idsB->musicBrainz, libdiscidId(1, 2, {0, 15060}, 30000));
}

TEST(DiscIds, TracksThatMakeNoTableOfContents) {
    struct Case {
        const char* what;
        std::vector<TrackInfo> tracks;
    };
    const Case cases[] = {
        {"no tracks", {}},
        {"a number missing", {{1, 0, 1000}, {3, 1000, 1000}}},
        {"overlapping tracks", {{1, 0, 2000}, {2, 1000, 1000}}},
        {"a track of no length", {{1, 0, 0}}},
        {"track 0", {{0, 0, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(computeDiscIds(c.tracks));
    }
    // A disc whose audio starts at track 2 (a data track first) still has ids.
    EXPECT_TRUE(computeDiscIds(std::vector<TrackInfo>{{2, 12000, 1000}, {3, 13000, 1000}}));
}

TEST(CdioCdText, PicksTheEnglishBlockAndConvertsLatin1) {
    test::CdTextBlock german{0x08, 0x00, {"Das Album", "Eins", "Zwei", ""}, {"Die Band", "", "", ""}};
    test::CdTextBlock english{0x09, 0x00, {"The Album", "One", "Caf\xe9", ""}, {"The Band", "Solo", "", ""}};
    const auto text = cdTextFromPacks(test::cdTextPacks({german, english}, 3), 1, 3);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->artist, "The Band");
    EXPECT_EQ(text->title, "The Album");
    ASSERT_EQ(text->tracks.size(), 2u);  // track 3 carries nothing
    EXPECT_EQ(text->tracks[0].number, 1);
    EXPECT_EQ(text->tracks[0].artist, "Solo");
    EXPECT_EQ(text->tracks[0].title, "One");
    EXPECT_EQ(text->tracks[1].number, 2);
    EXPECT_EQ(text->tracks[1].title, "Caf\xc3\xa9");

    // Without an English block the first one counts.
    const auto only = cdTextFromPacks(test::cdTextPacks({german}, 3), 1, 3);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->title, "Das Album");
}

TEST(CdioCdText, NothingReadableIsNone) {
    EXPECT_FALSE(cdTextFromCdio(nullptr, 1, 3));
    EXPECT_FALSE(cdTextFromPacks({}, 1, 3));
    const std::vector<uint8_t> torn(17, 0x80);  // not a whole pack
    EXPECT_FALSE(cdTextFromPacks(torn, 1, 3));
    test::CdTextBlock empty{0x09, 0x00, {}, {}};
    EXPECT_FALSE(cdTextFromPacks(test::cdTextPacks({empty}, 3), 1, 3));
}

TEST(QuietSpeed, AskedOnceForEachDiscAndARefusalChangesNothing) {
    struct Case {
        const char* what;
        int quietSpeed;
        bool refused;
        std::vector<int> expected;  // requests over two discs
    };
    const Case cases[] = {
        {"quiet speed", 4, false, {4, 4}},
        {"a drive that refuses", 4, true, {4, 4}},
        {"left to the drive", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        auto disc = SyntheticDisc::withSeconds({10, 10});
        SyntheticDisc& tray = *disc;
        tray.setSpeedRefused(c.refused);
        CdDriver cd(std::move(disc), std::make_unique<NullSink>(clock), clock, CdDriverConfig{"", c.quietSpeed});
        ASSERT_TRUE(cd.cdOpen());
        for (int poll = 0; poll < 3; ++poll) EXPECT_TRUE(cd.cdDiscPresent());
        tray.openTray();
        EXPECT_TRUE(cd.cdDoorOpen());
        tray.closeTray();
        EXPECT_TRUE(cd.cdDiscPresent());
        cd.cdPlayTrack(2);
        cd.settle();
        clock.advanceMs(1000);
        cd.settle();
        EXPECT_TRUE(cd.cdIsPlaying());
        EXPECT_EQ(tray.speedRequests(), c.expected);
        cd.cdClose();
    }
}

}  // namespace
}  // namespace karvo
