/*
 * Keeps the program as one string of two-character items and edits it side by side for the window.
 * The draft is the only record of the program: a successful edit changes it and then calls
 * showSide(), which rebuilds the right rows, their item indexes and the total. The side shown may
 * lie beyond the last one in the draft; it is written only when a track is added to it.
 */
#include "program/program_model.h"

#include <algorithm>
#include <cstdint>

#include "database/current_disc.h"
#include "device/disc_time.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr std::string_view kSideEnd = "SI";
constexpr size_t kItemChars = 2;

// The view points into the draft and must not be used after the draft changes.
std::string_view itemAt(const std::string& draft, size_t index) {
    return std::string_view(draft).substr(index * kItemChars, kItemChars);
}

size_t itemCount(const std::string& draft) { return draft.size() / kItemChars; }

std::string trackItem(int track) { return {static_cast<char>('0' + track / 10), static_cast<char>('0' + track % 10)}; }

}  // namespace

ProgramModel::ProgramModel(ProgramTracks& tracks) {
    const int n = std::clamp(tracks.trackCount(), 0, kMaxTracks);
    for (int t = 1; t <= n; ++t) {
        names_.push_back(tracks.trackName(t));
        lengthsSec_.push_back(tracks.trackLengthSec(t));
    }
    // makeRow() reads the names and lengths, so both are filled first.
    for (int t = 1; t <= n; ++t) leftRows_.push_back(makeRow(t));
}

void ProgramModel::setUp(std::string_view prgList) {
    // Without a zero, find() gives npos and the other two bounds decide.
    prgList = prgList.substr(0, std::min({prgList.find('\0'), prgList.size(), kPrgListMaxChars}));
    const size_t whole = prgList.size() / kItemChars * kItemChars;
    // An odd last character is dropped, and the odd limit of 999 leaves room for 998 characters.
    draft_.assign(prgList.substr(0, std::min(whole, kDraftMaxChars / kItemChars * kItemChars)));
    currentSide_ = 1;
    showSide();
}

std::string ProgramModel::totalText() const { return formatTime(programTotalSec_); }

std::string ProgramModel::sideLabel() const { return std::to_string(currentSide_); }

std::string ProgramModel::fillText() const {
    if (fitLimitSec_ < 0) return {};
    return karvo::fillText(KARVO_TEXT("karvo", "%1 of %2"), {formatTime(programTotalSec_), formatTime(fitLimitSec_)});
}

ProgramModel::AddResult ProgramModel::add(int leftRow) {
    if (leftRow < 0 || leftRow >= static_cast<int>(leftRows_.size())) return AddResult::NoSelection;
    const int track = leftRow + 1;

    // The side shown may not exist yet: close the missing sides first.
    size_t ends = 0;
    // Each "SI" closes one side, so side n exists in full once there are n of them. For "0103"
    // with side 1 shown, one is missing; adding track 5 first makes "0103SI", then "010305SI".
    for (size_t i = 0; i < itemCount(draft_); ++i) ends += itemAt(draft_, i) == kSideEnd;
    const size_t missing = ends < static_cast<size_t>(currentSide_) ? currentSide_ - ends : 0;
    // The missing ends and the new item are counted together before anything is written, so a
    // refusal leaves the draft unchanged.
    if (draft_.size() + (missing + 1) * kItemChars > kDraftMaxChars) return AddResult::Full;
    for (size_t k = 0; k < missing; ++k) draft_ += kSideEnd;

    // Finds the "SI" that closes the side shown, which exists by now; inserting before it puts the
    // track last on that side.
    int side = 1;
    size_t at = 0;
    for (; at < itemCount(draft_); ++at) {
        if (itemAt(draft_, at) != kSideEnd) continue;
        if (side == currentSide_) break;
        ++side;
    }
    draft_.insert(at * kItemChars, trackItem(track));
    showSide();
    return AddResult::Added;
}

bool ProgramModel::remove(int rightRow) {
    if (rightRow < 0 || rightRow >= static_cast<int>(rightRows_.size())) return false;
    // The row's own item goes, so that a side holding a track twice keeps the
    // order the list showed.
    draft_.erase(rightItems_[rightRow] * kItemChars, kItemChars);

    // Taking 02 from "01SI02SI03SI" leaves "01SISI03SI", which becomes "01SI03SI": the later side
    // moves up and is shown under the same number. Taking 01 from "01SI02SI" leaves a leading
    // "SI", which goes after the loop.
    const size_t n = itemCount(draft_);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (itemAt(draft_, i) == kSideEnd && itemAt(draft_, i + 1) == kSideEnd) {
            draft_.erase(i * kItemChars, kItemChars);
            showSide();
            return true;
        }
    }
    if (n > 0 && itemAt(draft_, 0) == kSideEnd) draft_.erase(0, kItemChars);
    showSide();
    return true;
}

bool ProgramModel::nextSide() {
    if (rightRows_.empty()) return false;
    // Only the number moves on; add() writes the side ends when they are needed.
    ++currentSide_;
    showSide();
    return true;
}

bool ProgramModel::previousSide() {
    if (currentSide_ == 1) return false;
    --currentSide_;
    showSide();
    return true;
}

void ProgramModel::applyFit(std::string_view program, int minutes) {
    const size_t whole = program.size() / kItemChars * kItemChars;
    draft_.assign(program.substr(0, std::min(whole, kDraftMaxChars / kItemChars * kItemChars)));
    // Negative minutes count as 0, which keeps -1 free to mean that no fit was applied.
    fitLimitSec_ = std::max(minutes, 0) * 60;
    currentSide_ = 1;
    showSide();
}

void ProgramModel::showSide() {
    rightRows_.clear();
    rightItems_.clear();
    int side = 1;
    for (size_t i = 0; i < itemCount(draft_); ++i) {
        const std::string_view item = itemAt(draft_, i);
        if (item == kSideEnd) {
            // The end of the side shown stops the scan. A side past the end of the draft gives an
            // empty list and a total of 0.
            if (side == currentSide_) break;
            ++side;
            continue;
        }
        int track = 0;
        if (side == currentSide_ && isTrack(item, &track)) {
            rightRows_.push_back(makeRow(track));
            // The item index differs from the row number because side ends, earlier sides and
            // unshown items also count; remove() needs it to erase the right item.
            rightItems_.push_back(i);
        }
    }
    int64_t total = 0;
    for (const ProgramRow& row : rightRows_) total += lengthsSec_[row.track - 1];
    // The sum is made in 64 bits and clamped, so long lengths cannot overflow the 32-bit total.
    programTotalSec_ = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

ProgramRow ProgramModel::makeRow(int track) const {
    std::string text =
        std::to_string(track) + " - " + names_[track - 1] + "  [" + formatTime(lengthsSec_[track - 1]) + "]";
    return {track, std::string(utf8Prefix(text, kRowMaxBytes))};
}

bool ProgramModel::isTrack(std::string_view item, int* track) const {
    if (item.size() != kItemChars || item[0] < '0' || item[0] > '9' || item[1] < '0' || item[1] > '9') return false;
    *track = (item[0] - '0') * 10 + (item[1] - '0');
    // "00" and numbers past the last track are refused, which keeps the lookups by track - 1 in
    // range. The output is meaningful only when the result is true.
    return *track >= 1 && *track <= static_cast<int>(names_.size());
}

}  // namespace karvo
