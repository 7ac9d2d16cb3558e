/*
 * Looks up the lyrics of one track at LRCLIB. lrclibQueryFor builds a query from the current disc
 * or says why it cannot; fetchFromLrclib turns that query into a URL, sends a single GET and has
 * readLrclibAnswer sort the response. Trouble with the service comes back as a Failed answer with
 * a text.
 */
#include "lyrics/lrclib.h"

#include <nlohmann/json.hpp>

#include "database/current_disc.h"
#include "net/http_client.h"
#include "net/url.h"
#include "platform/stored_text.h"
#include "platform/ui_text.h"

namespace karvo {

std::optional<LrclibQuery> lrclibQueryFor(const CurrentDisc& disc, int track, std::string* why) {
    // `why` may be null; the caller then learns of the refusal from the nullopt alone.
    auto refuse = [&](std::string text) -> std::optional<LrclibQuery> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    // Must come before disc.track(track) is called with the number.
    if (track < 1 || track > disc.trackCount)
        return refuse(fillText(KARVO_TEXT("karvo", "the disc has no track %1"), {std::to_string(track)}));
    const TrackEntry& entry = disc.track(track);
    // The defaults of a new disc would find someone else's song.
    if (std::string_view(disc.artist).empty() || std::string_view(disc.artist) == "No Artist")
        return refuse(fillText(KARVO_TEXT("karvo", "the disc has no artist yet: name it in CD Info first"), {}));
    if (std::string_view(entry.name).empty() || std::string_view(entry.name) == "No Name")
        return refuse(fillText(KARVO_TEXT("karvo", "track %1 has no name yet: name it in CD Info first"),
                               {std::to_string(track)}));
    LrclibQuery q;
    q.artist = storedTextAsUtf8(disc.artist);
    q.track = storedTextAsUtf8(entry.name);
    // Unlike a missing artist or track name, a default title does not refuse the query; it just
    // leaves the album unset.
    if (std::string_view(disc.title) != "No Title") q.album = storedTextAsUtf8(disc.title);
    q.durationS = entry.length;
    return q;
}

std::string lrclibUrl(std::string_view base, const LrclibQuery& query) {
    return buildUrl(base, "/api/get",
                    {{"artist_name", query.artist},
                     {"track_name", query.track},
                     {"album_name", query.album},
                     {"duration", std::to_string(query.durationS)}});
}

LrclibAnswer readLrclibAnswer(const HttpResponse& response) {
    if (!response.answered()) return {LrclibFound::Failed, {}, "LRCLIB did not answer: " + response.error};
    // Tested ahead of ok(), so that a song LRCLIB does not have counts as None and not as Failed.
    if (response.status == 404) return {LrclibFound::None, {}, {}};
    if (!response.ok())
        return {LrclibFound::Failed, {}, "LRCLIB answered with status " + std::to_string(response.status)};
    // The false turns exceptions off: a malformed body yields a discarded value, caught on the
    // next line.
    const nlohmann::json json = nlohmann::json::parse(response.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {LrclibFound::Failed, {}, "LRCLIB's answer is not JSON"};
    // A key that is missing, null or not a string reads as empty, so the search moves on to the
    // next kind.
    auto text = [&](const char* key) -> std::string {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The order sets the priority: the instrumental flag wins over any text, and synced lyrics win
    // over plain ones.
    if (const auto it = json.find("instrumental"); it != json.end() && it->is_boolean() && it->get<bool>())
        return {LrclibFound::Instrumental, {}, {}};
    if (std::string synced = text("syncedLyrics"); !synced.empty()) return {LrclibFound::Synced, std::move(synced), {}};
    if (std::string plain = text("plainLyrics"); !plain.empty()) return {LrclibFound::PlainOnly, std::move(plain), {}};
    return {LrclibFound::None, {}, {}};
}

LrclibAnswer fetchFromLrclib(HttpClient& http, std::string_view base, const LrclibQuery& query, int timeoutMs) {
    HttpRequest request;
    request.url = lrclibUrl(base, query);
    request.timeoutMs = timeoutMs;
    return readLrclibAnswer(http.get(request));
}

std::string lrclibBaseUrl() { return baseUrlFromEnvironment(kLrclibUrlVariable, kLrclibDefaultUrl); }

}  // namespace karvo
