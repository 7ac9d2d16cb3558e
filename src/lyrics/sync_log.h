#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lyrics/sing_along.h"

namespace karvo {

// How well the band keeps time: for each syllable, the play clock of the
// first frame on which it is drawn at or left of the now line, against its
// time. GUI thread.
class SyncLog {
public:
    struct Entry {
        int part = 0;
        int index = 0;
        int32_t timeMs = 0;   // the syllable's time
        int32_t clockMs = 0;  // the play clock of that frame
        int32_t speed = 0;    // of the part's line then, pixels per minute: 60000 / speed ms make a pixel
        std::string text;
        // The band's clock (the play clock less the delay) of the first frame
        // at or after its time; nullopt when the lines restarted first. Unlike clockMs it does not depend on how
        // many milliseconds a pixel spans on a slow line.
        std::optional<int32_t> dueClockMs;
        int32_t differenceMs() const { return clockMs - timeMs; }
    };

    // The band draws this many ms behind the play clock: a syllable reaches
    // the line that much after its time.
    void setLyricsDelay(int delayMs) { delayMs_ = delayMs; }

    // A part was drawn at play clock `clockMs`. Syllables already past the
    // line when the lines restarted are not counted.
    void partDrawn(const Song& song, const SingAlong& singAlong, int part, int32_t clockMs);
    // The lines restarted (a new song, a seek).
    void restart();

    const std::vector<Entry>& entries() const { return entries_; }
    // The largest difference either way; 0 without entries.
    int32_t largestDifferenceMs() const;
    // The largest dueClockMs - timeMs: how late a frame follows the clock.
    int32_t largestLagMs() const;
    // One line per entry: part, index, time, clock, difference, speed, lag (or -), text.
    void write(std::ostream& out) const;

private:
    struct Cursor {
        bool started = false;
        size_t next = 0;
        std::deque<size_t> waiting;  // entries whose time has not come on a frame yet
    };
    std::vector<Entry> entries_;
    Cursor cursors_[kSongParts];
    int delayMs_ = 0;
};

}  // namespace karvo
