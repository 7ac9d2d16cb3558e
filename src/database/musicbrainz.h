#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class Clock;
class HttpClient;
struct HttpResponse;

// One release the MusicBrainz web service knows the disc from: the medium
// of it that holds the disc.
struct OnlineRelease {
    struct Track {
        int number = 0;  // position on the medium, 1 for the first track
        std::string title;
        std::string artist;  // the track's artist credit
    };
    std::string id;  // the release's MBID
    std::string artist, title, date, country;
    std::vector<Track> tracks;
};

// How a look-up ended.
enum class LookupStatus {
    Found,        // one or more releases
    NotFound,     // the service knows neither the disc id nor the table of contents
    Unreachable,  // no answer, or an answer that was an error (timeout, 503, ...)
    BadAnswer,    // an answer that is not the documented JSON
};

struct LookupResult {
    LookupStatus status = LookupStatus::NotFound;
    std::string discId;
    std::vector<OnlineRelease> releases;
    std::string message;  // for the user when not Found: "MusicBrainz knows no release of disc ..."
};

// Reads an answer of /ws/2/discid (by id, or by toc=): its releases, each
// with the medium that holds disc `discId`, else the one of `trackCount`
// tracks, else its first. False with the reason when the text is not JSON of
// that shape. An answer without releases is an empty list.
bool parseDiscIdAnswer(std::string_view text, std::string_view discId, int trackCount,
                       std::vector<OnlineRelease>& releases, std::string* error);

// Looks discs up in the MusicBrainz web service. Called only on the user's
// word (the Look Up button, or the setting for unknown discs). Blocking: call
// it on a worker thread, never on the GUI thread; one object may serve
// several threads, and their requests keep at least kMinRequestGapUs apart.
class MusicBrainzLookup {
public:
    // The service asks clients for at most one request a second.
    static constexpr int64_t kMinRequestGapUs = 1'000'000;
    static constexpr int kDefaultTimeoutMs = 10'000;

    // `baseUrl` as "https://musicbrainz.org"; `clock` paces the requests.
    MusicBrainzLookup(std::shared_ptr<HttpClient> http, std::string baseUrl, Clock& clock,
                      int timeoutMs = kDefaultTimeoutMs);

    // The releases of the disc with MusicBrainz id `discId`; when the service
    // does not know the id, those it finds by `toc` ("first last leadout
    // offsets...", see DiscIds), unless `toc` is empty.
    LookupResult lookUp(const std::string& discId, const std::string& toc, int trackCount);

    const std::string& baseUrl() const { return baseUrl_; }

private:
    HttpResponse request(const std::string& url);

    std::shared_ptr<HttpClient> http_;
    std::string baseUrl_;
    Clock& clock_;
    int timeoutMs_;
    std::mutex paceMutex_;
    int64_t lastRequestUs_ = 0;
    bool requested_ = false;
};

// KARVO_MUSICBRAINZ_URL when set (a mirror, a test server), else the public service.
// The public web service, used when KARVO_MUSICBRAINZ_URL is not set.
constexpr std::string_view kMusicBrainzPublicUrl = "https://musicbrainz.org";
std::string musicBrainzBaseUrl();

}  // namespace karvo
