/*
 * Looks up a track's name and part count, checking the number first so that the disc table is
 * never indexed out of range.
 */
#include "lyrics/lyrics_host.h"

#include "database/current_disc.h"

namespace karvo {

std::string trackName(const CurrentDisc& disc, int track) {
    if (track < 1 || track > kMaxTracks) return {};
    return disc.track(track).name;
}

int trackPartCount(const CurrentDisc& disc, int track) {
    if (track < 1 || track > kMaxTracks) return 0;
    return disc.track(track).partCount;
}

}  // namespace karvo
