/*
 * Checks how names for a disc are fetched online and put into the database. An answer is first
 * parsed into releases without any network; then whole look-ups run against a local HTTP server,
 * with a clock that jumps instead of sleeping, so the request spacing can be tested without
 * waiting. A look-up asks by disc id first and by table of contents only if that finds no release.
 * The remaining tests cover the service address, which names may be overwritten in existing
 * records, and the file that keeps disc ids by key.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/disc_id_file.h"
#include "database/musicbrainz.h"
#include "database/online_names.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "support/local_http_server.h"
#include "support/musicbrainz_answers.h"
#include "support/temp_dir.h"

namespace karvo::test {
namespace {

// For a case with ok set to false, lines and tracks are not looked at. An empty tracks list means
// that the tracks are not compared, not that there are none.
struct ParseCase {
    const char* what;
    std::string json;
    bool ok;
    std::vector<std::string> lines;  // releaseLine of each release
    std::vector<std::string> tracks = {};  // "n title / artist" of the first release
};

TEST(DiscIdAnswer, Cases) {
    const std::string one = releaseJson("The Band", "Album", "1992-05-26", "GB");
    const std::string two = releaseJson("The Band", "Album (Remaster)", "2009", "US");
    // Two media: the disc is on the second one.
    std::string twoMedia = R"({"releases":[{"title":"Box","artist-credit":[{"name":"A","joinphrase":" & "},{"name":"B"}],
        "media":[{"position":1,"track-count":3,"discs":[{"id":"other"}],"tracks":[{"position":1,"title":"Wrong"}]},
                 {"position":2,"track-count":2,"discs":[{"id":")" + std::string(kTestDiscId) + R"("}],
                  "tracks":[{"position":1,"title":"","recording":{"title":"From the recording"}},
                            {"position":2,"title":"Two","artist-credit":[{"name":"Guest"}]}]}]}]})";
    // A wrong structure, such as a list at the top, a number as release or a track without
    // position, refuses the whole answer. A missing or mistyped title only shows as "?", and an
    // answer without a releases key is a valid one with no result. In the two-media case an empty
    // track title is taken from the recording, and a track without a credit of its own keeps an
    // empty artist instead of taking "A & B".
    const ParseCase cases[] = {
        {"a disc with one release", discAnswer(one), true, {"The Band - Album (1992-05-26, GB, 3 tracks)"},
         {"1 First / The Band", "2 Second / The Band", "3 Third / The Band"}},
        {"several releases", discAnswer(one + "," + two), true,
         {"The Band - Album (1992-05-26, GB, 3 tracks)", "The Band - Album (Remaster) (2009, US, 3 tracks)"}},
        {"a toc= release list", tocAnswer(two, 1), true, {"The Band - Album (Remaster) (2009, US, 3 tracks)"}},
        {"the medium that holds the disc, joined credits", twoMedia, true, {"A & B - Box (2 tracks)"},
         {"1 From the recording / ", "2 Two / Guest"}},
        {"a release without date, country or media", R"({"releases":[{"title":"Bare"}]})", true, {"? - Bare (0 tracks)"}},
        {"no releases", R"({"id":"x","releases":[]})", true, {}},
        {"a CD stub, no releases key", R"({"id":"x","title":"Stub","artist":"Someone","tracks":[]})", true, {}},
        {"not JSON", "<html>busy</html>", false, {}},
        {"cut off", discAnswer(one).substr(0, 80), false, {}},
        {"a list at the top", "[1,2]", false, {}},
        {"releases not a list", R"({"releases":{"title":"x"}})", false, {}},
        {"a release that is a number", R"({"releases":[5]})", false, {}},
        {"a track without position", R"({"releases":[{"media":[{"tracks":[{"title":"x"}]}]}]})", false, {}},
        {"a credit list of strings", R"({"releases":[{"artist-credit":["x"]}]})", false, {}},
        {"a title of the wrong type", R"({"releases":[{"title":7}]})", true, {"? - ? (0 tracks)"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OnlineRelease> releases;
        std::string error;
        const bool ok = parseDiscIdAnswer(c.json, kTestDiscId, 3, releases, &error);
        EXPECT_EQ(ok, c.ok) << error;
        if (!c.ok) {
            // A refused answer must give a reason and leave no partly filled releases behind.
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(releases.empty());
            continue;
        }
        std::vector<std::string> lines, tracks;
        for (const auto& r : releases) lines.push_back(releaseLine(r));
        EXPECT_EQ(lines, c.lines);
        if (c.tracks.empty()) continue;
        // at() throws if the list is empty, so a parser that returns nothing fails the test
        // instead of reading past the end.
        for (const auto& t : releases.at(0).tracks)
            tracks.push_back(std::to_string(t.number) + " " + t.title + " / " + t.artist);
        EXPECT_EQ(tracks, c.tracks);
    }
}

// A clock whose sleeps pass at once and are remembered.
class JumpingClock final : public Clock {
public:
    int64_t nowUs() const override { return now_; }
    // Records the wait as deadline minus current time before the time moves. With the clock at
    // 5,000,000 a deadline of 6,000,000 records 1,000,000 and moves the clock there; a deadline
    // already past records a zero or negative wait and leaves the time alone. The stop token has
    // no effect here.
    bool sleepUntilUs(int64_t deadlineUs, std::stop_token) override {
        sleeps.push_back(deadlineUs - now_);
        if (deadlineUs > now_) now_ = deadlineUs;
        return true;
    }
    void advanceUs(int64_t us) { now_ += us; }
    // Unlike now_ this is not atomic, so read it only after the look-up has returned.
    std::vector<int64_t> sleeps;

private:
    std::atomic<int64_t> now_{5'000'000};
};

// First track, last track, lead-out, then the start of each of the three tracks. The track count
// of 3 passed to lookUp() has to agree with it.
constexpr const char* kToc = "1 3 60150 150 20150 40150";

struct LookupFixture {
    // The time limit counts in real milliseconds and is not driven by the jumping clock, so a test
    // that waits for it should pass a small value.
    explicit LookupFixture(LocalHttpServer::Handler handler, int timeoutMs = 10000)
        : server(std::move(handler)), lookup(makeCurlHttpClient("KarvoCD/test"), server.baseUrl(), clock, timeoutMs) {}
    // The order of these members matters. The look-up is built from the server's address and a
    // reference to the clock, so both must exist before it and outlive it.
    LocalHttpServer server;
    JumpingClock clock;
    MusicBrainzLookup lookup;
};

TEST(MusicBrainzLookup, AKnownDiscId) {
    LookupFixture f([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Reply::json(200, discAnswer(releaseJson("The Band", "Album", "1992", "GB")));
    });
    const LookupResult r = f.lookup.lookUp(kTestDiscId, kToc, 3);
    EXPECT_EQ(r.status, LookupStatus::Found);
    ASSERT_EQ(r.releases.size(), 1u);
    EXPECT_EQ(r.releases[0].title, "Album");
    // A found id needs one request only; the table of contents is handed over but not used.
    ASSERT_EQ(f.server.requests().size(), 1u);
    const auto request = f.server.requests()[0];
    EXPECT_EQ(request.target, std::string("/ws/2/discid/") + kTestDiscId + "?inc=artist-credits+recordings&fmt=json");
    EXPECT_EQ(request.header("User-Agent"), "KarvoCD/test");
    EXPECT_EQ(request.header("Accept"), "application/json");
}

TEST(MusicBrainzLookup, AnUnknownIdFallsBackToTheTocAtOneRequestASecond) {
    // The path with "-" in place of an id is the query by table of contents. Everything else gets
    // a 404, which makes the look-up go on to that second query.
    LookupFixture f([](const LocalHttpServer::Request& r) {
        if (r.target.starts_with("/ws/2/discid/-?toc="))
            return LocalHttpServer::Reply::json(
                200, tocAnswer(releaseJson("A", "One", "2001", "DE") + "," + releaseJson("A", "Two", "2002", "FR"), 2));
        return LocalHttpServer::Reply::json(404, kNotFoundAnswer);
    });
    const LookupResult r = f.lookup.lookUp(kTestDiscId, kToc, 3);
    EXPECT_EQ(r.status, LookupStatus::Found);
    EXPECT_EQ(r.releases.size(), 2u);
    ASSERT_EQ(f.server.requests().size(), 2u);
    // The spaces of kToc appear as plus signs in the query.
    EXPECT_EQ(f.server.requests()[1].target,
              "/ws/2/discid/-?toc=1+3+60150+150+20150+40150&inc=artist-credits+recordings&fmt=json");
    // The second request waited out the second since the first.
    EXPECT_EQ(f.clock.sleeps, (std::vector<int64_t>{MusicBrainzLookup::kMinRequestGapUs}));
    // A later look-up a while after needs no wait.
    f.clock.advanceUs(3'000'000);
    // With an empty table of contents there is nothing to fall back on, so this look-up makes one
    // request and adds one entry to sleeps. A second query would add a third entry.
    f.lookup.lookUp(kTestDiscId, "", 3);
    EXPECT_EQ(f.clock.sleeps.size(), 2u);
    // The clock is still asked to wait, but the deadline lies no later than its present time, so
    // the recorded wait is zero or less.
    EXPECT_LE(f.clock.sleeps.back(), 0);
}

TEST(MusicBrainzLookup, FailuresSayWhy) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        LookupStatus expected;
        std::string message;
        size_t requests;
    };
    // An unknown id and an id with an empty release list are treated alike: both lead to the
    // second query, hence two requests. An unreadable answer or a 503 ends the look-up at once,
    // since asking again in another way would not help.
    const Case cases[] = {
        {"unknown id and toc", 404, kNotFoundAnswer, LookupStatus::NotFound,
         std::string("MusicBrainz knows no release of disc ") + kTestDiscId, 2},
        {"a disc without releases", 200, R"({"id":"x","releases":[]})", LookupStatus::NotFound,
         std::string("MusicBrainz knows no release of disc ") + kTestDiscId, 2},
        {"malformed JSON", 200, "{\"releases\":[{", LookupStatus::BadAnswer,
         "sent an answer that cannot be read (not JSON)", 1},
        {"the service is busy", 503, "", LookupStatus::Unreachable, "answered with status 503", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server gives the same reply to both queries. The handler holds c by reference, which
        // works because the fixture is gone before the loop moves on.
        LookupFixture f([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply::json(c.status, c.body); });
        const LookupResult r = f.lookup.lookUp(kTestDiscId, kToc, 3);
        EXPECT_EQ(r.status, c.expected);
        // Each case holds only a part of the message, so it is searched for and not compared
        // whole.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_TRUE(r.releases.empty());
        EXPECT_EQ(f.server.requests().size(), c.requests);
    }
}

TEST(MusicBrainzLookup, AServerThatNeverAnswersTimesOut) {
    // The server accepts the request but sends nothing. With 300 ms the test ends quickly, where
    // the fixture's default would take ten seconds.
    LookupFixture f([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply::silence(); }, 300);
    const LookupResult r = f.lookup.lookUp(kTestDiscId, kToc, 3);
    EXPECT_EQ(r.status, LookupStatus::Unreachable);
    EXPECT_NE(r.message.find("cannot reach the MusicBrainz service at " + f.server.baseUrl() + ": timed out"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(f.server.requests().size(), 1u) << "no fallback after a timeout";
}

TEST(MusicBrainzBaseUrl, FromTheEnvironment) {
    // Needed only for an address that differs from the public one; no request is sent to it here.
    test::LocalHttpServer mirror([](const auto&) { return test::LocalHttpServer::Reply::json(404, "{}"); });
    setenv("KARVO_MUSICBRAINZ_URL", mirror.baseUrl().c_str(), 1);
    EXPECT_EQ(musicBrainzBaseUrl(), mirror.baseUrl());
    // The variable belongs to the whole process and would leak into later tests. The check above
    // is an EXPECT, so this line is reached even when that check fails.
    unsetenv("KARVO_MUSICBRAINZ_URL");
    EXPECT_EQ(musicBrainzBaseUrl(), kMusicBrainzPublicUrl);
}

// One disc with a default artist and a typed title, and two tracks of which the first has a
// default name and the second a typed one. The release names three tracks, so the third has no
// record to go to.
struct NamesFixture {
    NamesFixture() {
        auto disc = std::make_unique<DiscRecord>();
        disc->discKey = "2020";
        disc->artist = "No Artist";
        disc->title = "My Title";
        EXPECT_TRUE(db.discCollection().insert(disc));
        for (auto [n, name] : {std::pair{1, "No Name"}, {2, "Typed"}}) {
            auto t = std::make_unique<TrackRecord>();
            t->discKey = "2020";
            t->number = static_cast<int16_t>(n);
            t->name = name;
            EXPECT_TRUE(db.trackCollection().insert(t));
        }
        release.artist = "The Band";
        release.title = "Album";
        release.tracks = {{1, "First", ""}, {2, "Second", ""}, {3, "Third", ""}};
    }
    Database db;
    OnlineRelease release;
};

TEST(OnlineNames, UserNamesChangeOnlyWhenAllowed) {
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing" : "keeping");
        NamesFixture f;
        // Asked before anything is changed. The answer is true because the typed names "My Title"
        // and "Typed" differ from "Album" and "Second"; it does not depend on whether replacing is
        // allowed.
        EXPECT_TRUE(replacesUserNames(f.db, "2020", f.release));
        takeReleaseNames(f.db, "2020", f.release, replace);
        EXPECT_EQ(f.db.disc("2020")->artist, "The Band");  // a default always goes
        EXPECT_EQ(f.db.disc("2020")->title, replace ? "Album" : "My Title");
        EXPECT_EQ(f.db.track("2020", 1)->name, "First");
        EXPECT_EQ(f.db.track("2020", 2)->name, replace ? "Second" : "Typed");
        EXPECT_EQ(f.db.track("2020", 3), nullptr) << "no track record is made";
    }
    // The artist still differs from the release, but "No Artist" is a default and does not count
    // as a name the user would lose.
    NamesFixture same;
    same.release.title = "My Title";
    same.release.tracks = {{2, "Typed", ""}};
    EXPECT_FALSE(replacesUserNames(same.db, "2020", same.release)) << "the same names replace nothing";
}

TEST(DiscIdFile, StoresAndFindsIdsByKey) {
    const auto dir = freshTestDir();
    DiscIdFile file((dir / "KARVO.IDS").string());
    EXPECT_FALSE(file.find("2020"));
    const DiscIds ids{"kM0y8VLlLyFiJHoNAG3KJLlE8tI-", "20042a04", "1 4 80150 150 15150 30150 52150"};
    ASSERT_TRUE(file.store("2020", ids));
    // A second entry shows that storing one key keeps the ids of another.
    ASSERT_TRUE(file.store("3030", DiscIds{"other-", "1", "1 1 300 150"}));
    // A new object opened on the same path must find the ids, so they have to be in the file and
    // not just in the memory of the first object.
    const auto found = DiscIdFile((dir / "KARVO.IDS").string()).find("2020");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->musicBrainz, ids.musicBrainz);
    EXPECT_EQ(found->freedb, ids.freedb);
    EXPECT_EQ(found->toc, ids.toc);
    EXPECT_FALSE(file.find(""));
}

}  // namespace
}  // namespace karvo::test
