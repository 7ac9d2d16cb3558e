/*
 * Runs the URL helpers and the curl client against a server inside the test, so no outside network
 * is needed. Results are read at both ends: the response the client returns and the requests the
 * server recorded. An HTTP error such as 404 comes back as a status, while a timeout or a dead
 * port leaves the response unanswered with an error text.
 */
#include <gtest/gtest.h>

#include "net/http_client.h"
#include "net/url.h"
#include "support/local_http_server.h"

namespace karvo {
namespace {

using test::LocalHttpServer;

TEST(Url, EncodesQueryValuesAndJoinsPaths) {
    // A space becomes %20 and a real plus %2B, so the two cannot be confused in a query. The ü is
    // encoded as its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(urlEncode("AC/DC & Friends=1+1 ü"), "AC%2FDC%20%26%20Friends%3D1%2B1%20%C3%BC");
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply::json(200, "{}"); });
    auto client = makeCurlHttpClient("KarvoCD/test");
    const std::string base = server.baseUrl();
    // The slash comes once from the base and once from the path; both must give exactly one in the
    // target.
    for (const std::string& url : {buildUrl(base + "/", "api/get", {{"artist_name", "A B"}, {"duration", "233"}}),
                                   buildUrl(base, "/x")})
        EXPECT_EQ(client->get({url, {}, 10000}).status, 200) << url;
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/api/get?artist_name=A%20B&duration=233");
    EXPECT_EQ(seen[1].target, "/x");
}

TEST(CurlHttpClient, AnswersErrorsAndTimeouts) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        // The target includes the query, so this matches only if the client sends it unchanged.
        if (r.target == "/found?q=1") return LocalHttpServer::Reply::json(200, "{\"a\":1}");
        if (r.target == "/silent") return LocalHttpServer::Reply::silence();
        return LocalHttpServer::Reply::json(404, "{}");
    });
    auto client = makeCurlHttpClient("KarvoCD/test");

    HttpResponse found = client->get({server.baseUrl() + "/found?q=1", {{"Accept", "application/json"}}, 10000});
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, "{\"a\":1}");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("User-Agent"), "KarvoCD/test");
    EXPECT_EQ(server.requests()[0].header("Accept"), "application/json");

    HttpResponse missing = client->get({server.baseUrl() + "/nothing", {}, 10000});
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());

    HttpResponse silent = client->get({server.baseUrl() + "/silent", {}, 300});
    EXPECT_FALSE(silent.answered());
    EXPECT_EQ(silent.error, "timed out");
}

TEST(CurlHttpClient, NoServerIsAnErrorNotAnAnswer) {
    int port;
    {
        LocalHttpServer gone([](const auto&) { return LocalHttpServer::Reply(); });
        // The server is gone at the closing brace, which leaves a port that was just in use with
        // no listener. The last colon is the one before the port, as the first belongs to "http:".
        port = std::stoi(gone.baseUrl().substr(gone.baseUrl().rfind(':') + 1));
    }
    HttpResponse r = makeCurlHttpClient()->get({"http://127.0.0.1:" + std::to_string(port) + "/", {}, 2000});
    EXPECT_FALSE(r.answered());
    EXPECT_FALSE(r.error.empty());
}

TEST(ProgramUserAgent, NamesTheProgramAndItsVersion) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the version open.
    EXPECT_EQ(programUserAgent().rfind("KarvoCD/", 0), 0u);
}

} // namespace
} // namespace karvo
