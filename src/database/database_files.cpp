#include "database/database_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "database/current_disc.h"
#include "database/database.h"
#include "platform/file_names.h"

namespace karvo {

namespace {

// Enough numbered names for years of damaged files; past them the file stays.
constexpr int kMaxSetAsideNumber = 999;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string damageReason(const ObjectStream& stream) {
    std::string name = streamStatusName(stream.status());
    switch (stream.status()) {
        case StreamStatus::ReadError:
            return name + ": the file ends early";
        case StreamStatus::AccessError:
            return name + ": " + osErrorText(stream.statusDetail());
        case StreamStatus::GetError:
            return name + ": unexpected content at TypeTag " + std::to_string(stream.statusDetail());
        default:
            return name;
    }
}

// Opens `path` and reads one collection with `read`; shared by both files.
template <class Collection, class Read>
FileReading readCollectionFile(FileSystem& fs, const std::string& path, OpenMode mode, std::unique_ptr<Collection>& out,
                               Read read) {
    FileReading file{FileState::Missing, path, {}};
    int64_t size = 0;
    if (int e = fs.fileSize(path, size); e != 0) {
        if (e == ENOENT) return file;
        file.state = FileState::Unopenable;
        file.reason = osErrorText(e);
        return file;
    }
    BufferedFileStream stream(path, mode, kDatabaseBufferSize, fs);
    if (!stream.ok()) {
        file.state = stream.statusDetail() == ENOENT ? FileState::Missing : FileState::Unopenable;
        file.reason = osErrorText(stream.statusDetail());
        return file;
    }
    file.state = FileState::Read;
    // An empty file is what a save that never got to write left behind: no collection.
    if (size == 0) return file;
    std::unique_ptr<Collection> collection = read(stream);
    if (!stream.ok()) {
        file.state = FileState::Damaged;
        file.reason = damageReason(stream);
        return file;
    }
    out = std::move(collection);
    return file;
}

}  // namespace

DiscFileContent readDiscFile(FileSystem& fs, const std::string& path, OpenMode mode) {
    DiscFileContent content;
    content.file =
        readCollectionFile(fs, path, mode, content.discs, [](ObjectStream& s) { return readDiscCollection(s); });
    return content;
}

TrackFileContent readTrackFile(FileSystem& fs, const std::string& path, OpenMode mode) {
    TrackFileContent content;
    content.file =
        readCollectionFile(fs, path, mode, content.tracks, [](ObjectStream& s) { return readTrackCollection(s); });
    return content;
}

SettingsFileContent readSettingsFile(FileSystem& fs, const std::string& path) {
    SettingsFileContent content;
    content.file.path = path;
    int error = 0;
    std::unique_ptr<RawFile> raw = fs.open(path, OpenMode::ReadOnly, error);
    if (!raw) {
        content.file.state = error == ENOENT ? FileState::Missing : FileState::Unopenable;
        content.file.reason = osErrorText(error);
        return content;
    }
    // One byte more than the record tells a longer file from a whole one.
    uint8_t bytes[kSettingsRecordSize + 1];
    size_t got = 0;
    while (got < sizeof bytes) {
        IoResult r = raw->read(bytes + got, sizeof bytes - got);
        if (r.error != 0) {
            content.file.state = FileState::Damaged;
            content.file.reason = osErrorText(r.error);
            raw->close();
            return content;
        }
        if (r.bytes == 0) break;
        got += r.bytes;
    }
    raw->close();
    if (got != kSettingsRecordSize) {
        content.file.state = FileState::Damaged;
        content.file.reason = got < kSettingsRecordSize
                                  ? std::to_string(got) + " bytes instead of " + std::to_string(kSettingsRecordSize)
                                  : "longer than " + std::to_string(kSettingsRecordSize) + " bytes";
        return content;
    }
    content.file.state = FileState::Read;
    content.record = decodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize>(bytes, kSettingsRecordSize));
    return content;
}

std::string DatabaseLoad::notice() const {
    std::string text;
    for (const auto& f : damaged) {
        if (!text.empty()) text += "\n";
        text += f.name + " could not be read (" + f.reason + ")";
        text += f.movedTo.empty() ? "; it is left in place and will not be written over."
                                  : "; it was kept as " + f.movedTo + ".";
        text += " The " + f.startsEmpty + " starts empty.";
    }
    return text;
}

DatabaseFiles::DatabaseFiles(std::string dataDir, FileSystem& fs) : dataDir_(std::move(dataDir)), fs_(fs) {
    registerDatabaseTypes();
}

