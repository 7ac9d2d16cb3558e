/*
 * Rebuilds the list of tracks the player walks, from a saved text or afresh from the disc's play
 * flags. The saved texts consist of two-character items: a track number or, in a program, the side
 * marker. buildPlayOrder() notes the current track and the old order, clears the list and the play
 * length, and has one of the append functions refill both. It then finds the current node again by
 * track number.
 */
#include "player/play_order.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "database/current_disc.h"
#include "platform/text.h"
#include "platform/random.h"

namespace karvo {
namespace {

constexpr std::string_view kSideMarker = "SI";

// A list item as a track number: one or two decimal digits.
std::optional<int> itemNumber(std::string_view item) {
    if (item.empty()) return std::nullopt;
    int value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "0112SI03" is visited as 01, 12, SI and 03. An odd length leaves a last item of one character.
template <class Visit>
void forEachItem(std::string_view list, Visit visit) {
    for (size_t i = 0; i < list.size(); i += 2) visit(list.substr(i, 2));
}

// The range test stands first and guards the lookup, so callers may pass 0 or a number the disc
// lacks.
bool playable(const CurrentDisc& disc, int track) {
    return track >= 1 && track <= std::min<int>(disc.trackCount, kMaxTracks) && disc.track(track).play;
}

// The marker waits for the next number: "01SI02" gives tracks 1 and 2 with the pause on 2. Markers
// in a row count once and one at the end adds nothing. Unlike a play list, a program keeps tracks
// whose play flag is off.
void appendProgram(PlayOrder& order, CurrentDisc& disc) {
    bool pendingMark = false;
    forEachItem(disc.prgList, [&](std::string_view item) {
        if (item == kSideMarker) {
            pendingMark = true;
        } else if (auto track = itemNumber(item)) {
            order.append(disc, *track, pendingMark);
            pendingMark = false;
        }
    });
}

void appendPlayList(PlayOrder& order, CurrentDisc& disc) {
    forEachItem(disc.playList, [&](std::string_view item) {
        if (auto track = itemNumber(item); track && playable(disc, *track)) order.append(disc, *track, false);
    });
}

void appendShuffled(PlayOrder& order, CurrentDisc& disc, int startTrack, Random& random) {
    const int count = std::min<int>(disc.trackCount, kMaxTracks);
    int wanted = 0;
    for (int t = 1; t <= count; ++t) wanted += playable(disc, t) ? 1 : 0;
    bool used[kMaxTracks + 1] = {};
    if (playable(disc, startTrack)) {
        order.append(disc, startTrack, false);
        used[startTrack] = true;
    }
    // Draws again until each playable track is in once. With 1, 3 and 4 playable and start track
    // 3, wanted is 3 and two more draws must hit. With nothing playable wanted is 0 and nothing is
    // drawn.
    while (order.size() < wanted) {
        const int r = random.nextBelow(disc.trackCount) + 1;
        if (playable(disc, r) && !used[r]) {
            order.append(disc, r, false);
            used[r] = true;
        }
    }
}

// Keeps the last shuffle as far as it still holds. From 4 2 3, with 2 switched off and 1 switched
// on, it makes 4 3 1: new tracks go to the end in disc order.
void appendKeptShuffle(PlayOrder& order, CurrentDisc& disc, const std::vector<int>& previous) {
    bool used[kMaxTracks + 1] = {};
    for (int track : previous) {
        if (playable(disc, track) && !used[track]) {
            order.append(disc, track, false);
            used[track] = true;
        }
    }
    for (int t = 1; t <= std::min<int>(disc.trackCount, kMaxTracks); ++t)
        if (playable(disc, t) && !used[t]) order.append(disc, t, false);
}

void writePlayList(const PlayOrder& order, CurrentDisc& disc) {
    std::string text;
    // Two digits for each track keep the items in step with forEachItem(): 3 and 12 become "0312".
    for (int track : order.tracks()) {
        if (track < 10) text += '0';
        text += std::to_string(track);
    }
    copyBounded(disc.playList, text);
}

}  // namespace

int PlayOrder::find(int track) const {
    auto it = std::find(tracks_.begin(), tracks_.end(), track);
    return it == tracks_.end() ? kNone : static_cast<int>(it - tracks_.begin());
}

void PlayOrder::append(CurrentDisc& disc, int track, bool pauseMark) {
    nodes_.push_back(OrderNode{static_cast<int16_t>(track), pauseMark});
    tracks_.push_back(track);
    // A programmed item may name a track the disc lacks; it adds nothing.
    if (track >= 1 && track <= std::min<int>(disc.trackCount, kMaxTracks)) disc.playLength += disc.track(track).length;
}

void PlayOrder::clear() {
    nodes_.clear();
    tracks_.clear();
    current_ = kNone;
}

void buildPlayOrder(PlayOrder& order, CurrentDisc& disc, DiscPosition start, bool reshuffle, bool restore,
                    Random& random) {
    // Copied because clear() below empties the vector that tracks() only views.
    const std::vector<int> previous(order.tracks().begin(), order.tracks().end());
    int startTrack = 0;
    if (order.hasCurrent())
        startTrack = order.currentTrack();
    else if (start.packed != 0)
        startTrack = start.track();

    order.clear();
    disc.playLength = 0;

    const std::string_view saved = disc.program ? std::string_view(disc.prgList) : std::string_view(disc.playList);
    const bool restoring = restore && !saved.empty();
    if (restoring) {
        if (disc.program)
            appendProgram(order, disc);
        else
            appendPlayList(order, disc);
    } else if (disc.shuffle && reshuffle) {
        appendShuffled(order, disc, startTrack, random);
    } else if (disc.shuffle) {
        appendKeptShuffle(order, disc, previous);
    } else if (disc.program) {
        appendProgram(order, disc);
    } else {
        for (int t = 1; t <= std::min<int>(disc.trackCount, kMaxTracks); ++t)
            if (playable(disc, t)) order.append(disc, t, false);
    }
    // A start track that is no longer in the order leaves no current node. If a program holds it
    // twice, the first one becomes current.
    if (startTrack != 0) order.setCurrent(order.find(startTrack));
    if (!restoring) writePlayList(order, disc);
}

}  // namespace karvo
