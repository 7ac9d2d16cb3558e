#pragma once
#include <string>

#include "player/player_services.h"

namespace karvo {

class DatabaseFiles;

// The player's files in the data directory: KARVO.CDI, KARVO.TRI, KARVO.DAT,
// the song folders and the older KARVO.INI. GUI thread only.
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

    // What the last failed save could not write, one line each.
    const std::string& lastError() const { return lastError_; }

private:
    DatabaseFiles& files_;
    std::string lastError_;
};

}  // namespace karvo