std::string DatabaseFiles::pathOf(std::string_view name) const { return findFileIgnoringCase(dataDir_, name); }

void DatabaseFiles::createSongDirectories() {
    std::string songs = pathOf(kSongsDirName);
    ::mkdir(songs.c_str(), 0777);
    std::string trade = findFileIgnoringCase(songs, kTradeDirName);
    ::mkdir(trade.c_str(), 0777);
}

namespace {

// Renames a damaged file to the first free "<path>.damaged[.n]"; the new
// path, or empty when it could not be moved.
std::string setAside(FileSystem& fs, const std::string& path) {
    for (int n = 0; n <= kMaxSetAsideNumber; ++n) {
        std::string candidate = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        if (fs.exists(candidate) == 0) continue;
        return fs.rename(path, candidate) == 0 ? candidate : std::string();
    }
    return {};
}

template <class Content>
void takeOver(FileSystem& fs, Content& content, const char* list, DatabaseLoad& report, bool& keep) {
    keep = false;
    if (content.file.state != FileState::Damaged) return;
    SetAsideFile f{fileName(content.file.path), {}, content.file.reason, list};
    std::string moved = setAside(fs, content.file.path);
    if (moved.empty()) {
        keep = true;
    } else {
        f.movedTo = fileName(moved);
    }
    report.damaged.push_back(std::move(f));
}

}  // namespace

DatabaseLoad DatabaseFiles::load(Database& db) {
    DatabaseLoad report;
    DiscFileContent discs = readDiscFile(fs_, pathOf(kDiscFileName));
    takeOver(fs_, discs, "disc list", report, keepDiscFile_);
    db.discs = std::move(discs.discs);
    TrackFileContent tracks = readTrackFile(fs_, pathOf(kTrackFileName));
    takeOver(fs_, tracks, "track list", report, keepTrackFile_);
    db.tracks = std::move(tracks.tracks);
    return report;
}

SaveErrors DatabaseFiles::save(const Database& db) {
    SaveErrors result;
    auto write = [&](std::string_view name, bool keep, const std::function<void(ObjectStream&)>& content) {
        std::string path = pathOf(name);
        if (keep) {
            result.errors.push_back(path + ": not written, the damaged file there is kept");
            return;
        }
        if (int e = fs_.checkWritable(path); e != 0) {
            result.errors.push_back(path + ": not written: " + osErrorText(e));
            return;
        }
        std::string error;
        if (!replaceFileWhole(fs_, path, kDatabaseBufferSize, content, &error)) result.errors.push_back(error);
    };
    write(kDiscFileName, keepDiscFile_, [&](ObjectStream& s) { writeDiscCollection(s, db.discs.get()); });
    write(kTrackFileName, keepTrackFile_, [&](ObjectStream& s) { writeTrackCollection(s, db.tracks.get()); });
    return result;
}

SettingsLoad DatabaseFiles::loadSettings() {
    SettingsFileContent content = readSettingsFile(fs_, pathOf(kSettingsFileName));
    SettingsLoad load;
    load.state = content.file.state;
    if (content.file.state == FileState::Read) load.record = content.record;
    if (content.file.state == FileState::Damaged) load.deleted = fs_.remove(content.file.path) == 0;
    return load;
}

bool DatabaseFiles::saveSettings(const SettingsRecord& record, std::string* error) {
    std::string path = pathOf(kSettingsFileName);
    if (int e = fs_.checkWritable(path); e != 0) {
        if (error) *error = path + ": not written: " + osErrorText(e);
        return false;
    }
    const SettingsBytes bytes = encodeSettingsRecord(record);
    return replaceFileWhole(
        fs_, path, kSettingsRecordSize, [&](ObjectStream& s) { s.writeBytes(bytes.data(), bytes.size()); }, error);
}

SaveErrors SaveDatabase(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded) {
    SaveErrors result;
    if (!StoreCurrentDisc(db, disc, discLoaded))
        result.errors.push_back("the disc in the drive could not be stored: the database is full");
    SaveErrors written = files.save(db);
    result.errors.insert(result.errors.end(), written.errors.begin(), written.errors.end());
    return result;
}

EndOfRunSave SaveAtEndOfRun(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded,
                            const SettingsRecord& settings) {
    EndOfRunSave result;
    result.database = SaveDatabase(files, db, disc, discLoaded);
    result.settingsSaved = files.saveSettings(settings, &result.settingsError);
    return result;
}

}  // namespace karvo
