#pragma once
#include <string>

namespace karvo {

class Database;
class Prompts;

// Cleans the data directory of leftovers: song files no track refers to
// (offered one by one for deletion) and track records whose disc is no
// longer stored (removed and counted). GUI thread only.
struct HousekeepingFolders {
    std::string karvoIni;  // the old database, KARVO.INI
    std::string songs;     // SONGS
};

// Returns the number of track records purged; they leave the files at the
// next database save.
int housekeeping(Database& db, const HousekeepingFolders& folders, Prompts& prompts);

} // namespace karvo
