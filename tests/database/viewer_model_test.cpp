/*
 * Checks the viewer's logic without windows: how disc and track lines are worded and cut, how a
 * search scores and picks a track, and how deletion changes the records and the lines built from
 * them. Most cases are tables or small collections filled by hand, with scripted prompts only for
 * the search question.
 */
#include "database/viewer_model.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

DiscRecord discOf(std::string artist, std::string title) {
    DiscRecord d;
    d.artist = std::move(artist);
    d.title = std::move(title);
    return d;
}

TEST(Viewer, DiscLineTextTable) {
    struct Case { const char* artist; const char* title; const char* line; };
    // A leading "The " moves behind the name in any case and is written "The" there. It stays put
    // if the rest begins with "The" again, as in "The Thespians" and "The The". A title is treated
    // this way only when the artist is empty.
    const Case cases[] = {
        {"The Ravens", "Night", "Ravens, The: Night"},
        {"the ravens", "Night", "ravens, The: Night"},
        {"The Thespians", "Night", "The Thespians: Night"},
        {"The The", "Soul Mining", "The The: Soul Mining"},
        {"", "The Harbour", "Harbour, The"},
        {"Band", "The Harbour", "Band: The Harbour"},
        {"", "", ""},
        {"The ", "X", ", The: X"},
    };
    for (auto [artist, title, line] : cases)
        EXPECT_EQ(discLineText(discOf(artist, title)), line) << "'" << artist << "' / '" << title << "'";
    // 300 letters plus ": T" make 303 characters, cut to 200.
    EXPECT_EQ(discLineText(discOf(std::string(300, 'a'), "T")).size(), 200u);
}

TEST(Viewer, FindTrackScores) {
    struct Case { const char* query; const char* name; int score; };
    // The scores fit two-letter pieces compared without regard to case. "abcd" has ab, bc and cd,
    // of which two occur in "xABxCDx", giving 200 / 3 = 66. "abab" has all its pieces in "xABAx"
    // but not as a whole, so it stops at 90.
    const Case cases[] = {
        {"love", "Lovely", 100}, {"love", "Love", 100}, {"abcd", "xABxCDx", 66},
        {"abab", "xABAx", 90},  // every piece found, the whole query not
        {"zz", "Love", 0},
    };
    for (auto [q, n, score] : cases) EXPECT_EQ(findTrackScore(q, n), score) << q << " in " << n;
}

TEST(Viewer, FindTrackPrefersTheShorterNameAndFallsBackToTheShortest) {
    TrackCollection tracks;
    auto add = [&](const char* key, int16_t n, const char* name) {
        auto t = std::make_unique<TrackRecord>();
        t->discKey = key;
        t->number = n;
        t->name = name;
        tracks.insert(t);
    };
    // "Lovely" goes in first and scores 100 just as "Love" does, so taking the first best score
    // would give the wrong track.
    add("1", 1, "Lovely");
    add("1", 2, "Love");
    // The empty name is shorter than "Yes" but must not win the fallback, so unnamed tracks are
    // passed over.
    add("2", 1, "");
    add("2", 2, "Yes");
    ASSERT_NE(findTrack(tracks, "love"), nullptr);
    EXPECT_EQ(findTrack(tracks, "love")->name, "Love");
    EXPECT_EQ(findTrack(tracks, "qq")->name, "Yes") << "nothing matches: the shortest name";
    EXPECT_EQ(findTrack(TrackCollection{}, "qq"), nullptr);
}

TEST(Viewer, QueryIsAskedAgainUnderTwoCharacters) {
    test::ScriptedPrompts prompts;
    prompts.inputs = {std::string("a"), std::string(""), std::string("ab")};
    EXPECT_EQ(askTrackQuery(prompts), "ab");
    EXPECT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[0].caption, "Track To Search For");
    // The short entry is asked again and the cancel then ends the loop, so the result is nullopt
    // and not "x".
    prompts.inputs = {std::string("x"), std::nullopt};
    EXPECT_EQ(askTrackQuery(prompts), std::nullopt);
}

TEST(Viewer, DeleteRemovesTheDiscAndItsTracksAndTheLinesFollow) {
    Database db;
    for (const char* key : {"245", "1000", "59"}) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = key;
        d->title = std::string("T") + key;
        db.discCollection().insert(d);
        for (int16_t n = 1; n <= 2; ++n) {
            auto t = std::make_unique<TrackRecord>();
            t->discKey = key;
            t->number = n;
            t->name = "N" + std::to_string(n);
            db.trackCollection().insert(t);
        }
    }
    EXPECT_EQ(viewerCaption(db.discCollection().count(), db.trackCollection().count()),
              "3 CDs -- Database Viewer -- 6 Tracks");
    auto lines = viewerTrackLines(db, "245");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "2: N2");
    // The longer line, "2: N2", has 5 characters at 8 each.
    EXPECT_EQ(viewerTrackExtent(lines), 40);
    ASSERT_TRUE(deleteStoredDisc(db, "245"));
    // A second deletion finds nothing and returns false. The counts below are taken after both
    // calls, so they also show that it removed nothing more.
    EXPECT_FALSE(deleteStoredDisc(db, "245"));
    EXPECT_EQ(db.discCollection().count(), 2);
    EXPECT_EQ(db.trackCollection().count(), 4);
    auto discLines = viewerDiscLines(db);
    ASSERT_EQ(discLines.size(), 2u);
    // These discs have no artist, so the line is the title alone. Lines sort as text, which puts
    // T1000 before T59.
    EXPECT_EQ(discLines[0].text, "T1000");
    EXPECT_EQ(discLines[1].discKey, "59");
}

TEST(CdInfo, TrackLineIsCutAt105) {
    EXPECT_EQ(infoTrackLine(3, "Name"), "3 - Name");
    // The prefix "12 - " takes 5 characters, so 100 of the 200 letters remain.
    EXPECT_EQ(infoTrackLine(12, std::string(200, 'x')).size(), 105u);
}

}  // namespace
}  // namespace karvo
