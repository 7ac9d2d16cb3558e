/*
 * Edits the names and play flags of one stored disc, and can fill in names found online. The
 * dialog holds little state of its own: controls() takes a snapshot of the fields, model_ decides
 * what to commit, and showTrack() displays the line the model returns. Host is the model's way
 * back to the player, the database and the viewer. A look-up runs from lookUp() to lookedUp() in
 * the background and ends in the same model and display calls.
 */
#include "database/ui/cd_info_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "database/database.h"
#include "database/disc_id_file.h"
#include "database/musicbrainz.h"
#include "database/ui/database_context.h"
#include "database/ui/database_templates.h"
#include "database/ui/online_names_ui.h"
#include "platform/own_settings.h"
#include "platform/prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"
#include "player/player_core.h"

namespace karvo {
namespace {
constexpr int kTextChars = 100;  // artist, title and track name fields
constexpr const char* kLookUpCaption = KARVO_TEXT("karvo", "Look Up");
}  // namespace

void CdInfoDialog::Host::storeCurrentDisc() { storeDiscRecord(db_, core_.disc(), core_.discLoaded()); }

// Recalls the disc and asks for a repaint, leaving the play order alone; refreshDiscInDrive() goes
// through refreshDriveDisc(), which rebuilds the order as well.
void CdInfoDialog::Host::recallCurrentDisc() {
    if (!core_.discLoaded()) return;
    recallStoredDisc(db_, core_.disc(), true);
    // The main window's track list draws its names from the disc in the drive.
    core_.message(static_cast<int32_t>(PlayerMessage::Repaint));
}

void CdInfoDialog::Host::refreshDiscInDrive() { refreshDriveDisc(core_, db_); }

// model_ is built from discKey_ and host_, so both must stay declared before it in the class:
// members are initialised in order of declaration.
CdInfoDialog::CdInfoDialog(PlayerCore& core, Database& db, std::string discKey, std::function<void()> refillViewer,
                           QWidget* parent, const OnlineNames* online)
    : TemplateDialog(cdInfoTemplate(), parent),
      discKey_(std::move(discKey)),
      host_(core, db, std::move(refillViewer)),
      model_(db, discKey_, host_),
      online_(online) {
    centreOnScreen(*this);
    for (int id : {cdinfo::kArtist, cdinfo::kTitle, cdinfo::kName}) setMaxLength(id, kTextChars);
    setItemText(cdinfo::kArtist, model_.artist());
    setItemText(cdinfo::kTitle, model_.title());
    for (const std::string& line : model_.lines()) addString(cdinfo::kTracks, line);
    showTrack(model_.commitAndShowTrack(0, controls()));
    if (online_) ids_ = online_->ids.find(discKey_);
    setItemText(cdinfo::kIds,
                ids_ ? "Disc id " + ids_->musicBrainz + "\nfreedb " + ids_->freedb
                : online_
                    ? fromQString(uiText(KARVO_TEXT("karvo", "Disc id not known yet: it comes when the disc is read")))
                    : std::string());
    // The button needs the disc's ids, the check box just online_, so the setting can be changed
    // while the ids are still unknown.
    control(cdinfo::kLookUp)->setEnabled(ids_.has_value());
    control(cdinfo::kLookUpOnline)->setEnabled(online_ != nullptr);
    setChecked(cdinfo::kLookUpOnline, online_ && readOwnSettings(online_->winIniPath).lookUpOnline);
    // Connected after the fields are filled and the first line is selected, so that this set-up
    // does not run the handler.
    connect(this, &TemplateDialog::notified, this, [this](int id, Notification n) {
        if (id == cdinfo::kTracks && n == Notification::SelChange)
            showTrack(model_.commitAndShowTrack(currentIndex(cdinfo::kTracks), controls()));
        if (id == cdinfo::kLookUp && n == Notification::Clicked) lookUp();
        // The write stands last in the condition: it happens on a click of the check box with
        // online_ present, and the message follows when it returns false.
        if (id == cdinfo::kLookUpOnline && n == Notification::Clicked && online_ &&
            !writeLookUpOnline(online_->winIniPath, isChecked(cdinfo::kLookUpOnline), online_->winIniWriter))
            online_->prompts.messageBox(
                fillText(KARVO_TEXT("karvo", "The setting cannot be saved: %1 cannot be written."),
                         {online_->winIniPath}),
                KARVO_TEXT("karvo", "Error"), MessageIcon::Exclamation);
    });
}

// The button stays disabled until lookedUp() enables it, so it cannot start a second look-up in
// the meantime.
void CdInfoDialog::lookUp() {
    if (!online_ || !ids_) return;
    auto* button = control<QPushButton>(cdinfo::kLookUp);
    button->setEnabled(false);
    button->setText(uiText(KARVO_TEXT("karvo", "Looking Up")));
    lookUpInBackground(this, *online_, *ids_, [this](LookupResult result) { lookedUp(result); });
}

// The button is restored before any return, so a look-up that failed or was abandoned can be tried
// again. online_ is not null here, as lookUp() returns early without it.
void CdInfoDialog::lookedUp(const LookupResult& result) {
    auto* button = control<QPushButton>(cdinfo::kLookUp);
    button->setEnabled(true);
    button->setText(uiText(kLookUpCaption));
    if (result.status != LookupStatus::Found) {
        online_->prompts.messageBox(result.message, kLookUpCaption, MessageIcon::Exclamation);
        return;
    }
    const std::optional<size_t> chosen = chooseRelease(result.releases, this);
    if (!chosen) return;
    const OnlineRelease& release = result.releases[*chosen];
    // Taken after the release is chosen, so that edits made during the look-up count. The question
    // and takeRelease() then judge the same field contents.
    const CdInfoModel::Controls now = controls();
    // The question appears when the release would replace names; otherwise replace is true
    // unasked. After a No the release still goes to the model, with replace false.
    const bool replace = !model_.releaseReplacesNames(release, now) ||
                         online_->prompts.messageBox(
                             KARVO_TEXT("karvo", "Replace the names you gave this disc with those from MusicBrainz?"),
                             kLookUpCaption, MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
    const auto shown = model_.takeRelease(release, currentIndex(cdinfo::kTracks), now, replace);
    setItemText(cdinfo::kArtist, model_.artist());
    setItemText(cdinfo::kTitle, model_.title());
    showTrack(shown);
}

CdInfoDialog::~CdInfoDialog() = default;

// isModified() tells whether the user has edited a field since the program last set its text, not
// whether the text differs: a letter typed and deleted again still counts as a change.
CdInfoModel::Controls CdInfoDialog::controls() const {
    auto* artist = control<QLineEdit>(cdinfo::kArtist);
    auto* title = control<QLineEdit>(cdinfo::kTitle);
    auto* name = control<QLineEdit>(cdinfo::kName);
    CdInfoModel::Controls c;
    c.artist = itemText(cdinfo::kArtist);
    c.artistChanged = artist->isModified();
    c.title = itemText(cdinfo::kTitle);
    c.titleChanged = title->isModified();
    c.name = itemText(cdinfo::kName);
    c.nameChanged = name->isModified();
    c.play = isChecked(cdinfo::kPlay);
    return c;
}

void CdInfoDialog::showTrack(const std::optional<CdInfoModel::Shown>& shown) {
    if (!shown) return;
    // A committed name changes its line; the others are as they were.
    auto* list = control<QListWidget>(cdinfo::kTracks);
    const auto& lines = model_.lines();
    for (int i = 0; i < static_cast<int>(lines.size()) && i < list->count(); ++i)
        if (stringAt(cdinfo::kTracks, i) != lines[i]) list->item(i)->setText(toQString(lines[i]));
    setCurrentIndex(cdinfo::kTracks, shown->line);
    auto* name = control<QLineEdit>(cdinfo::kName);
    setItemText(cdinfo::kName, shown->name);  // which clears the edit's changed state
    setChecked(cdinfo::kPlay, shown->play);
    name->selectAll();
    name->setFocus();
}

// Goes from artist to title to name; from the name on, the model chooses between another track
// line and the Done button. With the focus elsewhere nothing moves.
void CdInfoDialog::tab() {
    const int id = idOf(focusWidget());
    if (id == cdinfo::kArtist || id == cdinfo::kTitle) {
        auto* next = control<QLineEdit>(id == cdinfo::kArtist ? cdinfo::kTitle : cdinfo::kName);
        next->setFocus();
        next->selectAll();
    } else if (id == cdinfo::kName) {
        const CdInfoModel::TabMove move = model_.tabInName(currentIndex(cdinfo::kTracks), controls());
        showTrack(move.shown);
        // Must follow showTrack(), which puts the focus in the name field.
        if (move.focusDone) control(cdinfo::kDone)->setFocus();
    }
}

// Backward moves keep the usual Qt order. Forward ones report true even when tab() moved nothing,
// so the focus then stays where it is.
bool CdInfoDialog::focusNextPrevChild(bool next) {
    if (!next) return TemplateDialog::focusNextPrevChild(next);
    tab();
    return true;
}

bool CdInfoDialog::closeQuery() {
    model_.done(currentIndex(cdinfo::kTracks), controls());
    return true;
}

// The returned pointer is valid until the dialog closes and deletes itself; a caller that keeps it
// longer needs a QPointer.
CdInfoDialog* openCdInfo(PlayerCore& core, Database& db, const std::string& discKey, std::function<void()> refillViewer,
                         QWidget* parent, const OnlineNames* online) {
    auto* dialog = new CdInfoDialog(core, db, discKey, std::move(refillViewer), parent, online);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showModeless();
    return dialog;
}

}  // namespace karvo
