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

bool DataDirFiles::saveDatabase(const Database& db) {
    const SaveErrors result = files_.save(db);
    lastError_.clear();
    for (const std::string& line : result.errors) lastError_ += line + "\n";
    return result.ok();
}

SettingsRecord DataDirFiles::loadSettings() { return files_.loadSettings().record; }

bool DataDirFiles::saveSettings(const SettingsRecord& settings) {
    std::string error;
    if (files_.saveSettings(settings, &error)) return true;
    lastError_ = error;
    return false;
}

bool DataDirFiles::oldDatabaseExists() {
    std::error_code ec;
    return std::filesystem::is_regular_file(files_.pathOf(kOldDatabaseName), ec);
}

}  // namespace karvo
