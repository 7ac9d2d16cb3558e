#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "cd/disc_position.h"

namespace karvo {

struct CurrentDisc;
class Random;

struct OrderNode {
    int16_t track = 0;       // 1..99 as built; a programmed item may name a track the disc lacks
    bool pauseMark = false;  // cue this track and wait paused instead of playing it
};

// The order the player walks: nodes in playing order and a current node.
// Nodes are addressed by their place; kNone stands for no node.
class PlayOrder {
public:
    static constexpr int kNone = -1;

    bool empty() const { return nodes_.empty(); }
    int size() const { return static_cast<int>(nodes_.size()); }
    const OrderNode& node(int index) const { return nodes_[index]; }
    int first() const { return empty() ? kNone : 0; }
    int next(int index) const { return index != kNone && index + 1 < size() ? index + 1 : kNone; }
    int previous(int index) const { return index > 0 ? index - 1 : kNone; }
    // The first node holding `track`, or kNone.
    int find(int track) const;

    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }
    bool hasCurrent() const { return current_ != kNone; }
    // The current node's track; 0 without one.
    int currentTrack() const { return hasCurrent() ? nodes_[current_].track : 0; }

    // Adds the track's length to the disc's play length.
    void append(CurrentDisc& disc, int track, bool pauseMark);
    // Frees every node and clears the current node.
    void clear();
    // The track numbers from the head, as the sliders take them.
    std::span<const int> tracks() const { return tracks_; }

private:
    std::vector<OrderNode> nodes_;
    std::vector<int> tracks_;
    int current_ = kNone;
};

// Rebuilds `order` and its current node from `disc`: from the saved list of
// the mode when `restore` is set and that list is not empty, otherwise
// afresh (normal, shuffled with or without a new shuffle, or programmed).
// Play continues with the current node's track, else with the track of
// `start` when it is not 0. Rewrites PlayList unless the order was restored.
void buildPlayOrder(PlayOrder& order, CurrentDisc& disc, DiscPosition start, bool reshuffle, bool restore,
                    Random& random);

}  // namespace karvo
