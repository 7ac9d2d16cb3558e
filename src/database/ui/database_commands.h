#pragma once
#include <memory>
#include <string_view>

#include "database/ui/database_context.h"
#include "platform/ui/dialog_template.h"
#include "player/commands.h"

class QWidget;

namespace karvo {

class DatabaseViewer;
class IniOldDatabase;

// The database's side of the main window: message 5012 and the menu
// commands 1034, 1035, 1050 and 1051. GUI thread only.

// Message 5012: a new viewer each time, beside `parent`, deleted when it closes.
DatabaseViewer* openDiscViewer(const DatabaseContext& context, QWidget* parent);

// 1034 "Housekeeping". The purged track records leave the files at the next save.
void runHousekeeping(const DatabaseContext& context);

// 1035 "Import Database": every disc of KARVO.INI into the database with the
// "Converting..." dialog beside `parent`, the event loop running between
// discs; then KARVO.INI is deleted and the database saved. Nothing happens
// without the file, or while an import is already running. False then, and
// when the save failed: the user is told and KARVO.INI is put back.
bool importOldDatabase(const DatabaseContext& context, QWidget* parent);

// 1050 "Import All": the songs of SONGS/TRADE, then the disc in the drive
// is refreshed. Returns how many came in.
int importAllSongs(const DatabaseContext& context);

// 1051 "Export All".
void exportAllSongs(const DatabaseContext& context);

// The menu commands above by number; false for any other command.
constexpr int kDatabaseCommands[] = {kCmdHousekeeping, kCmdImportDatabase, kCmdImportAll, kCmdExportAll};
bool databaseCommand(const DatabaseContext& context, int command, QWidget* mainWindow);

// KARVO.INI as the database's lookup for discs it does not hold yet, for as
// long as this object lives. Make it at start-up, before the first disc is
// read, and keep it while the database is in use.
class OldDatabaseLookup {
public:
    OldDatabaseLookup(Database& db, const DatabaseFiles& files);
    ~OldDatabaseLookup();
    OldDatabaseLookup(const OldDatabaseLookup&) = delete;
    OldDatabaseLookup& operator=(const OldDatabaseLookup&) = delete;

private:
    Database& db_;
    std::unique_ptr<IniOldDatabase> ini_;
};

// "Converting...": the disc the old database import is at. It stays until
// the import closes it.
class ConvertDialog : public TemplateDialog {
    Q_OBJECT
public:
    explicit ConvertDialog(QWidget* parent = nullptr);
    // Shown and painted at once, cut at 300 bytes.
    void showText(std::string_view text);
    std::string text() const;
    // The import is over: the dialog closes and deletes itself.
    void finish();

protected:
    // Escape and the window manager's close do not end an import.
    void reject() override;

private:
    bool finished_ = false;
};

}  // namespace karvo
