/*
 * Fills the sides in turn, bringing each as close to its limit as whole tracks allow, and returns
 * one mark per track: its side, or 0 if it fitted none. For a side, the sets of tracks still at 0
 * are walked downward like a binary number whose highest digit is the first track. The best set is
 * fixed before the next side starts.
 */
#pragma once
#include <cstdint>
#include <numeric>
#include <vector>

namespace karvo {

// The ordered search written out the long way: marks per track, the skip
// rule over an over-long prefix, counting down by one, and remembering the
// best total (ties replace it, an exact fit ends the side).
inline std::vector<uint8_t> orderedSearch(const std::vector<int32_t>& len, int minutes, int sides) {
    const int n = static_cast<int>(len.size());
    const int64_t limit = minutes * 60;
    std::vector<uint8_t> marks(n, 1);
    std::vector<uint8_t> best = marks;
    // With minutes at 0 or more this also catches an empty list, so marks[n - 1] below has an
    // element.
    if (std::accumulate(len.begin(), len.end(), int64_t{0}) <= limit) return marks;
    auto total = [&](int s) {
        int64_t sum = 0;
        for (int t = 0; t < n; ++t)
            if (marks[t] == s) sum += len[t];
        return sum;
    };
    for (int s = 1; s <= sides; ++s) {
        bool stop = false;
        int64_t bestTotal = 0;
        for (auto& m : marks)
            if (m == 0) m = static_cast<uint8_t>(s);
        if (total(s) <= limit) {
            best = marks;
            continue;
        }
        while (!stop) {
            // As lengths are not negative, no set holding this prefix can fit. Lengths 40, 25, 30,
            // 20 with limit 60 lose the second track, then the third, and 40 + 20 ends the side.
            int64_t run = 0;
            int skipAt = -1;
            for (int t = 0; t < n && skipAt < 0; ++t)
                if (marks[t] == s && (run += len[t]) > limit) skipAt = t;
            if (skipAt >= 0) {
                marks[skipAt] = 0;
                for (int u = skipAt + 1; u < n; ++u)
                    if (marks[u] == 0) marks[u] = static_cast<uint8_t>(s);
            } else if (marks[n - 1] == s) {
                marks[n - 1] = 0;
            } else {
                // The borrow of the countdown: 100 becomes 011, passing over tracks that belong to
                // earlier sides.
                int h = n - 1;
                while (h >= 0 && marks[h] != s) --h;
                if (h < 0) {
                    stop = true;
                } else {
                    marks[h] = 0;
                    for (int u = h + 1; u < n; ++u)
                        if (marks[u] == 0) marks[u] = static_cast<uint8_t>(s);
                }
            }
            const int64_t t = total(s);
            if (stop) break;
            if ((t < limit && t >= bestTotal) || t == limit) {
                bestTotal = t;
                best = marks;
                if (t == limit) stop = true;
            }
        }
        marks = best;
    }
    return marks;
}

}  // namespace karvo
