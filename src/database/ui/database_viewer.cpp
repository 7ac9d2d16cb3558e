/*
 * Keeps the disc list, lineKeys_ and the track list in step. A refill writes each disc line
 * together with its key, and the edit, delete and export commands turn the chosen line back into a
 * key and fetch the record afresh, so no record pointer is kept between events. User actions
 * arrive through notify, which passes them to the display methods or the commands. After an edit
 * or a deletion the list is filled again, which also renews the caption and the tracks.
 */
#include "database/ui/database_viewer.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPointer>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/ui/cd_info_dialog.h"
#include "database/ui/database_templates.h"
#include "database/ui/hourglass_prompts.h"
#include "database/viewer_model.h"
#include "lyrics/song_exchange.h"
#include "platform/prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"
#include "player/player_core.h"

namespace karvo {
namespace {}

// The list is filled first because chooseDisc searches lineKeys_. Notifications are connected
// last, so filling the controls here does not run notify on a half-built window.
DatabaseViewer::DatabaseViewer(const DatabaseContext& context, QWidget* parent)
    : TemplateDialog(viewerTemplate(), parent), context_(context) {
    centreOnScreen(*this);
    refillDiscList();
    if (auto key = discInDrive(); key && chooseDisc(*key)) showDiscTracks();
    connect(this, &TemplateDialog::notified, this, &DatabaseViewer::notify);
}

DatabaseViewer::~DatabaseViewer() = default;

// The two lists act only on a changed selection and ignore their other codes; the buttons act on
// whatever code comes with their id.
void DatabaseViewer::notify(int id, Notification code) {
    switch (id) {
        case viewer::kDiscs:
            if (code == Notification::SelChange) showDiscTracks();
            break;
        case viewer::kTracks:
            if (code == Notification::SelChange) showTrackInfo();
            break;
        case viewer::kFind:
            findTrack();
            break;
        case viewer::kEdit:
            editChosenDisc();
            break;
        case viewer::kDelete:
            deleteDisc();
            break;
        case viewer::kExport:
            exportChosenDisc();
            break;
        default:
            break;
    }
}

// The player gives a position in the collection, which shifts when discs are removed, so it is
// turned into a key at once. With three discs stored only 0 to 2 pass the check; no disc, no
// collection or another index gives nullopt.
std::optional<std::string> DatabaseViewer::discInDrive() const {
    PlayerCore& core = context_.core;
    if (core.message(static_cast<int32_t>(PlayerMessage::IsDiscLoaded)).result != 1) return std::nullopt;
    const int index = core.message(static_cast<int32_t>(PlayerMessage::DiscIndex)).result;
    const DiscCollection* discs = context_.db.discs.get();
    if (!discs || index < 0 || index >= discs->count()) return std::nullopt;
    return discs->at(index).discKey;
}

std::optional<std::string> DatabaseViewer::chosenDisc() const {
    const int line = currentIndex(viewer::kDiscs);
    if (line < 0 || line >= static_cast<int>(lineKeys_.size())) return std::nullopt;
    return lineKeys_[line];
}

// Moves the selection only; callers follow it with showDiscTracks. When the key is not listed, the
// selection stays as it was.
bool DatabaseViewer::chooseDisc(const std::string& key) {
    for (size_t i = 0; i < lineKeys_.size(); ++i)
        if (lineKeys_[i] == key) {
            setCurrentIndex(viewer::kDiscs, static_cast<int>(i));
            return true;
        }
    return false;
}

// chosenDisc returns a copy of the key, made before refill clears lineKeys_, so the choice
// survives the clearing.
void DatabaseViewer::refillDiscList() { refill(chosenDisc()); }

void DatabaseViewer::refill(const std::optional<std::string>& choose) {
    Database& db = context_.db;
    if (!db.discs) return;
    clearStrings(viewer::kDiscs);
    lineKeys_.clear();
    setWindowTitle(uiText(viewerCaption(db.discs->count(), db.tracks ? db.tracks->count() : 0)));
    for (const DiscLine& line : viewerDiscLines(db)) {
        // The size before the push is the index of the new line, so the first line carries 0 and
        // matches lineKeys_[0].
        addString(viewer::kDiscs, line.text, static_cast<int64_t>(lineKeys_.size()));
        lineKeys_.push_back(line.discKey);
    }
    if (choose) chooseDisc(*choose);
    // Also empties the track list when the chosen disc is gone.
    showDiscTracks();
}

void DatabaseViewer::showDiscTracks() {
    // Everything is emptied before the first return, so a missing or deleted disc leaves no tracks
    // or lyrics state of the previous one on screen.
    clearStrings(viewer::kTracks);
    setChecked(viewer::kPlayable, false);
    setChecked(viewer::kHasLyrics, false);
    setItemText(viewer::kSongFile, "");
    trackExtent_ = 0;
    const auto key = chosenDisc();
    if (!key || !context_.db.disc(*key)) return;
    const std::vector<TrackLine> lines = viewerTrackLines(context_.db, *key);
    // The item carries the track number, not its row: with tracks 1, 2 and 5 stored, the third row
    // carries 5.
    for (const TrackLine& line : lines) addString(viewer::kTracks, line.text, line.number);
    trackExtent_ = viewerTrackExtent(lines);
    // Lines as wide as the extent make the list scroll that far.
    auto* list = control<QListWidget>(viewer::kTracks);
    // A size hint replaces the item's natural size in both directions, so a height has to be given
    // along with the width.
    const int height = list->fontMetrics().height() + 2;
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(trackExtent_, height));
}

