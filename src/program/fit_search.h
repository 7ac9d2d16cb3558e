#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace karvo {

// Largest playing time the fit accepts: the limit in seconds must stay a
// 16-bit signed number (546 x 60 = 32760).
constexpr int kMaxFitMinutes = 546;

// Fills side 1, 2, ... in turn, each with the selection of still unplaced
// tracks whose total comes closest to the limit without passing it. Of several
// such selections the side takes the one the classic ordered search (track 1
// most significant, visited from the full set downwards, an exact fit ending
// the side) would keep: the first exact fit in that order, otherwise the last
// one of the largest total below the limit, which leaves out earlier tracks.
//
// The search is exact and does not enumerate: per side it builds a table of
// the totals reachable with the later free tracks (bit rows, n x limit bits)
// and walks it once from track 1. A side costs well under a millisecond.
//
// Threading: none of its own. It runs on the calling thread in bounded steps:
// each step() builds at most kRowsPerStep table rows or ends one side, a few
// microseconds of work, so a view can drive it from its event loop; run()
// loops over step() and checks the cancel flag before every step. The object
// shares nothing, so it may also be run on a worker thread and the result
// moved back; only the cancel flag is then touched by two threads.
class FitSearch {
public:
    // `lengthsSec[t - 1]` is the length of track t in seconds; at most 99
    // tracks are used and a negative length counts as 0. `minutes` is clamped
    // to 0 .. kMaxFitMinutes. With `sides` below 1 every track stays on side 1.
    FitSearch(std::span<const int32_t> lengthsSec, int minutes, int sides);
    ~FitSearch();
    FitSearch(const FitSearch&) = delete;
    FitSearch& operator=(const FitSearch&) = delete;

    static constexpr int kRowsPerStep = 32;

    // Does one bounded piece of work; false once the search has ended.
    bool step();
    bool done() const { return done_; }

    // All tracks together fit the limit: no search ran, all are on side 1.
    bool quick() const { return quick_; }
    // Side being searched (1-based; 0 before the first, the last one after the end).
    int side() const { return side_; }
    int sideCount() const { return sideCount_; }
    // Table rows built for the side being searched, of the rows it needs.
    int rowsDone() const { return rowsDone_; }
    int rowsTotal() const { return rowsTotal_; }

    // Per track in track order: 0 not placed, k on side k. Final once done().
    const std::vector<uint8_t>& sideMarks() const { return marks_; }
    // Total seconds of side k (1-based) in the current marks.
    int64_t sideTotalSec(int k) const;

private:
    enum class Phase {
        NextSide,   // place the free tracks on the next side, or end
        BuildRows,  // build the table of reachable totals, last free track first
        Walk,       // read the side's selection from the table
    };
    void beginSide();
    void walk();

    std::vector<int32_t> lengths_;  // seconds, clamped to 0 and up
    int32_t limitSec_ = 0;          // minutes x 60
    int sideCount_ = 0;
    std::vector<uint8_t> marks_;

    Phase phase_ = Phase::NextSide;
    bool done_ = false;
    bool quick_ = false;
    int side_ = 0;
    int rowsDone_ = 0;
    int rowsTotal_ = 0;
    std::vector<int> candidates_;  // free tracks (0-based) of the side no longer than the limit
    size_t words_ = 0;             // 64-bit words per table row (limit + 1 bits)
    std::vector<uint64_t> table_;  // row i: totals reachable with candidates_[i..]; row m holds 0 only
};

// What a run reports to a view, after every step on the thread that runs it.
class FitProgress {
public:
    virtual ~FitProgress() = default;
    virtual void fitProgress(const FitSearch& search) = 0;
};

// The outcome of a run.
struct FitResult {
    std::vector<uint8_t> sideMarks;  // per track: 0 not placed, k on side k
    std::string program;             // the program text, for example "0103SI0204SI"
    bool quick = false;              // every track fitted side 1 without a search
};

// Runs a search to its end on the calling thread. Checks `cancel` (may be
// null) before every step; nothing when it was set. `progress` may be null.
std::optional<FitResult> runFitSearch(std::span<const int32_t> lengthsSec, int minutes, int sides,
                                      const std::atomic<bool>* cancel = nullptr, FitProgress* progress = nullptr);

// The program text of marks: the tracks of side 1 in track order as two-digit
// items, "SI", then side 2 and so on; the first side without tracks ends it,
// so tracks of later sides and unplaced tracks are not written.
std::string writeProgram(std::span<const uint8_t> sideMarks);

}  // namespace karvo
