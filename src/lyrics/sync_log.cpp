/*
 * Records how far the drawn lyrics stray from the syllable times. partDrawn() moves a cursor
 * through each part: a syllable that reaches the now line gets an entry, which then waits until
 * the delayed clock reaches its time and fills in dueClockMs. The maxima and write() read the
 * collected entries.
 */
#include "lyrics/sync_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lyrics/lyrics_delay.h"

namespace karvo {

// Entries are kept, but those still waiting are forgotten and never get a dueClockMs.
void SyncLog::restart() {
    for (Cursor& c : cursors_) c = Cursor{};
}

void SyncLog::partDrawn(const Song& song, const SingAlong& singAlong, int part, int32_t clockMs) {
    if (part < 1 || part > kSongParts || !song.part(part)) return;
    const auto& items = song.part(part)->items;
    Cursor& cursor = cursors_[part - 1];
    const double nowX = singAlong.geometry().nowX;
    const auto lineX = static_cast<int32_t>(std::trunc(nowX));
    const int32_t speed = singAlong.line(part).speed;
    const int32_t drawnAt = lyricClock(clockMs, delayMs_);
    // Stops at the first syllable still right of the line, so one frame can pass several, in list
    // order.
    while (cursor.next < items.size() && syllableX(items[cursor.next].time, drawnAt, speed, nowX) <= lineX) {
        // The first frame after a restart only moves the cursor over syllables already past the
        // line.
        if (cursor.started) {
            const Syllable& s = items[cursor.next];
            // An index, since a pointer would dangle when entries_ grows.
            cursor.waiting.push_back(entries_.size());
            entries_.push_back(
                {part, static_cast<int>(cursor.next), s.time, clockMs, speed, std::string(textOf(song, s)), {}});
        }
        ++cursor.next;
    }
    cursor.started = true;
    // The clock is 32 bits wide and wraps; compare differences.
    while (!cursor.waiting.empty() &&
           static_cast<int32_t>(static_cast<uint32_t>(drawnAt) -
                                static_cast<uint32_t>(entries_[cursor.waiting.front()].timeMs)) >= 0) {
        // A syllable timed 5000 whose first frame at or after that has drawnAt 5012 shows a lag of
        // 12.
        entries_[cursor.waiting.front()].dueClockMs = drawnAt;
        cursor.waiting.pop_front();
    }
}

int32_t SyncLog::largestLagMs() const {
    int32_t largest = 0;
    for (const Entry& e : entries_)
        if (e.dueClockMs) largest = std::max(largest, *e.dueClockMs - e.timeMs);
    return largest;
}

int32_t SyncLog::largestDifferenceMs() const {
    int32_t largest = 0;
    // Compares sizes but keeps the sign: -30 and 20 give -30.
    for (const Entry& e : entries_)
        if (std::abs(e.differenceMs()) > std::abs(largest)) largest = e.differenceMs();
    return largest;
}

void SyncLog::write(std::ostream& out) const {
    out << "# part index time_ms clock_ms difference_ms speed lag_ms text\n";
    for (const Entry& e : entries_) {
        out << e.part << ' ' << e.index << ' ' << e.timeMs << ' ' << e.clockMs << ' ' << e.differenceMs() << ' '
            << e.speed << ' ';
        if (e.dueClockMs)
            out << *e.dueClockMs - e.timeMs;
        else
            out << '-';
        out << ' ' << e.text << '\n';
    }
}

}  // namespace karvo
