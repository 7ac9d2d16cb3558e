/*
 * Carries out the main window's database commands and connects KARVO.INI to the database as a
 * lookup. databaseCommand() picks the function, which takes files, prompts, player and database
 * from the DatabaseContext and leaves the main work to the database layer. Importing the old
 * database also saves at once, and importing songs also refreshes the disc in the drive.
 * importRunning is a plain flag shared by all callers, so these functions belong on one thread.
 */
#include "database/ui/database_commands.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <fstream>
#include <iterator>
#include <string>

#include "database/database.h"
#include "database/database_files.h"
#include "database/housekeeping.h"
#include "database/ini_import.h"
#include "lyrics/song_exchange.h"
#include "database/ui/database_templates.h"
#include "database/ui/database_viewer.h"
#include "database/ui/hourglass_prompts.h"
#include "platform/file_names.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "player/player_core.h"
#include "player/commands.h"

namespace karvo {
namespace {

constexpr std::string_view kOldDatabaseName = "KARVO.INI";
constexpr size_t kConvertTextWidth = 300;

bool importRunning = false;  // the event loop runs during an import; a second one must not start

}  // namespace

// trade is searched for inside songs, so songs must be set first.
ExchangeFolders exchangeFolders(const DatabaseFiles& files) {
    ExchangeFolders folders;
    folders.songs = files.pathOf(kSongsDirName);
    folders.trade = findFileIgnoringCase(folders.songs, kTradeDirName);
    return folders;
}

void refreshDriveDisc(PlayerCore& core, Database& db) {
    if (!core.discLoaded()) return;
    recallStoredDisc(db, core.disc(), true);
    // With a current node the rebuild keeps its track current.
    core.rebuildOrder({});
}

DatabaseViewer* openDiscViewer(const DatabaseContext& context, QWidget* parent) {
    auto* viewer = new DatabaseViewer(context, parent);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->showModeless();
    return viewer;
}

void runHousekeeping(const DatabaseContext& context) {
    HousekeepingFolders folders{context.files.pathOf(kOldDatabaseName), context.files.pathOf(kSongsDirName)};
    housekeeping(context.db, folders, context.prompts);
}

bool importOldDatabase(const DatabaseContext& context, QWidget* parent) {
    if (importRunning) return false;
    const std::string path = context.files.pathOf(kOldDatabaseName);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Kept until the database is saved: the import deletes the file.
    const std::string oldBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the import deletes the file, since some systems, Windows among them, refuse to
    // delete a file that is open.
    in.close();
    importRunning = true;

    // The dialog can be destroyed while events are processed, for instance along with its parent.
    // The QPointer then turns null, which is why later uses test it.
    QPointer<ConvertDialog> dialog = new ConvertDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showModeless();
    // Gives the dialog a chance to appear before the first disc is converted.
    QCoreApplication::processEvents();
    const bool imported = importOldDatabase(context.db, path, [&dialog](const OldDisc& disc) {
        if (dialog) dialog->showText(oldDiscProgressText(disc));
        // The player and the windows go on between discs: ticks, repaints, input.
        QCoreApplication::processEvents();
    });
    // A failure is told by the files themselves.
    const SaveFailures saved = saveDatabase(context.files, context.db, context.core.disc(), context.core.discLoaded());
    if (dialog) dialog->finish();
    importRunning = false;

    // A failed save gives false even when the discs came in, because they are not on disk yet.
    if (!saved.ok()) {
        // The imported discs are still in memory for the next save; the old
        // database comes back so that they are not lost if that fails too.
        if (imported) context.files.replaceProfile(path, oldBytes);
        return false;
    }
    return imported;
}

int importAllSongs(const DatabaseContext& context) {
    int count = 0;
    {
        // The block ends the life of prompts before the disc is refreshed. The four-argument call
        // is the overload that does the import, not this function again.
        HourglassPrompts prompts(context.prompts);
        count = importAllSongs(context.db, exchangeFolders(context.files), prompts, context.random);
    }
    refreshDriveDisc(context.core, context.db);
    return count;
}

void exportAllSongs(const DatabaseContext& context) {
    HourglassPrompts prompts(context.prompts);
    exportAllSongs(context.db, exchangeFolders(context.files), prompts);
}

// True means that the command belongs here, not that it succeeded: an import turned away because
// one is running also gives true.
bool databaseCommand(const DatabaseContext& context, int command, QWidget* mainWindow) {
    switch (command) {
        case kCmdHousekeeping:
            runHousekeeping(context);
            return true;
        case kCmdImportDatabase:
            importOldDatabase(context, mainWindow);
            return true;
        case kCmdImportAll:
            importAllSongs(context);
            return true;
        case kCmdExportAll:
            exportAllSongs(context);
            return true;
        default:
            return false;
    }
}

OldDatabaseLookup::OldDatabaseLookup(Database& db, const DatabaseFiles& files)
    : db_(db), ini_(std::make_unique<IniOldDatabase>(files.pathOf(kOldDatabaseName), files.profileWriter())) {
    db_.setOldDatabase(ini_.get());
}

// The body runs before ini_ is destroyed, so the database is not left with a dangling pointer. The
// database must outlive this object.
OldDatabaseLookup::~OldDatabaseLookup() { db_.setOldDatabase(nullptr); }

ConvertDialog::ConvertDialog(QWidget* parent) : TemplateDialog(convertTemplate(), parent) { centreOnScreen(*this); }

void ConvertDialog::showText(std::string_view text) {
    setItemText(convert::kText, utf8Prefix(text, kConvertTextWidth));
    // repaint() draws at once, whereas update() would wait for the event loop, which does not run
    // while a disc is being converted.
    if (QWidget* label = control(convert::kText)) label->repaint();
}

void ConvertDialog::finish() {
    // Must be set before close(): closing a visible QDialog goes through reject(), which ignores
    // the request until the flag is true.
    finished_ = true;
    close();
}

void ConvertDialog::reject() {
    if (finished_) TemplateDialog::reject();
}

std::string ConvertDialog::text() const { return itemText(convert::kText); }

}  // namespace karvo
