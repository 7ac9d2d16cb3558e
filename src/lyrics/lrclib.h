#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace karvo {

class HttpClient;
struct CurrentDisc;
struct HttpResponse;

// The open lyrics library LRCLIB: synced LRC for a track by its artist,
// title, album and length. Asked only when the user asks.
constexpr const char* kLrclibUrlVariable = "KARVO_LRCLIB_URL";
constexpr std::string_view kLrclibDefaultUrl = "https://lrclib.net";
constexpr int kLrclibTimeoutMs = 10000;

struct LrclibQuery {
    std::string artist;  // UTF-8
    std::string track;
    std::string album;
    int durationS = 0;  // whole seconds
};

// The disc's Artist and Title and the track's Name and length; nullopt, with
// what is missing in `why`, while the disc or the track has no name yet.
std::optional<LrclibQuery> lrclibQueryFor(const CurrentDisc& disc, int track, std::string* why);

// <base>/api/get?artist_name=..&track_name=..&album_name=..&duration=..
std::string lrclibUrl(std::string_view base, const LrclibQuery& query);

enum class LrclibFound {
    Synced,        // text: LRC to import
    PlainOnly,     // text: the words without times, for the lyrics window
    Instrumental,  // the library knows the track has no words
    None,          // 404, or an answer without lyrics
    Failed,        // no usable answer; error says why
};

struct LrclibAnswer {
    LrclibFound found = LrclibFound::Failed;
    std::string text;
    std::string error;
};

// Reads the library's answer (JSON: syncedLyrics, plainLyrics, instrumental).
LrclibAnswer readLrclibAnswer(const HttpResponse& response);

// Asks the library at `base` and waits for the answer: a worker thread only,
// never the GUI thread. The client sends the program's User-Agent.
LrclibAnswer fetchFromLrclib(HttpClient& http, std::string_view base, const LrclibQuery& query,
                             int timeoutMs = kLrclibTimeoutMs);

// The base address: KARVO_LRCLIB_URL when set, else the public service.
std::string lrclibBaseUrl();

}  // namespace karvo
