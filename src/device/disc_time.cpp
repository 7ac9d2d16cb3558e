/*
 * Turns disc positions into hundredths and into stored decimal text and back, formats seconds for
 * display and works out seek targets. The functions share no state; positionToText and
 * positionFromText are counterparts that meet in the packed value's signed 32-bit form.
 */
#include "device/disc_time.h"

#include <charconv>
#include <cstdio>

namespace karvo {

int32_t positionToHundredths(DiscPosition p) {
    // The factor is the decimal constant the stored timings were made with.
    constexpr double kHundredthsPerFrame = 1.333333;
    double a = (p.minutes() * 6) * 1000.0;
    double b = a + p.seconds() * 100;
    double c = b + p.frames() * kHundredthsPerFrame;
    // Minute 1, second 2, frame 3 gives 6000 + 200 + 3.999999, cut to 6203.
    return static_cast<int32_t>(c);
}

std::string formatTime(int32_t s) {
    int32_t m = s / 60;
    char buf[32];
    int n;
    if (m > 59) {
        // 3725 seconds make m = 62 and hours = 1, so the text starts "1'02" and ends up as
        // "1'02:05".
        int32_t hours = s / 3600;
        n = std::snprintf(buf, sizeof buf, "%d'%02d", hours, m - 60 * hours);
    } else {
        n = std::snprintf(buf, sizeof buf, "%d", m);
    }
    int32_t sec = s % 60;
    // A single digit gets its leading zero; a negative remainder keeps its sign as is.
    if (sec >= 0 && sec < 10)
        std::snprintf(buf + n, sizeof buf - n, ":0%d", sec);
    else
        std::snprintf(buf + n, sizeof buf - n, ":%d", sec);
    return buf;
}

std::string positionToText(DiscPosition position) { return std::to_string(position.asInt32()); }

DiscPosition positionFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return {};
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // trailing text.
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    return DiscPosition{static_cast<uint32_t>(value)};
}

DiscPosition seekPosition(DiscPosition from, int deltaSeconds) {
    int seconds = from.minutes() * 60 + from.seconds() + deltaSeconds;
    // Only the start of the track is a limit here; nothing holds the result before the track's
    // end.
    if (seconds < 0) seconds = 0;
    return makePosition(from.track(), seconds / 60, seconds % 60, 0);
}

} // namespace karvo
