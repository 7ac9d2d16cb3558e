/*
 * Takes a disc from being read to having its names stored. The observer passes each read to
 * noteDiscRead, which stores the ids and may start a look-up. Only the request runs on a worker
 * thread; the release dialog and the database changes wait for the callback on the GUI thread.
 */
#include "database/ui/online_names_ui.h"

#include <cstdio>

#include "cd/cd_driver.h"
#include "database/database.h"
#include "database/disc_id_file.h"
#include "database/online_names.h"
#include "database/ui/database_context.h"
#include "platform/own_settings.h"
#include "player/player_core.h"
#include "database/ui/database_templates.h"
#include "platform/ui/background_task.h"
#include "platform/ui/dialog_template.h"

namespace karvo {
namespace {

// Tracks the table of contents names: "first last leadout ...".
int tocTracks(const std::string& toc) {
    int first = 0, last = 0;
    // "1 12 ..." gives 12 - 1 + 1 = 12 tracks; text without two leading numbers gives 0.
    return std::sscanf(toc.c_str(), "%d %d", &first, &last) == 2 ? last - first + 1 : 0;
}

}  // namespace

void lookUpInBackground(QObject* context, const OnlineNames& online, const DiscIds& ids,
                        std::function<void(LookupResult)> done) {
    std::shared_ptr<MusicBrainzLookup> service = online.lookup;
    // The worker holds its own share of the service and a copy of the ids, since the caller's may
    // be gone before it finishes.
    runInBackground<LookupResult>(
        context, [service, ids] { return service->lookUp(ids.musicBrainz, ids.toc, tocTracks(ids.toc)); },
        std::move(done));
}

std::optional<size_t> chooseRelease(const std::vector<OnlineRelease>& releases, QWidget* parent) {
    if (releases.empty()) return std::nullopt;
    if (releases.size() == 1) return 0;
    TemplateDialog dialog(releaseChoiceTemplate(), parent);
    for (size_t i = 0; i < releases.size(); ++i)
        dialog.addString(releases::kList, releaseLine(releases[i]), static_cast<int64_t>(i));
    dialog.setCurrentIndex(releases::kList, 0);
    QObject::connect(&dialog, &TemplateDialog::notified, &dialog, [&dialog](int id, Notification n) {
        if (id == releases::kList && n == Notification::DoubleClicked) dialog.accept();
    });
    if (dialog.runModal() != QDialog::Accepted) return std::nullopt;
    const int line = dialog.currentIndex(releases::kList);
    if (line < 0) return std::nullopt;
    // The item data is the index into `releases` stored when the list was filled.
    return static_cast<size_t>(dialog.itemData(releases::kList, line));
}

void noteDiscRead(const OnlineNames& online, PlayerCore& core, Database& db, const std::vector<TrackInfo>& tracks,
                  bool firstSeen, QWidget* window) {
    // A copy, because another disc may be in the drive when the look-up answers.
    const std::string key = core.disc().discKey;
    const std::optional<DiscIds> ids = computeDiscIds(tracks);
    if (!ids) return;
    // Only the dialog's display and look-up depend on it; the next read writes it again.
    if (!online.ids.store(key, *ids)) std::fprintf(stderr, "karvo: cannot write %s\n", online.ids.path().c_str());
    // The setting is read anew for each disc seen the first time, so a change counts from the next
    // one.
    if (!firstSeen || !readOwnSettings(online.winIniPath).lookUpOnline) return;
    // `core` and `db` are held by reference and must outlive the look-up. `window` is also the
    // context, so the callback is dropped once it is gone.
    lookUpInBackground(window, online, *ids, [&core, &db, window, key](LookupResult result) {
        if (result.status != LookupStatus::Found) {
            std::fprintf(stderr, "karvo: %s\n", result.message.c_str());
            return;
        }
        const std::optional<size_t> chosen = chooseRelease(result.releases, window);
        // The disc may have been deleted while the look-up ran or the list was open.
        if (!chosen || !db.disc(key)) return;
        takeReleaseNames(db, key, result.releases[*chosen], false);
        // The names are stored in either case, but the display changes only if the same disc is
        // still loaded.
        if (core.discLoaded() && key == core.disc().discKey) refreshDriveDisc(core, db);
    });
}

DiscReadNotes::DiscReadNotes(const OnlineNames& online, PlayerCore& core, Database& db, CdDriver& cd, QWidget* window)
    : online_(online), core_(core), db_(db), cd_(cd), window_(window) {
    // Registered here and removed in the destructor, so the core must outlive this object.
    core_.addObserver(*this);
}

DiscReadNotes::~DiscReadNotes() { core_.removeObserver(*this); }

void DiscReadNotes::discRead(bool firstSeen) {
    noteDiscRead(online_, core_, db_, cd_.drive().tracks(), firstSeen, window_);
}

}  // namespace karvo
