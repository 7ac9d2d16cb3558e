/*
 * Turns a colon-separated scratch description into a ScratchOption, and later moves such options
 * from track time to disc time. Parsing splits the text, converts the fields through helpers that
 * give nullopt for bad input, and answers every rejection with the same usage text. Placing needs
 * the disc's track list, so it is a step of its own.
 */
#include "cd/scratch_option.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace karvo {
namespace {

// Empty parts are kept, so a doubled colon yields an empty field that the later checks reject. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so it must have reached the end:
    // "12a" is refused, as is a number too large for int.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Seconds with an optional fraction, as milliseconds.
std::optional<int32_t> secondsAsMs(std::string_view s) {
    std::string text(s);
    // strtod alone would also take signs, exponents, "inf" and leading spaces. "1.2.3" passes here
    // but is refused below, because strtod does not consume it whole.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // The limit of one day, 86,400,000 ms, keeps the result within int32_t.
    if (end != text.c_str() + text.size() || seconds > 24 * 3600) return std::nullopt;
    return static_cast<int32_t>(std::lround(seconds * 1000));
}

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

std::optional<ScratchOption> parseScratchOption(std::string_view text, std::string* error) {
    const std::string usage = "a scratch is TRACK:SECONDS:forward|circular|unreadable:MS[:TIMES], not '" +
                              std::string(text) + "'";
    auto parts = split(text, ':');
    if (parts.size() < 4 || parts.size() > 5) return fail(error, usage), std::nullopt;
    ScratchOption o;
    auto track = wholeNumber(parts[0]);
    auto at = secondsAsMs(parts[1]);
    auto length = wholeNumber(parts[3]);
    if (!track || *track < 1 || *track > 99 || !at || !length || *length <= 0) return fail(error, usage), std::nullopt;
    if (parts[2] == "forward")
        o.kind = Scratch::Kind::ForwardJump;
    else if (parts[2] == "circular")
        o.kind = Scratch::Kind::CircularSkip;
    else if (parts[2] == "unreadable")
        o.kind = Scratch::Kind::Unreadable;
    else
        return fail(error, usage), std::nullopt;
    if (parts.size() == 5) {
        auto times = wholeNumber(parts[4]);
        // The repeat count belongs to circular skips alone: "2:40:circular:1500:3" passes,
        // "3:62.5:forward:800:2" does not.
        if (!times || *times < 1 || o.kind != Scratch::Kind::CircularSkip) return fail(error, usage), std::nullopt;
        o.repeats = *times;
    }
    o.track = *track;
    o.atMsInTrack = *at;
    o.lengthMs = *length;
    return o;
}

// The result follows the order of the options; ScratchMap keeps that order and lets the first
// matching defect win.
std::vector<Scratch> placeScratches(const std::vector<ScratchOption>& options, const std::vector<TrackInfo>& tracks) {
    std::vector<Scratch> out;
    for (const auto& o : options) {
        for (const auto& t : tracks) {
            if (t.number != o.track) continue;
            const int32_t trackStartMs = static_cast<int32_t>(static_cast<int64_t>(t.firstSector) * 1000 / 75);
            out.push_back({o.kind, trackStartMs + o.atMsInTrack, o.lengthMs, o.repeats});
        }
    }
    return out;
}

} // namespace karvo
