/*
 * Looks a disc up in two steps, first by its id and then by its table of contents, and turns the
 * JSON answers into releases with one medium each. lookUp builds the addresses, request spaces the
 * calls and sends them, and parseDiscIdAnswer reads the body. The parser accepts missing parts but
 * refuses the whole answer when a part it needs has the wrong type. Only the pacing state is
 * shared between threads, and it is guarded by a mutex.
 */
#include "database/musicbrainz.h"

#include <nlohmann/json.hpp>

#include "net/http_client.h"
#include "net/url.h"
#include "platform/clock.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

using nlohmann::json;

// Artist names of releases and tracks, and the tracks themselves.
constexpr std::string_view kInclude = "inc=artist-credits+recordings&fmt=json";

// Gives an empty string for a missing key, for a value that is not a string, such as null, and for
// anything that is not an object, so callers need no checks of their own.
std::string text(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "Artist A & Artist B": each credited name and the phrase that joins it to the next.
bool creditOf(const json& object, std::string& out) {
    const auto it = object.find("artist-credit");
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    for (const json& credit : *it) {
        if (!credit.is_object()) return false;
        std::string name = text(credit, "name");
        // The name given in the credit is preferred; the artist's own name only fills in when that
        // one is empty.
        if (name.empty() && credit.contains("artist")) name = text(credit["artist"], "name");
        out += name + text(credit, "joinphrase");
    }
    return true;
}

bool holdsDisc(const json& medium, std::string_view discId) {
    const auto discs = medium.find("discs");
    if (discs == medium.end() || !discs->is_array()) return false;
    for (const json& disc : *discs)
        if (text(disc, "id") == discId) return true;
    return false;
}

// Prefers the medium that lists the disc id, then the first with the right number of tracks, then
// the first object in the list. The result points into `media`, which must outlive it, and is null
// when the list holds no object.
const json* chooseMedium(const json& media, std::string_view discId, int trackCount) {
    const json* sameCount = nullptr;
    const json* first = nullptr;
    for (const json& medium : media) {
        if (!medium.is_object()) continue;
        if (holdsDisc(medium, discId)) return &medium;
        const auto count = medium.find("track-count");
        // Only remembered, not returned, because a later medium may still hold the disc id itself.
        if (!sameCount && count != medium.end() && count->is_number_integer() && count->get<int>() == trackCount)
            sameCount = &medium;
        if (!first) first = &medium;
    }
    return sameCount ? sameCount : first;
}

// On false `out` may be partly filled, so the caller has to drop it. A release without media or
// tracks is still good and has an empty track list.
bool parseRelease(const json& release, std::string_view discId, int trackCount, OnlineRelease& out) {
    if (!release.is_object()) return false;
    out.id = text(release, "id");
    out.title = text(release, "title");
    out.date = text(release, "date");
    out.country = text(release, "country");
    if (!creditOf(release, out.artist)) return false;
    const auto media = release.find("media");
    if (media == release.end()) return true;
    if (!media->is_array()) return false;
    const json* medium = chooseMedium(*media, discId, trackCount);
    if (!medium) return true;
    const auto tracks = medium->find("tracks");
    if (tracks == medium->end()) return true;
    if (!tracks->is_array()) return false;
    for (const json& track : *tracks) {
        if (!track.is_object()) return false;
        OnlineRelease::Track t;
        const auto position = track.find("position");
        // Unlike the title, the position has no fallback: one track without a whole number here
        // fails the release, and with it the answer.
        if (position == track.end() || !position->is_number_integer()) return false;
        t.number = position->get<int>();
        t.title = text(track, "title");
        if (t.title.empty() && track.contains("recording")) t.title = text(track["recording"], "title");
        if (!creditOf(track, t.artist)) return false;
        out.tracks.push_back(std::move(t));
    }
    return true;
}

}  // namespace

