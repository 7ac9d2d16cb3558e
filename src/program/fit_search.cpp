/*
 * Chooses the tracks for each tape side by a subset-sum search and writes the result as program
 * text. The search is a state machine driven by step(): beginSide() gathers the free tracks,
 * BuildRows fills the table of reachable totals, and walk() reads one selection from it and frees
 * the rest for the next side. The marks carry the state between sides: 0 is free, k is on side k.
 * runFitSearch() drives the steps to the end and hands the marks to writeProgram().
 */
#include "program/fit_search.h"

#include <algorithm>
#include <bit>

namespace karvo {
namespace {

constexpr size_t kMaxFitTracks = 99;  // track items have two digits

// Bit x stands for a total of x seconds; x must lie within the row.
bool testBit(const uint64_t* row, int64_t x) { return (row[x >> 6] >> (x & 63)) & 1u; }

// dst := src | (src << shift), cut to `bits` bits.
void shiftOr(const uint64_t* src, uint64_t* dst, size_t words, size_t bits, int32_t shift) {
    // The shift splits into whole words and remaining bits: 70 gives one word and 6 bits.
    const size_t ws = static_cast<size_t>(shift) >> 6;
    const unsigned bs = static_cast<unsigned>(shift) & 63u;
    for (size_t i = 0; i < words; ++i) {
        uint64_t moved = 0;
        if (i >= ws) {
            moved = src[i - ws] << bs;
            // Bits pushed out of the lower word enter here. A bit shift of 0 is left out because
            // shifting a 64-bit word by 64 is undefined.
            if (bs != 0 && i > ws) moved |= src[i - ws - 1] >> (64 - bs);
        }
        dst[i] = src[i] | moved;
    }
    // Totals above the limit must go, or highestBit() could return one. With a limit of 2700
    // seconds a row has 2701 bits in 43 words, and the last word keeps 13.
    if (const size_t tail = bits & 63u; tail != 0) dst[words - 1] &= (uint64_t{1} << tail) - 1;
}

// Highest set bit of a row, or -1.
int64_t highestBit(const uint64_t* row, size_t words) {
    for (size_t i = words; i-- > 0;)
        if (row[i] != 0) return static_cast<int64_t>(i * 64 + 63 - std::countl_zero(row[i]));
    return -1;
}

}  // namespace

FitSearch::FitSearch(std::span<const int32_t> lengthsSec, int minutes, int sides) : sideCount_(sides) {
    const size_t n = std::min(lengthsSec.size(), kMaxFitTracks);
    lengths_.reserve(n);
    for (size_t i = 0; i < n; ++i) lengths_.push_back(std::max<int32_t>(lengthsSec[i], 0));
    limitSec_ = std::clamp(minutes, 0, kMaxFitMinutes) * 60;
    // All tracks start on side 1, which is already the answer when everything fits or no side is
    // asked for; otherwise beginSide() takes them as the tracks of side 1.
    marks_.assign(n, 1);

    int64_t all = 0;
    for (int32_t len : lengths_) all += len;
    quick_ = all <= limitSec_;
    done_ = quick_ || sideCount_ < 1;
}

FitSearch::~FitSearch() = default;

int64_t FitSearch::sideTotalSec(int k) const {
    int64_t total = 0;
    for (size_t t = 0; t < marks_.size(); ++t)
        if (marks_[t] == k) total += lengths_[t];
    return total;
}

bool FitSearch::step() {
    if (done_) return false;
    switch (phase_) {
        case Phase::NextSide:
            beginSide();
            break;
        case Phase::BuildRows: {
            const int m = static_cast<int>(candidates_.size());
            const size_t bits = static_cast<size_t>(limitSec_) + 1;
            for (int k = 0; k < kRowsPerStep && rowsDone_ < m; ++k, ++rowsDone_) {
                // Row i is made from row i + 1, so the rows are built from the last candidate back
                // to the first.
                const int i = m - 1 - rowsDone_;
                shiftOr(&table_[(i + 1) * words_], &table_[i * words_], words_, bits, lengths_[candidates_[i]]);
            }
            if (rowsDone_ == m) phase_ = Phase::Walk;
            break;
        }
        case Phase::Walk:
            walk();
            break;
    }
    return !done_;
}

// Claims all free tracks for the next side; walk() later releases those not chosen. Tracks longer
// than the limit count towards the total but are no candidates, so they end up unplaced.
void FitSearch::beginSide() {
    if (side_ == sideCount_) {
        done_ = true;
        return;
    }
    ++side_;
    const auto mark = static_cast<uint8_t>(side_);
    int64_t total = 0;
    bool anyFree = false;
    candidates_.clear();
    for (size_t t = 0; t < marks_.size(); ++t) {
        if (marks_[t] == 0) marks_[t] = mark;
        if (marks_[t] != mark) continue;
        anyFree = true;
        total += lengths_[t];
        if (lengths_[t] <= limitSec_) candidates_.push_back(static_cast<int>(t));
    }
    // A side that takes every remaining track leaves none for later sides.
    if (!anyFree || total <= limitSec_) {
        done_ = true;
        return;
    }
    words_ = (static_cast<size_t>(limitSec_) + 1 + 63) / 64;
    const size_t m = candidates_.size();
    table_.assign((m + 1) * words_, 0);
    table_[m * words_] = 1;  // the empty selection
    rowsDone_ = 0;
    rowsTotal_ = static_cast<int>(m);
    phase_ = Phase::BuildRows;
}

// Follows one selection through the table. With a limit of 10 and lengths 6, 5, 4, the total 10 is
// reachable: 6 is taken since 4 remains reachable, 5 is too long for the rest, and 4 completes it.
// With lengths 6, 3, 6 the best total is 9: the first track is left out because 3 + 6 still
// reaches it.
void FitSearch::walk() {
    const size_t m = candidates_.size();
    const uint64_t* first = &table_[0];
    const bool exact = testBit(first, limitSec_);
    // An exact fit takes the earliest tracks it can (the first one met from the
    // full set downwards); otherwise, of the largest totals below the limit,
    // the selection that leaves out the earliest tracks (the last one met).
    int64_t rest = exact ? limitSec_ : highestBit(first, words_);
    std::vector<bool> chosen(m, false);
    for (size_t i = 0; i < m; ++i) {
        const uint64_t* next = &table_[(i + 1) * words_];
        const int32_t len = lengths_[candidates_[i]];
        const bool withOk = len <= rest && testBit(next, rest - len);
        const bool withoutOk = testBit(next, rest);
        // The remaining total is reachable with the candidates from i on, so when it cannot be
        // reached without this one, this one must be taken.
        chosen[i] = exact ? withOk : !withoutOk;
        if (chosen[i]) rest -= len;
    }
    bool any = false;
    std::vector<bool> keep(marks_.size(), false);
    for (size_t i = 0; i < m; ++i)
        if (chosen[i]) keep[candidates_[i]] = any = true;
    // Unchosen tracks become free again, including those too long to be candidates.
    const auto mark = static_cast<uint8_t>(side_);
    for (size_t t = 0; t < marks_.size(); ++t)
        if (marks_[t] == mark && !keep[t]) marks_[t] = 0;
    table_.clear();
    rowsDone_ = rowsTotal_;
    // A side left empty leaves the same tracks to the next side, which then
    // ends the same way: the rest of the run changes nothing.
    if (!any || side_ == sideCount_)
        done_ = true;
    else
        phase_ = Phase::NextSide;
}

std::optional<FitResult> runFitSearch(std::span<const int32_t> lengthsSec, int minutes, int sides,
                                      const std::atomic<bool>* cancel, FitProgress* progress) {
    FitSearch search(lengthsSec, minutes, sides);
    while (!search.done()) {
        // The flag carries no other data, so relaxed order is enough. A cancelled run drops its
        // partial marks.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        search.step();
        if (progress != nullptr) progress->fitProgress(search);
    }
    FitResult result;
    result.sideMarks = search.sideMarks();
    result.program = writeProgram(result.sideMarks);
    result.quick = search.quick();
    return result;
}

std::string writeProgram(std::span<const uint8_t> sideMarks) {
    std::string program;
    // Marks 1, 0, 2 give "01SI03SI"; marks 1, 3 give only "01SI", because side 2 is empty.
    for (int k = 1;; ++k) {
        bool any = false;
        for (size_t t = 0; t < sideMarks.size() && t < kMaxFitTracks; ++t) {
            if (sideMarks[t] != k) continue;
            const int track = static_cast<int>(t) + 1;
            program += static_cast<char>('0' + track / 10);
            program += static_cast<char>('0' + track % 10);
            any = true;
        }
        if (!any) break;
        program += "SI";
    }
    return program;
}

}  // namespace karvo
