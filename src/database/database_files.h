#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/atomic_file.h"
#include "database/records.h"
#include "database/settings_record.h"
#include "platform/profile.h"
#include "platform/save_failures.h"

namespace karvo {

class Database;
struct CurrentDisc;

// Names in the data directory. Existing files are found ignoring the case of
// A to Z; new ones get these names.
constexpr std::string_view kDiscFileName = "KARVO.CDI";
constexpr std::string_view kTrackFileName = "KARVO.TRI";
constexpr std::string_view kSettingsFileName = "KARVO.DAT";
constexpr std::string_view kSongsDirName = "SONGS";
constexpr std::string_view kTradeDirName = "TRADE";  // inside SONGS

// What reading one data file found.
enum class FileState {
    Missing,     // no such file
    Unopenable,  // it exists but cannot be opened in the mode asked
    Read,        // read cleanly
    Damaged,     // opened, but its content is not a whole, valid file
};

struct FileReading {
    FileState state = FileState::Missing;
    std::string path;
    std::string reason;  // why Unopenable or Damaged
    // Opened read-only because the system refused read-write (the reason is
    // in `reason`): the file is read but cannot be written back.
    bool readOnly = false;
    // A collection file read cleanly but with more bytes after it; the
    // program keeps the collection, a check reports the file.
    bool trailingData = false;
    int shelf = 0;  // 0: the main file; 1..: a continuation file
};

// The file that continues `mainName` on `shelf` (1..kMaxShelves-1):
// "KARVO.C01" for KARVO.CDI, "KARVO.T07" for KARVO.TRI.
std::string shelfFileName(std::string_view mainName, int shelf);

// Continuation files of `mainName` present in `dir` (found ignoring case),
// by shelf; index 0 is never set.
std::vector<std::string> findShelfFiles(const std::string& dir, std::string_view mainName);


// Readers that change nothing on disk. `mode` ReadWrite is the program's:
// a file the system will not open read-write is opened read-only and
// marked so; ReadOnly is for tools.
// An empty file and TypeTag 0 read as no collection. A collection that does
// not read cleanly is Damaged and not returned.
struct DiscFileContent {
    FileReading file;
    std::unique_ptr<DiscCollection> discs;
};
struct TrackFileContent {
    FileReading file;
    std::unique_ptr<TrackCollection> tracks;
};
DiscFileContent readDiscFile(FileSystem& fs, const std::string& path, OpenMode mode = OpenMode::ReadWrite);
TrackFileContent readTrackFile(FileSystem& fs, const std::string& path, OpenMode mode = OpenMode::ReadWrite);

// A file of any size but kSettingsRecordSize, or one whose read fails, is
// Damaged; `record` then holds the defaults, as it does when the file is
// Missing or Unopenable.
struct SettingsFileContent {
    FileReading file;
    SettingsRecord record;
};
SettingsFileContent readSettingsFile(FileSystem& fs, const std::string& path);

// Both lists of a data directory: each main file with its continuation
// files, merged into one collection per list that may grow to
// kMaxDatabaseRecords. Every file read is in `discFiles` or `trackFiles`
// (main file first); a damaged one adds nothing, and the others still count.
// A key held by two files keeps its copy from the lower shelf.
struct DatabaseContent {
    std::vector<FileReading> discFiles;
    std::vector<FileReading> trackFiles;
    std::unique_ptr<DiscCollection> discs;    // absent when no file holds a collection
    std::unique_ptr<TrackCollection> tracks;
};
DatabaseContent readDatabaseFiles(FileSystem& fs, const std::string& dir, OpenMode mode = OpenMode::ReadWrite);

// A database file that was damaged at start-up. The program tells the user
// once; the collection started empty.
struct SetAsideFile {
    std::string name;     // file name as found, e.g. "KARVO.CDI"
    std::string movedTo;  // new name, e.g. "KARVO.CDI.damaged"; empty when it could not be moved
    std::string reason;
    std::string startsEmpty;  // "disc list" or "track list"
};

struct DatabaseLoad {
    std::vector<SetAsideFile> damaged;
    // Why nothing can be saved in the data folder; empty when it can.
    std::string readOnlyReason;
    std::string readOnlyFolder;
    // One message for the user naming each damaged file and a read-only
    // folder, or empty.
    std::string notice() const;
};

struct SettingsLoad {
    SettingsRecord record;  // the defaults unless the file was read
    FileState state = FileState::Missing;
    bool deleted = false;  // a damaged file was deleted; defaults apply and are written at the end
};

// Which of the two database files a save writes.
struct DatabaseParts {
    bool discs = true;   // KARVO.CDI
    bool tracks = true;  // KARVO.TRI
};

// The data files of one data directory. Every write replaces a file whole
// (replaceFileWhole), so an interrupted save leaves the old file, and every
// failed write is told to the teller, when one is set, naming the file and
// the reason. A data folder the system will not let the program write to
// is read-only for the whole run: everything is read, nothing is written
// and no write is told (the load's notice says so once). GUI thread only.
class DatabaseFiles {
public:
    // Registers the database stream types.
    explicit DatabaseFiles(std::string dataDir, FileSystem& fs = systemFileSystem());

