#pragma once
#include <string>

#include "player/player_services.h"

namespace karvo {

class DatabaseFiles;

// The player's files in the data directory: KARVO.CDI, KARVO.TRI, KARVO.DAT,
// the song folders and the older KARVO.INI. Failed saves are told by the
// database files' teller. GUI thread only.
class DataDirFiles final : public PlayerFiles {
public:
    // `files` must outlive this object.
    explicit DataDirFiles(DatabaseFiles& files) : files_(files) {}

    bool makeSongDirectories() override;
    std::string loadDatabase(Database& db) override;
    bool saveDatabase(const Database& db) override;
    SettingsRecord loadSettings() override;
    bool saveSettings(const SettingsRecord& settings) override;
    bool oldDatabaseExists() override;

    // KARVO.DAT was read at the last loadSettings(); false when it was
    // missing or damaged and the defaults apply.
    bool settingsRead() const { return settingsRead_; }

private:
    DatabaseFiles& files_;
    bool settingsRead_ = false;
};

}  // namespace karvo