bool parseDiscIdAnswer(std::string_view answer, std::string_view discId, int trackCount,
                       std::vector<OnlineRelease>& releases, std::string* error) {
    // Clears the list so that releases parsed before the faulty one do not reach the caller.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        releases.clear();
        return false;
    };
    releases.clear();
    // The last argument turns exceptions off; bad text gives a discarded value, which the next
    // line tests.
    const json root = json::parse(answer, nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object()) return fail("not a JSON object");
    const auto list = root.find("releases");
    if (list == root.end()) return true;  // a disc without releases (or a CD stub)
    if (!list->is_array()) return fail("\"releases\" is not a list");
    for (const json& release : *list) {
        OnlineRelease r;
        if (!parseRelease(release, discId, trackCount, r)) return fail("a release of an unknown shape");
        releases.push_back(std::move(r));
    }
    return true;
}

MusicBrainzLookup::MusicBrainzLookup(std::shared_ptr<HttpClient> http, std::string baseUrl, Clock& clock,
                                     int timeoutMs)
    : http_(std::move(http)), baseUrl_(std::move(baseUrl)), clock_(clock), timeoutMs_(timeoutMs) {}

// Waits for its turn and then sends. The lock is held during the sleep, so threads queue up and
// each measures its gap from the one before. It is released before the request itself, so a slow
// answer does not hold the others up.
HttpResponse MusicBrainzLookup::request(const std::string& url) {
    {
        std::lock_guard lock(paceMutex_);
        // The very first request goes out at once. After one at 5,000,000 us the next waits until
        // 6,000,000 us.
        if (requested_) clock_.sleepUntilUs(lastRequestUs_ + kMinRequestGapUs, {});
        requested_ = true;
        // Taken after the sleep, so the gap runs from the start of one request to the start of the
        // next.
        lastRequestUs_ = clock_.nowUs();
    }
    HttpRequest r{url, {{"Accept", "application/json"}}, timeoutMs_};
    return http_->get(r);
}

// Tries the addresses in order and stops at the first that gives releases or a real failure. Each
// goes through request, so the second one is subject to the gap and has a timeout of its own.
LookupResult MusicBrainzLookup::lookUp(const std::string& discId, const std::string& toc, int trackCount) {
    LookupResult result;
    result.discId = discId;
    const std::string service = fillText(KARVO_TEXT("karvo", "the MusicBrainz service at %1"), {baseUrl_});
    std::vector<std::string> urls = {buildUrl(baseUrl_, "/ws/2/discid/" + urlEncode(discId)) + "?" +
                                     std::string(kInclude)};
    if (!toc.empty()) {
        // "-": no id, only the table of contents, whose numbers are joined by '+'.
        std::string joined;
        // A table of "1 2 30000 150 15000" becomes "1+2+30000+150+15000".
        for (char c : toc) joined += c == ' ' ? '+' : c;
        urls.push_back(buildUrl(baseUrl_, "/ws/2/discid/-") + "?toc=" + joined + "&" + std::string(kInclude));
    }
    for (const std::string& url : urls) {
        const HttpResponse response = request(url);
        if (!response.answered()) {
            result.status = LookupStatus::Unreachable;
            result.message = fillText(KARVO_TEXT("karvo", "cannot reach %1: %2"), {service, response.error});
            return result;
        }
        if (response.status == 404) continue;  // an id the service does not know
        if (!response.ok()) {
            result.status = LookupStatus::Unreachable;
            result.message =
                fillText(KARVO_TEXT("karvo", "%1 answered with status %2"), {service, std::to_string(response.status)});
            return result;
        }
        std::string why;
        // The disc id is passed for the second address too, so a medium that lists it still wins
        // over one that only has the same number of tracks.
        if (!parseDiscIdAnswer(response.body, discId, trackCount, result.releases, &why)) {
            result.status = LookupStatus::BadAnswer;
            result.message =
                fillText(KARVO_TEXT("karvo", "%1 sent an answer that cannot be read (%2)"), {service, why});
            return result;
        }
        // An answer with an empty list is treated like a 404: the next address is tried, and after
        // the last one the disc is not found.
        if (!result.releases.empty()) {
            result.status = LookupStatus::Found;
            return result;
        }
    }
    result.status = LookupStatus::NotFound;
    result.message = fillText(KARVO_TEXT("karvo", "MusicBrainz knows no release of disc %1"), {discId});
    return result;
}

std::string musicBrainzBaseUrl() { return baseUrlFromEnvironment("KARVO_MUSICBRAINZ_URL", kMusicBrainzPublicUrl); }

}  // namespace karvo