    const std::string& dataDir() const { return dataDir_; }
    // Not owned; null tells nobody.
    void setTeller(SaveFailureTeller* teller) { teller_ = teller; }
    // Why the data folder cannot be written; empty when it can.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    bool readOnly() const { return !readOnlyReason_.empty(); }
    // The path of `name` in the data directory, found ignoring case.
    std::string pathOf(std::string_view name) const;

    // SONGS and SONGS/TRADE; existing folders (in any case) are kept and
    // failures are ignored. Nothing in a read-only folder.
    void createSongDirectories();

    // Replaces both collections of `db` by the files' content (absent when
    // no file holds one). A damaged file is renamed to "<name>.damaged"
    // (".damaged.1", ... when taken), the records of that one file are not
    // loaded, and the result names it. A damaged file that cannot be renamed
    // is never written over by save(), and no new record goes on its shelf.
    DatabaseLoad load(Database& db);

    // Writes the collections of `parts`: each main file and the continuation
    // files its shelves need (TypeTag 0 for an absent collection); a
    // continuation that is no longer needed is emptied, then removed. A file
    // that cannot be written keeps its old content and the others are still
    // written.
    SaveFailures save(const Database& db, DatabaseParts parts = {});

    // Defaults when KARVO.DAT is missing or unopenable; a file of the wrong
    // size or one that cannot be read is deleted (left alone in a read-only
    // folder) and the defaults apply.
    SettingsLoad loadSettings();
    // False, with the reason in `error`, when KARVO.DAT cannot be written.
    bool saveSettings(const SettingsRecord& record, std::string* error = nullptr);

    // Replaces a profile (INI) file of the data folder, such as WIN.INI,
    // whole with `text`; told and false on failure.
    bool replaceProfile(const std::string& path, const std::string& text) const;
    // replaceProfile() as a profile file's writer; this object must outlive it.
    ProfileWriter profileWriter() const;

    // True the first time it is asked: a full database is told once a run.
    bool firstTimeFull() { return !std::exchange(fullTold_, true); }

    // To the teller, when one is set.
    void tell(const SaveFailures& failures) const;

private:
    std::string dataDir_;
    FileSystem& fs_;
    SaveFailureTeller* teller_ = nullptr;
    bool fullTold_ = false;
    std::string readOnlyReason_;
    // Shelves whose file is damaged and still in place.
    std::vector<bool> keepDiscShelf_ = std::vector<bool>(kMaxShelves, false);
    std::vector<bool> keepTrackShelf_ = std::vector<bool>(kMaxShelves, false);
};

// The database save of the program: the disc in the drive is stored first
// when `discLoaded`, then the files of `parts` are written.
SaveFailures saveDatabase(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded,
                          DatabaseParts parts = {});

// End of the run: the database, then the settings. A settings file that
// cannot be written is reported in `settingsError` and never costs the
// database save.
struct EndOfRunSave {
    SaveFailures database;
    bool settingsSaved = false;
    std::string settingsError;
};
EndOfRunSave saveAtEndOfRun(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded,
                            const SettingsRecord& settings);

}  // namespace karvo
