#include "lyrics/sync_log.h"

#include <cmath>
#include <cstdlib>

namespace karvo {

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
    while (cursor.next < items.size() && SyllableX(items[cursor.next].time, clockMs, speed, nowX) <= lineX) {
        if (cursor.started) {
            const Syllable& s = items[cursor.next];
            entries_.push_back({part, static_cast<int>(cursor.next), s.time, clockMs, std::string(TextOf(song, s))});
        }
        ++cursor.next;
    }
    cursor.started = true;
}

int32_t SyncLog::largestDifferenceMs() const {
    int32_t largest = 0;
    for (const Entry& e : entries_)
        if (std::abs(e.differenceMs()) > std::abs(largest)) largest = e.differenceMs();
    return largest;
}

void SyncLog::write(std::ostream& out) const {
    out << "# part index time_ms clock_ms difference_ms text\n";
    for (const Entry& e : entries_)
        out << e.part << ' ' << e.index << ' ' << e.timeMs << ' ' << e.clockMs << ' ' << e.differenceMs() << ' '
            << e.text << '\n';
}

}  // namespace karvo
