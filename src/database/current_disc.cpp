/*
 * Sets up the disc in the drive from its track lengths, with default texts and a key, and can then
 * lay CD-Text names over the defaults. readNewDisc must run first: it sets the track count that
 * takeCdTextNames relies on, and it would overwrite names taken earlier.
 */
#include "database/current_disc.h"

#include <algorithm>
#include <vector>

#include "cd/cd_text.h"
#include "cd/drive.h"
#include "platform/text.h"

namespace karvo {

std::string makeDiscKey(std::span<const int32_t> lengthsSeconds) {
    constexpr size_t kKeyLength = 16;
    std::string key;
    for (int32_t length : lengthsSeconds) {
        if (key.size() >= kKeyLength) break;
        key += std::to_string(length);
    }
    // The last length added can overshoot: five three-digit lengths give 15 characters, a sixth
    // makes 18, and only its first digit stays.
    if (key.size() > kKeyLength) key.resize(kKeyLength);
    return key;
}

void readNewDisc(CurrentDisc& disc, std::span<const int16_t> trackLengthsSeconds) {
    // The table has room for 99 tracks, the most an audio disc can hold.
    const size_t count = std::min<size_t>(trackLengthsSeconds.size(), kMaxTracks);
    disc.shuffle = disc.program = disc.repeat = false;
    disc.trackCount = static_cast<int16_t>(count);
    copyBounded(disc.lastPosition, "None");
    copyBounded(disc.playList, "");
    copyBounded(disc.prgList, "");
    disc.playLength = 0;
    std::vector<int32_t> lengths;
    lengths.reserve(count);
    // Entries from `count` upwards keep what an earlier disc left, so readers must stop at
    // trackCount.
    for (size_t i = 0; i < count; ++i) {
        TrackEntry& track = disc.tracks[i];
        track.length = trackLengthsSeconds[i];  // sign-extended, as the driver's value
        disc.playLength += track.length;
        lengths.push_back(track.length);
        copyBounded(track.name, "No Name");
        copyBounded(track.file, kNoFile);
        track.play = true;
        track.partCount = 0;
    }
    copyBounded(disc.discKey, makeDiscKey(lengths));
    copyBounded(disc.artist, "No Artist");
    copyBounded(disc.title, "No Title");
}

void takeCdTextNames(CurrentDisc& disc, const CdText& text, std::span<const TrackInfo> tracks) {
    if (!text.artist.empty()) copyBounded(disc.artist, text.artist);
    if (!text.title.empty()) copyBounded(disc.title, text.title);
    const int used = std::clamp<int>(disc.trackCount, 0, kMaxTracks);
    for (const CdText::Track& named : text.tracks) {
        if (named.title.empty()) continue;
        // Matches by the drive's number, not by position: if the first audio track is number 2,
        // the CD-Text title for track 2 goes to tracks[0].
        for (int i = 0; i < used && i < static_cast<int>(tracks.size()); ++i)
            if (tracks[i].number == named.number) copyBounded(disc.tracks[i].name, named.title);
    }
}

}  // namespace karvo