void DatabaseViewer::showTrackInfo() {
    const auto key = chosenDisc();
    const int line = currentIndex(viewer::kTracks);
    if (!key || !context_.db.disc(*key) || line < 0) return;
    const TrackRecord* track = context_.db.track(*key, static_cast<int16_t>(itemData(viewer::kTracks, line)));
    if (!track) return;
    setChecked(viewer::kPlayable, track->play);
    // An empty file name and kNoFile both mean that the track has no lyrics.
    const bool hasLyrics = !track->file.empty() && track->file != kNoFile;
    setChecked(viewer::kHasLyrics, hasLyrics);
    setItemText(viewer::kSongFile, hasLyrics ? track->file : "");
}

void DatabaseViewer::findTrack() {
    const std::optional<std::string> query = askTrackQuery(context_.prompts);
    if (!query || !context_.db.tracks) return;
    // The qualifier is needed: inside this class the plain name finds the member function, which
    // takes no arguments.
    const TrackRecord* best = karvo::findTrack(*context_.db.tracks, *query);
    if (!best) return;
    const std::string key = best->discKey;
    const int16_t number = best->number;
    if (!chooseDisc(key)) return;  // a track whose disc is not stored
    showDiscTracks();
    // The line of that number: a disc need not have every track stored.
    for (int i = 0; i < stringCount(viewer::kTracks); ++i)
        if (itemData(viewer::kTracks, i) == number) {
            setCurrentIndex(viewer::kTracks, i);
            showTrackInfo();
            break;
        }
}

CdInfoDialog* DatabaseViewer::editChosenDisc() {
    const auto key = chosenDisc();
    if (!key || !context_.db.disc(*key)) return nullptr;
    // The dialog's callback may run after this window is gone; the QPointer is null by then and
    // the refill is skipped.
    QPointer<DatabaseViewer> self(this);
    return openCdInfo(
        context_.core, context_.db, *key,
        [self] {
            if (self) self->refillDiscList();
        },
        this, context_.online);
}

void DatabaseViewer::deleteDisc() {
    const auto key = chosenDisc();
    if (!key) return;
    Prompts& prompts = context_.prompts;
    // With nothing in the drive the right side is nullopt, which never equals a key, so the
    // deletion may go on.
    if (key == discInDrive()) {
        prompts.messageBox(KARVO_TEXT("karvo", "Sorry, you cannot delete a CD currently in the drive."),
                           KARVO_TEXT("karvo", "Go Figure"), MessageIcon::Information);
        return;
    }
    if (prompts.messageBox(KARVO_TEXT("karvo", "Are You Sure?"), KARVO_TEXT("karvo", "DELETING CD"),
                           MessageIcon::Question, MessageButtons::YesNo) != MessageResult::Yes)
        return;
    Database& db = context_.db;
    // The disc that moves up into the deleted one's place is chosen next.
    const int place = db.discCollection().indexOfKey(*key);
    // The place had to be looked up first, as the key is no longer found after this call. It
    // counts in the collection's order, not in that of the sorted list. Deleting place 1 of three
    // leaves the former third disc at 1, which is chosen next; deleting place 2 leaves a count of
    // 2, so none is.
    if (!deleteStoredDisc(db, *key)) return;
    std::optional<std::string> next;
    if (place >= 0 && place < db.discs->count()) next = db.discs->at(place).discKey;
    // Discs stored after the deleted one have moved up a place, possibly the one in the drive too,
    // so the player has to recall it.
    refreshDriveDisc(context_.core, db);
    refill(next);
}

void DatabaseViewer::exportChosenDisc() {
    const auto key = chosenDisc();
    if (!key) return;
    const DiscRecord* disc = context_.db.disc(*key);
    if (!disc) return;
    // Lives until the method returns, so the hourglass covers the whole export.
    HourglassPrompts prompts(context_.prompts);
    exportDiscSongs(context_.db, *disc, exchangeFolders(context_.files), prompts);
}

}  // namespace karvo
