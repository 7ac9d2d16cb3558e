/*
 * Passes the player's file requests on to the database files and reduces each result to the text,
 * flag or record that the interface returns. Only loadSettings() keeps something here: whether the
 * settings were really read.
 */
#include "player/data_dir_files.h"

#include <filesystem>
#include <system_error>

#include "database/database_files.h"

namespace karvo {
namespace {
constexpr std::string_view kOldDatabaseName = "KARVO.INI";
}

bool DataDirFiles::makeSongDirectories() {
    files_.createSongDirectories();
    return true;
}

std::string DataDirFiles::loadDatabase(Database& db) { return files_.load(db).notice(); }

bool DataDirFiles::saveDatabase(const Database& db) { return files_.save(db).ok(); }

SettingsRecord DataDirFiles::loadSettings() {
    const SettingsLoad load = files_.loadSettings();
    settingsRead_ = load.state == FileState::Read;
    return load.record;
}

bool DataDirFiles::saveSettings(const SettingsRecord& settings) { return files_.saveSettings(settings); }

bool DataDirFiles::oldDatabaseExists() {
    std::error_code ec;
    // With the error_code a failed lookup does not throw; it counts as no old database.
    return std::filesystem::is_regular_file(files_.pathOf(kOldDatabaseName), ec);
}

}  // namespace karvo
