// The LRCLIB look-up against a local server on 127.0.0.1.
#include <gtest/gtest.h>

#include "database/current_disc.h"
#include "lyrics/lrclib.h"
#include "net/http_client.h"
#include "platform/text.h"
#include "support/local_http_server.h"

namespace karvo {
namespace {

using test::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

TEST(Lrclib, AnswersOfTheLibrary) {
    struct Case {
        const char* what;
        Reply reply;
        LrclibFound found;
        std::string text;   // the lyrics, or part of the error
    };
    // A 404 means the library has no such track, which is an ordinary None, while a 500, a broken
    // body or silence is Failed and carries a reason. Texts that are null, empty or not a string
    // count as absent, so an answer can be well formed and still be None. JSON whose root is an
    // array is refused like text that does not parse.
    const Case cases[] = {
        {"synced", Reply::json(200, R"({"id":1,"syncedLyrics":"[00:01.00]La","plainLyrics":"La","instrumental":false})"),
         LrclibFound::Synced, "[00:01.00]La"},
        {"plain only", Reply::json(200, R"({"syncedLyrics":null,"plainLyrics":"La la\nLa","instrumental":false})"),
         LrclibFound::PlainOnly, "La la\nLa"},
        {"instrumental", Reply::json(200, R"({"syncedLyrics":null,"plainLyrics":null,"instrumental":true})"),
         LrclibFound::Instrumental, ""},
        {"not found", Reply::json(404, R"({"code":404,"name":"TrackNotFound"})"), LrclibFound::None, ""},
        {"no lyrics in the answer", Reply::json(200, R"({"syncedLyrics":"","plainLyrics":7})"), LrclibFound::None, ""},
        {"malformed JSON", Reply::json(200, R"({"syncedLyrics":"[00:01)"), LrclibFound::Failed, "not JSON"},
        {"an array", Reply::json(200, "[]"), LrclibFound::Failed, "not JSON"},
        {"a server error", Reply::json(500, "oops"), LrclibFound::Failed, "status 500"},
        {"no answer", Reply::silence(), LrclibFound::Failed, "did not answer: timed out"},
    };
    const auto http = makeCurlHttpClient();
    // The artist holds a slash, blanks and an ampersand, which have to be escaped as %2F, %20 and
    // %26; a bare ampersand would end the artist and start another parameter.
    const LrclibQuery query{"AC/DC & Co", "Thunder", "Live", 233};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case starts with an empty request list, so the count below belongs
        // to this case alone.
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return c.reply; });
        const LrclibAnswer answer = fetchFromLrclib(*http, server.baseUrl(), query, 500);
        EXPECT_EQ(answer.found, c.found) << answer.error;
        if (c.found == LrclibFound::Failed)
            EXPECT_NE(answer.error.find(c.text), std::string::npos) << answer.error;
        else
            EXPECT_EQ(answer.text, c.text);
        // One request is expected even where the look-up fails, so a failure is not tried again.
        // The check also guards the access to the first element.
        ASSERT_EQ(server.requests().size(), 1u);
        const auto request = server.requests()[0];
        EXPECT_EQ(request.target,
                  "/api/get?artist_name=AC%2FDC%20%26%20Co&track_name=Thunder&album_name=Live&duration=233");
        EXPECT_EQ(request.header("User-Agent"), programUserAgent());
    }
}

TEST(Lrclib, AClosedPortIsNoAnswer) {
    // Nothing is expected to listen on port 1, so the connection itself fails. The caller gets the
    // same Failed as for a server that stays silent.
    const LrclibAnswer refused = fetchFromLrclib(*makeCurlHttpClient(), "http://127.0.0.1:1", {"a", "b", "", 1});
    EXPECT_EQ(refused.found, LrclibFound::Failed);
    EXPECT_NE(refused.error.find("did not answer"), std::string::npos) << refused.error;
}

TEST(Lrclib, TheQueryComesFromTheDiscAndTrackNames) {
    CurrentDisc disc;
    disc.trackCount = 2;
    disc.track(2).length = 187;
    std::string why;
    // Both names are missing here, and the artist is the one reported; the track name is
    // complained of once the artist is there.
    EXPECT_FALSE(lrclibQueryFor(disc, 2, &why));
    EXPECT_NE(why.find("no artist"), std::string::npos) << why;
    copyBounded(disc.artist, "Ann");
    EXPECT_FALSE(lrclibQueryFor(disc, 2, &why));
    EXPECT_NE(why.find("track 2 has no name"), std::string::npos) << why;
    // The single byte E9 is é in the legacy encoding. The query has to be UTF-8, so it comes out
    // as the two bytes C3 A9.
    copyBounded(disc.track(2).name, "Caf\xE9");  // a legacy text
    const auto query = lrclibQueryFor(disc, 2, &why);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->artist, "Ann");
    EXPECT_EQ(query->track, "Caf\xC3\xA9");
    EXPECT_EQ(query->album, "") << "No Title is no album";
    EXPECT_EQ(query->durationS, 187);
    // The disc has two tracks, so a third gives no query, even though the artist is known.
    EXPECT_FALSE(lrclibQueryFor(disc, 3, &why));
}

}  // namespace
}  // namespace karvo
