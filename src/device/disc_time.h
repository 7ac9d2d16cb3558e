#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cd/disc_position.h"

namespace karvo {

// Hundredths of a second since the start of the position's track, truncated
// toward zero. Frames scale by 1.333333, not 4/3, so frame 3 gives 3.
int32_t positionToHundredths(DiscPosition position);

// Whole seconds as m:ss, from one hour on as h'mm:ss; at most 20 characters.
// Negative input keeps the sign on the seconds: -5 gives "0:-5".
std::string formatTime(int32_t seconds);

// The text form of a position kept in LastPosition: the decimal value of the
// packed 32-bit signed integer.
std::string positionToText(DiscPosition position);

// Reads a LastPosition text: leading blanks skipped, then a whole decimal
// number (optional sign); any other text ("None", "", "12ab") gives 0.
DiscPosition positionFromText(std::string_view text);

// The two-second seek: the position `deltaSeconds` away within the same
// track, not before its start, always on frame 0.
DiscPosition seekPosition(DiscPosition from, int deltaSeconds);

} // namespace karvo
