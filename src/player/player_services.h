#pragma once
#include <string>

#include "database/settings_record.h"

namespace karvo {

struct CurrentDisc;
class Database;

// The data files the player loads at start and writes at exit. GUI thread.
class PlayerFiles {
public:
    virtual ~PlayerFiles() = default;
    // SONGS and SONGS/TRADE in the data directory; an existing one is no error.
    virtual bool makeSongDirectories() = 0;
    // KARVO.CDI and KARVO.TRI; a file that cannot be read leaves its
    // collection absent. A notice for the user when a file was damaged and
    // set aside, else empty.
    virtual std::string loadDatabase(Database& db) = 0;
    virtual bool saveDatabase(const Database& db) = 0;
    // KARVO.DAT: the stored record, or the defaults when it is missing; a
    // file that is unreadable or not exactly one record is deleted.
    virtual SettingsRecord loadSettings() = 0;
    virtual bool saveSettings(const SettingsRecord& settings) = 0;
    // KARVO.INI, the older database, is there to import.
    virtual bool oldDatabaseExists() = 0;
};

// Keeps the desktop's screen saver off while the player runs.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    virtual void inhibit() = 0;
    // Undoes inhibit(); nothing when it did nothing.
    virtual void release() = 0;
};

class NoScreenSaver final : public ScreenSaver {
public:
    void inhibit() override {}
    void release() override {}
};

}  // namespace karvo
