/*
 * Edits the stored names and play flags of one disc for a dialog. Each action first writes the
 * controls back to the record of the line shown so far and then fills them for another line, so
 * the controls passed in must belong to the line last returned. Records are looked up again by key
 * and track number in each step. The line texts and track numbers run in parallel, and shownLine_
 * indexes both, with -1 meaning there is nothing to commit.
 */
#include "database/cd_info_model.h"

#include "database/database.h"
#include "database/online_names.h"
#include "database/viewer_model.h"
#include "platform/text.h"

namespace karvo {
namespace {

// In bytes: the room of the 101-byte name fields of CurrentDisc less the terminator, so a name
// stored here fits when it is recalled.
constexpr size_t kTextWidth = 100;

std::string bounded(const std::string& s) { return std::string(utf8Prefix(s, kTextWidth)); }

DiscRecord* storedDisc(Database& db, const std::string& key) {
    int i = db.discCollection().indexOfKey(key);
    return i < 0 ? nullptr : &db.discCollection().at(i);
}

TrackRecord* storedTrack(Database& db, const std::string& key, int16_t number) {
    int i = db.trackCollection().indexOfKey(key, number);
    return i < 0 ? nullptr : &db.trackCollection().at(i);
}

}  // namespace

// The store comes before the read, so the lines are built from records that already hold the
// drive's latest state.
CdInfoModel::CdInfoModel(Database& db, std::string discKey, CdInfoHost& host)
    : db_(db), discKey_(std::move(discKey)), host_(host) {
    host_.storeCurrentDisc();
    readStored();
}

void CdInfoModel::readStored() {
    if (const DiscRecord* disc = storedDisc(db_, discKey_)) {
        artist_ = disc->artist;
        title_ = disc->title;
    }
    lines_.clear();
    numbers_.clear();
    for (int16_t n = 1; n <= 99; ++n) {
        if (const TrackRecord* t = storedTrack(db_, discKey_, n)) {
            lines_.push_back(infoTrackLine(n, t->name));
            numbers_.push_back(n);
        }
    }
}

void CdInfoModel::commitShown(const Controls& c) {
    if (shownLine_ < 0 || shownLine_ >= static_cast<int>(numbers_.size())) return;
    const int16_t number = numbers_[shownLine_];
    TrackRecord* track = storedTrack(db_, discKey_, number);
    if (!track) return;  // deleted meanwhile: nothing left to commit to
    track->play = c.play;
    // The play flag is stored in any case, but artist and title typed without a change to the
    // track name are not written here; done() and takeRelease() store those themselves.
    if (!c.nameChanged) return;
    if (DiscRecord* disc = storedDisc(db_, discKey_)) {
        if (c.artistChanged) disc->artist = bounded(c.artist);
        if (c.titleChanged) disc->title = bounded(c.title);
    }
    track->name = bounded(c.name);
    host_.recallCurrentDisc();
    lines_[shownLine_] = infoTrackLine(number, track->name);
}

std::optional<CdInfoModel::Shown> CdInfoModel::commitAndShowTrack(int selectedLine, const Controls& c) {
    if (lines_.empty()) return std::nullopt;
    commitShown(c);
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines_.size())) selectedLine = 0;
    // Set only after the commit, which still needs the index of the line being left.
    shownLine_ = selectedLine;
    Shown shown{selectedLine, "", false};
    if (const TrackRecord* t = storedTrack(db_, discKey_, numbers_[selectedLine])) {
        shown.name = t->name;
        shown.play = t->play;
    }
    return shown;
}

CdInfoModel::TabMove CdInfoModel::tabInName(int selectedLine, const Controls& c) {
    TabMove move;
    const int last = static_cast<int>(lines_.size()) - 1;
    if (last < 0) return move;
    if (selectedLine == last) {
        auto first = commitAndShowTrack(0, c);
        // The first line's controls were just filled: nothing typed there yet.
        Controls untouched = c;
        untouched.name = first ? first->name : "";
        untouched.nameChanged = false;
        untouched.play = first ? first->play : false;
        move.shown = commitAndShowTrack(last, untouched);
        move.focusDone = true;
    } else {
        move.shown = commitAndShowTrack(selectedLine + 1, c);
    }
    return move;
}

void CdInfoModel::done(int selectedLine, const Controls& c) {
    if (DiscRecord* disc = storedDisc(db_, discKey_)) {
        // Written whether or not they were typed into, and before the host calls below, so the
        // viewer and the drive pick up the final texts.
        disc->artist = bounded(c.artist);
        disc->title = bounded(c.title);
    }
    commitAndShowTrack(selectedLine, c);
    host_.refillViewer();
    host_.refreshDiscInDrive();
}

// Typed names are checked apart from the stored ones because they are not in the records yet. Both
// sides are compared after cutting, so names that differ only beyond 100 bytes count as equal.
bool CdInfoModel::releaseReplacesNames(const OnlineRelease& release, const Controls& c) const {
    auto typedOver = [](bool changed, const std::string& typed, const std::string& offered) {
        return changed && isUserName(typed) && !offered.empty() && bounded(typed) != bounded(offered);
    };
    if (typedOver(c.artistChanged, c.artist, release.artist) || typedOver(c.titleChanged, c.title, release.title))
        return true;
    if (shownLine_ >= 0 && shownLine_ < static_cast<int>(numbers_.size()))
        for (const auto& t : release.tracks)
            if (t.number == numbers_[shownLine_] && typedOver(c.nameChanged, c.name, t.title)) return true;
    return replacesUserNames(db_, discKey_, release);
}

std::optional<CdInfoModel::Shown> CdInfoModel::takeRelease(const OnlineRelease& release, int selectedLine,
                                                           const Controls& c, bool replaceUserNames) {
    if (DiscRecord* disc = storedDisc(db_, discKey_)) {
        if (c.artistChanged) disc->artist = bounded(c.artist);
        if (c.titleChanged) disc->title = bounded(c.title);
    }
    commitShown(c);
    takeReleaseNames(db_, discKey_, release, replaceUserNames);
    host_.recallCurrentDisc();
    readStored();
    // The line shown stays; its controls now hold what is stored.
    shownLine_ = -1;
    // With no line shown, these default controls are not committed; otherwise their false play
    // flag would switch the track off.
    Controls untouched;
    return commitAndShowTrack(selectedLine, untouched);
}

} // namespace karvo
