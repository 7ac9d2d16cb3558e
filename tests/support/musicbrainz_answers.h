#pragma once
// Answers of the MusicBrainz web service's /ws/2/discid look-up in its
// documented JSON shape, for tests that serve them from a local server.
#include <string>

namespace karvo::test {

// The disc of the tests: three tracks.
inline constexpr const char* kTestDiscId = "Wn8eRBtfLDfM0qjYPdxrz.Zjs_U-";

// A release with one medium: the disc, its three tracks with their credits.
inline std::string releaseJson(const std::string& artist, const std::string& title, const std::string& date,
                               const std::string& country, const std::string& discId = kTestDiscId) {
    auto track = [&](int n, const std::string& name) {
        return "{\"id\":\"t" + std::to_string(n) + "\",\"number\":\"" + std::to_string(n) +
               "\",\"position\":" + std::to_string(n) + ",\"title\":\"" + name +
               "\",\"length\":180000,\"artist-credit\":[{\"name\":\"" + artist +
               "\",\"joinphrase\":\"\",\"artist\":{\"id\":\"a1\",\"name\":\"" + artist +
               "\",\"sort-name\":\"" + artist + "\"}}],\"recording\":{\"id\":\"r" + std::to_string(n) +
               "\",\"title\":\"" + name + "\",\"length\":180000}}";
    };
    return "{\"id\":\"rel-" + title + "\",\"title\":\"" + title + "\",\"status\":\"Official\",\"date\":\"" + date +
           "\",\"country\":\"" + country + "\",\"artist-credit\":[{\"name\":\"" + artist +
           "\",\"joinphrase\":\"\",\"artist\":{\"id\":\"a1\",\"name\":\"" + artist + "\",\"sort-name\":\"" + artist +
           "\"}}],\"media\":[{\"position\":1,\"format\":\"CD\",\"track-count\":3,\"discs\":[{\"id\":\"" + discId +
           "\",\"sectors\":60150,\"offset-count\":3,\"offsets\":[150,20150,40150]}],\"tracks\":[" + track(1, "First") +
           "," + track(2, "Second") + "," + track(3, "Third") + "]}]}";
}

// The answer for a known disc id: the disc with its releases.
inline std::string discAnswer(const std::string& releases) {
    return std::string("{\"id\":\"") + kTestDiscId +
           "\",\"sectors\":60150,\"offset-count\":3,\"offsets\":[150,20150,40150],\"releases\":[" + releases + "]}";
}

// The answer of a toc= look-up: a release list.
inline std::string tocAnswer(const std::string& releases, int count) {
    return "{\"release-offset\":0,\"release-count\":" + std::to_string(count) + ",\"releases\":[" + releases + "]}";
}

inline constexpr const char* kNotFoundAnswer = "{\"error\":\"Not Found\",\"help\":\"For usage, please see the web service documentation\"}";

}  // namespace karvo::test
