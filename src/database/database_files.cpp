/*
 * Loads and saves the files of one data directory: a disc list and a track list, which may spread
 * over numbered shelf files, and a settings record of fixed size. Reading goes file by file
 * through readCollectionFile(), readShelves() merges the parts, and load() decides what happens to
 * damaged files before handing the collections to the database. Loading has to come before saving,
 * because load() records in readOnlyReason_ and the two keep lists what save() must leave alone.
 * The read-only reason is not cleared once set, so later saves write nothing. Failures are
 * gathered as text and passed to the teller.
 */
#include "database/database_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "database/current_disc.h"
#include "database/database.h"
#include "platform/file_names.h"
#include "platform/ui_text.h"

namespace karvo {

namespace {

// Enough numbered names for years of damaged files; past them the file stays.
constexpr int kMaxSetAsideNumber = 999;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// What the system says when it will not let a file be written; the file
// can still be read.
bool refusesWriting(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Call this while the stream is still in error. The meaning of statusDetail() depends on the
// status: a system error number for AccessError, a type tag for GetError. That is why the cases
// must not share one text.
std::string damageReason(const ObjectStream& stream) {
    std::string name = streamStatusName(stream.status());
    switch (stream.status()) {
        case StreamStatus::ReadError:
            return fillText(KARVO_TEXT("karvo", "%1: the file ends early"), {name});
        case StreamStatus::AccessError:
            return fillText(KARVO_TEXT("karvo", "%1: %2"), {name, osErrorText(stream.statusDetail())});
        case StreamStatus::GetError:
            return fillText(KARVO_TEXT("karvo", "%1: unexpected content at TypeTag %2"),
                            {name, std::to_string(stream.statusDetail())});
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
    // The size is asked first because an empty file is a valid outcome further down, and ENOENT
    // here returns the reading with the Missing state it was built with.
    if (int e = fs.fileSize(path, size); e != 0) {
        if (e == ENOENT) return file;
        file.state = FileState::Unopenable;
        file.reason = osErrorText(e);
        return file;
    }
    auto stream = std::make_unique<BufferedFileStream>(path, mode, kDatabaseBufferSize, fs);
    // The second try is made just for a refused ReadWrite. EACCES leads to a read-only stream,
    // while another error, such as too many open files, falls through to Unopenable.
    if (!stream->ok() && mode == OpenMode::ReadWrite && refusesWriting(stream->statusDetail())) {
        file.readOnly = true;
        file.reason = osErrorText(stream->statusDetail());
        stream = std::make_unique<BufferedFileStream>(path, OpenMode::ReadOnly, kDatabaseBufferSize, fs);
    }
    // This tests whichever stream is current, the first or the read-only one. ENOENT can still
    // turn up here when the file vanishes between the size query and the opening.
    if (!stream->ok()) {
        file.state = stream->statusDetail() == ENOENT ? FileState::Missing : FileState::Unopenable;
        file.reason = osErrorText(stream->statusDetail());
        // Cleared because load() takes this mark as a reason to make the whole folder read-only,
        // and a file that was not read at all must not cause that.
        file.readOnly = false;
        return file;
    }
    file.state = FileState::Read;
    // An empty file is what a save that never got to write left behind: no collection.
    if (size == 0) return file;
    // The reader can return a partly filled collection, so the stream status decides. On an error
    // the local pointer is destroyed on return and `out` stays null, which is how readShelves()
    // knows to merge nothing.
    std::unique_ptr<Collection> collection = read(*stream);
    if (!stream->ok()) {
        file.state = FileState::Damaged;
        file.reason = damageReason(*stream);
        return file;
    }
    // Any byte after the collection is not the program's; reading it at the
    // end of the file only puts the stream in error, which no longer matters.
    uint8_t extra = 0;
    stream->readBytes(&extra, 1);
    file.trailingData = stream->ok();
    // Reached only after a clean read. The test for a further byte comes after the damage check,
    // since it may itself put the stream in error.
    out = std::move(collection);
    return file;
}

}  // namespace

// The collection arrives through the reference to content.discs and the findings through the
// return value, so a null `discs` has to be read together with file.state: it can mean missing,
// empty or damaged.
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

// Keeps the name up to the first letter of the extension and appends two decimal digits. With
// "KARVO.CDI" and shelf 12 the dot is at 5, the name is cut to 7 characters, "KARVO.C", and
// becomes "KARVO.C12". Two digits limit the shelf to 0 to 99.
std::string shelfFileName(std::string_view mainName, int shelf) {
    std::string name(mainName);
    const size_t dot = name.rfind('.');
    // A name without an extension comes back unchanged, so callers need to pass one with at least
    // a letter after the dot.
    if (dot == std::string::npos || dot + 1 >= name.size()) return name;
    name.resize(dot + 2);  // the extension's first letter stays: C for the discs, T for the tracks
    name += static_cast<char>('0' + shelf / 10);
    name += static_cast<char>('0' + shelf % 10);
    return name;
}

// Lists the directory once and picks names by pattern instead of probing for every shelf. The
// digits index `found` directly and can reach 99, which relies on kMaxShelves being at least 100.
std::vector<std::string> findShelfFiles(const std::string& dir, std::string_view mainName) {
    std::vector<std::string> found(kMaxShelves);
    const std::string first = shelfFileName(mainName, 1);
    // For "KARVO.C01" the stem is "KARVO.C". It is a view into `first`, which therefore has to
    // stay alive and unchanged during the loop.
    const std::string_view stem = std::string_view(first).substr(0, first.size() - 2);
    std::error_code ec;
    // The error_code forms keep a missing or unreadable directory from throwing. An error part way
    // ends the loop, and the shelves found until then are returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Equal length comes first: it ensures that the last two characters are exactly the digit
        // places, so "KARVO.C011" is passed over.
        if (name.size() != first.size() || !equalsIgnoringAsciiCase(std::string_view(name).substr(0, stem.size()), stem))
            continue;
        const char tens = name[name.size() - 2], ones = name[name.size() - 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') continue;
        const int shelf = (tens - '0') * 10 + (ones - '0');
        // "karvo.c07" gives shelf 7. Number 00 is dropped because shelf 0 belongs to the main
        // file. When names differ only in case, the path comes from findFileIgnoringCase() and not
        // from the order of the listing, and the test for an empty entry avoids a second lookup.
        if (shelf >= 1 && found[shelf].empty()) found[shelf] = findFileIgnoringCase(dir, shelfFileName(mainName, shelf));
    }
    return found;
}

namespace {

// Reads a main file and its continuations into one collection. `readFile`
// reads one file into `part` and says what it found.
template <class Collection, class ReadFile>
std::unique_ptr<Collection> readShelves(const std::string& dir, std::string_view mainName,
                                        std::vector<FileReading>& files, ReadFile readFile) {
    std::unique_ptr<Collection> merged;
    std::vector<std::string> paths = findShelfFiles(dir, mainName);
    // findShelfFiles() leaves index 0 empty, so the main file takes that place and goes through
    // the same loop as its continuations.
    paths[0] = findFileIgnoringCase(dir, mainName);
    // Ascending order matters: the main file comes first in `files`, and the rule that a repeated
    // key keeps its copy from the lower shelf rests on it.
    for (int shelf = 0; shelf < kMaxShelves; ++shelf) {
        if (paths[shelf].empty()) continue;
        std::unique_ptr<Collection> part;
        FileReading file = readFile(paths[shelf], part);
        // The readers leave the shelf at 0. It must be set here because takeOver() uses it as the
        // index of the keep flag.
        file.shelf = shelf;
        // Stored before the test for a collection, so that damaged files are reported to load()
        // although they add no records.
        files.push_back(std::move(file));
        if (!part) continue;
        // The main file's Limit and Delta carry on, so a database that fits
        // one file is written back as it was read.
        if (!merged)
            merged = std::make_unique<Collection>(shelf == 0 ? part->capacity().limit() : Collection::kInitialLimit,
                                                  part->capacity().delta(), kMaxDatabaseRecords);
        merged->adoptAll(*part, shelf);
    }
    return merged;
}

}  // namespace

// Both lists are read in the same way and independently of each other. The lambdas move the
// collection out of the per-file result and hand back its FileReading, which is all that
// readShelves() needs to know of the file type.
DatabaseContent readDatabaseFiles(FileSystem& fs, const std::string& dir, OpenMode mode) {
    DatabaseContent content;
    content.discs = readShelves<DiscCollection>(dir, kDiscFileName, content.discFiles, [&](const std::string& path, auto& part) {
        DiscFileContent c = readDiscFile(fs, path, mode);
        part = std::move(c.discs);
        return c.file;
    });
    content.tracks = readShelves<TrackCollection>(dir, kTrackFileName, content.trackFiles, [&](const std::string& path, auto& part) {
        TrackFileContent c = readTrackFile(fs, path, mode);
        part = std::move(c.tracks);
        return c.file;
    });
    return content;
}

SettingsFileContent readSettingsFile(FileSystem& fs, const std::string& path) {
    SettingsFileContent content;
    // Set before the first return, because loadSettings() deletes a damaged file by this path.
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
    // A read may deliver fewer bytes than asked without being at the end, so reading goes on until
    // the buffer is full or a read gives zero bytes.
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
    // The count must match exactly. One byte short gives the "instead of" text, and a full buffer,
    // one byte more than the record, gives "longer than". An empty file is damaged here, unlike an
    // empty collection file.
    if (got != kSettingsRecordSize) {
        content.file.state = FileState::Damaged;
        content.file.reason =
            got < kSettingsRecordSize
                ? fillText(KARVO_TEXT("karvo", "%1 bytes instead of %2"),
                           {std::to_string(got), std::to_string(kSettingsRecordSize)})
                : fillText(KARVO_TEXT("karvo", "longer than %1 bytes"), {std::to_string(kSettingsRecordSize)});
        return content;
    }
    content.file.state = FileState::Read;
    // The span covers just the record and leaves out the spare last byte of the buffer. On the
    // earlier returns the record keeps its defaults.
    content.record = decodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize>(bytes, kSettingsRecordSize));
    return content;
}

// Puts the read-only sentence first, then one line for each damaged file. Two damaged files in a
// writable folder give two lines joined by one newline, and with nothing to tell the text is
// empty.
std::string DatabaseLoad::notice() const {
    std::string text;
    if (!readOnlyReason.empty())
        text = fillText(KARVO_TEXT("karvo", "Changes cannot be saved in %1 (%2). The stored discs and songs are "
                                            "shown, but nothing is written there."),
                        {readOnlyFolder, readOnlyReason});
    // One whole sentence per case, so that each is translated as a whole.
    for (const auto& f : damaged) {
        if (!text.empty()) text += "\n";
        // Compares with the literal that load() passes to takeOver(). Change both together, or
        // damaged disc files would be announced with the track list's sentence.
        const bool discs = f.startsEmpty == "disc list";
        if (f.movedTo.empty())
            text += fillText(discs ? KARVO_TEXT("karvo", "%1 could not be read (%2); it is left in place and will not "
                                                         "be written over. The disc list starts empty.")
                                   : KARVO_TEXT("karvo", "%1 could not be read (%2); it is left in place and will not "
                                                         "be written over. The track list starts empty."),
                             {f.name, f.reason});
        else
            text += fillText(discs ? KARVO_TEXT("karvo", "%1 could not be read (%2); it was kept as %3. The disc list "
                                                         "starts empty.")
                                   : KARVO_TEXT("karvo", "%1 could not be read (%2); it was kept as %3. The track "
                                                         "list starts empty."),
                             {f.name, f.reason, f.movedTo});
    }
    return text;
}

// The stream types are registered here, ahead of any load through this object. An empty directory
// name stands for the current directory in the writability check, and a refusal fixes the
// read-only state from the start.
DatabaseFiles::DatabaseFiles(std::string dataDir, FileSystem& fs) : dataDir_(std::move(dataDir)), fs_(fs) {
    registerDatabaseTypes();
    if (int e = fs_.checkWritable(dataDir_.empty() ? "." : dataDir_); e != 0) readOnlyReason_ = osErrorText(e);
}

void DatabaseFiles::tell(const SaveFailures& failures) const {
    if (teller_) teller_->tell(failures);
}

std::string DatabaseFiles::pathOf(std::string_view name) const { return findFileIgnoringCase(dataDir_, name); }

void DatabaseFiles::createSongDirectories() {
    if (readOnly()) return;
    // SONGS has to be made before TRADE, since mkdir does not create parent folders. The results
    // are ignored, so a folder that already exists simply stays.
    std::string songs = pathOf(kSongsDirName);
    ::mkdir(songs.c_str(), 0777);
    std::string trade = findFileIgnoringCase(songs, kTradeDirName);
    ::mkdir(trade.c_str(), 0777);
}

namespace {

// Renames a damaged file to the first free "<path>.damaged[.n]"; the new
// path, or empty when it could not be moved.
std::string setAside(FileSystem& fs, const std::string& path) {
    // Number 0 gives ".damaged", then come ".damaged.1", ".damaged.2" and so on to 999. That keeps
    // earlier set-aside files from being replaced by a later one.
    for (int n = 0; n <= kMaxSetAsideNumber; ++n) {
        std::string candidate = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        // exists() answers 0 when the name is taken, as an error code would, so 0 means try the
        // next number.
        if (fs.exists(candidate) == 0) continue;
        // One rename is tried, on the first free name. If it fails the search ends, and the empty
        // result tells takeOver() that the file is still in its place.
        return fs.rename(path, candidate) == 0 ? candidate : std::string();
    }
    return {};
}

// Sets a damaged file aside (never in a read-only folder); one that stays is
// kept and its shelf is closed to new records.
void takeOver(FileSystem& fs, const std::vector<FileReading>& files, const char* list, DatabaseLoad& report,
              std::vector<bool>& keep, bool readOnly) {
    // Flags from an earlier load are dropped, so a shelf whose file has since been repaired or
    // moved can be written again.
    std::fill(keep.begin(), keep.end(), false);
    for (const FileReading& file : files) {
        if (file.state != FileState::Damaged) continue;
        SetAsideFile f{fileName(file.path), {}, file.reason, list};
        std::string moved = readOnly ? std::string() : setAside(fs, file.path);
        if (moved.empty()) {
            // This flag works in two places: closeKeptShelves() closes the shelf in the
            // collection, and save() refuses to write its file.
            keep[file.shelf] = true;
        } else {
            f.movedTo = fileName(moved);
        }
        report.damaged.push_back(std::move(f));
    }
}

// Closing the shelf belongs with the refusal in save(): a new record placed there would stay in
// memory and be lost at the end of the run.
template <class Collection>
void closeKeptShelves(Collection* collection, const std::vector<bool>& keep) {
    if (!collection) return;
    for (int shelf = 0; shelf < kMaxShelves; ++shelf)
        if (keep[shelf]) collection->closeShelf(shelf);
}

}  // namespace

DatabaseLoad DatabaseFiles::load(Database& db) {
    DatabaseLoad report;
    const OpenMode mode = readOnly() ? OpenMode::ReadOnly : OpenMode::ReadWrite;
    DatabaseContent content = readDatabaseFiles(fs_, dataDir_, mode);
    // One file the program may only read makes the whole folder read-only:
    // saving the others alone would part the discs from their tracks.
    for (const auto* files : {&content.discFiles, &content.trackFiles})
        for (const FileReading& f : *files)
            if (f.readOnly && readOnlyReason_.empty()) readOnlyReason_ = f.reason;
    // Must follow the loop above, which can turn the folder read-only after the mode was chosen.
    // Setting a file aside is a rename, so readOnly() has to be asked afresh here.
    takeOver(fs_, content.discFiles, "disc list", report, keepDiscShelf_, readOnly());
    takeOver(fs_, content.trackFiles, "track list", report, keepTrackShelf_, readOnly());
    closeKeptShelves(content.discs.get(), keepDiscShelf_);
    closeKeptShelves(content.tracks.get(), keepTrackShelf_);
    // The old collections are replaced even when the new pointer is null, so nothing from before
    // the load remains in `db`.
    db.discs = std::move(content.discs);
    db.tracks = std::move(content.tracks);
    report.readOnlyReason = readOnlyReason_;
    report.readOnlyFolder = dataDir_;
    return report;
}

SaveFailures DatabaseFiles::save(const Database& db, DatabaseParts parts) {
    SaveFailures result;
    if (readOnly()) return result;
    // Returns true only when the file was replaced. The keep flag is tested before anything
    // touches the path, because the damaged content there may be the only copy.
    auto write = [&](const std::string& path, bool keep, const std::function<void(ObjectStream&)>& content) {
        if (keep) {
            result.add(fillText(KARVO_TEXT("karvo", "%1: not written, the damaged file there is kept"), {path}));
            return false;
        }
        if (int e = fs_.checkWritable(path); e != 0) {
            result.add(fillText(KARVO_TEXT("karvo", "%1: not written: %2"), {path, osErrorText(e)}));
            return false;
        }
        std::string error;
        if (!replaceFileWhole(fs_, path, kDatabaseBufferSize, content, &error)) {
            result.add(error);
            return false;
        }
        return true;
    };
    // The main file always; a continuation while its shelf holds records,
    // and once more, emptied, before it is removed: a removal alone that
    // failed would bring its records back.
    auto writeList = [&](std::string_view mainName, const auto* collection, const std::vector<bool>& keep,
                         auto writeAbsent, auto writeShelf) {
        // The result is not used: a main file that fails is noted in `result`, and the
        // continuations are still written.
        write(pathOf(mainName), keep[0], [&](ObjectStream& s) {
            if (collection) writeShelf(s, *collection, 0);
            else writeAbsent(s);
        });
        const std::vector<std::string> existing = findShelfFiles(dataDir_, mainName);
        for (int shelf = 1; shelf < kMaxShelves; ++shelf) {
            const int count = collection ? collection->shelfCount(shelf) : 0;
            // With no records and no file there is nothing to do. With no records but a file on
            // disk, the file is rewritten without records and removed; with records and no file, a
            // new path is built from the shelf number.
            if (count == 0 && existing[shelf].empty()) continue;
            const std::string path =
                existing[shelf].empty() ? dataDir_ + "/" + shelfFileName(mainName, shelf) : existing[shelf];
            const bool written = write(path, keep[shelf], [&](ObjectStream& s) {
                if (collection) writeShelf(s, *collection, shelf);
                else writeAbsent(s);
            });
            // Removal depends on `written`, so a kept damaged file, for which write() returns
            // false, is not deleted although its shelf holds no records. If the removal fails, the
            // emptied file is found and handled again at the next save.
            if (written && count == 0) fs_.remove(path);
        }
    };
    if (parts.discs)
        writeList(kDiscFileName, db.discs.get(), keepDiscShelf_,
                  [](ObjectStream& s) { writeDiscCollection(s, nullptr); }, writeDiscShelf);
    if (parts.tracks)
        writeList(kTrackFileName, db.tracks.get(), keepTrackShelf_,
                  [](ObjectStream& s) { writeTrackCollection(s, nullptr); }, writeTrackShelf);
    // Told once for both lists, after the last write. Callers that add this result to their own
    // must not tell it again.
    tell(result);
    return result;
}

// A damaged file is deleted so that the defaults can be written anew later. `deleted` stays false
// when the removal fails or the folder is read-only, while `state` still says Damaged.
SettingsLoad DatabaseFiles::loadSettings() {
    SettingsFileContent content = readSettingsFile(fs_, pathOf(kSettingsFileName));
    SettingsLoad load;
    load.state = content.file.state;
    if (content.file.state == FileState::Read) load.record = content.record;
    if (content.file.state == FileState::Damaged && !readOnly()) load.deleted = fs_.remove(content.file.path) == 0;
    return load;
}

// A read-only folder counts as success, since load() has already reported it; true therefore does
// not prove that the record is on disk. `error` is touched only on failure.
bool DatabaseFiles::saveSettings(const SettingsRecord& record, std::string* error) {
    if (readOnly()) return true;
    const std::string path = pathOf(kSettingsFileName);
    std::string why;
    bool saved = false;
    if (int e = fs_.checkWritable(path); e != 0) {
        why = fillText(KARVO_TEXT("karvo", "%1: not written: %2"), {path, osErrorText(e)});
    } else {
        const SettingsBytes bytes = encodeSettingsRecord(record);
        saved = replaceFileWhole(
            fs_, path, kSettingsRecordSize, [&](ObjectStream& s) { s.writeBytes(bytes.data(), bytes.size()); }, &why);
    }
    if (saved) return true;
    if (error) *error = why;
    tell(SaveFailures{{why}});
    return false;
}

ProfileWriter DatabaseFiles::profileWriter() const {
    return [this](const std::string& path, const std::string& text) { return replaceProfile(path, text); };
}

// Unlike saveSettings(), this answers false in a read-only folder, and it does so without telling
// anyone.
bool DatabaseFiles::replaceProfile(const std::string& path, const std::string& text) const {
    if (readOnly()) return false;
    std::string why;
    // The buffer size is kept at 1 or more, so an empty text still asks for a buffer of one byte
    // and replaces the file with an empty one.
    if (replaceFileWhole(
            fs_, path, std::max<size_t>(text.size(), 1), [&](ObjectStream& s) { s.writeBytes(text.data(), text.size()); },
            &why))
        return true;
    tell(SaveFailures{{why}});
    return false;
}

// Stores the current disc in the collections first, so that the save that follows includes it.
// firstTimeFull() is asked after a failed store only, because asking uses up the single notice of
// the run.
SaveFailures saveDatabase(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded,
                          DatabaseParts parts) {
    SaveFailures result;
    // A full list stays full: it is told once a run, not at every save.
    if (!storeDiscRecord(db, disc, discLoaded) && files.firstTimeFull()) {
        // An empty text means that a full database was not the cause, and the general sentence is
        // used instead.
        const std::string why = databaseFullText(db);
        result.add(why.empty() ? KARVO_TEXT("karvo", "the disc in the drive could not be stored") : why);
        files.tell(result);
    }
    // Runs even when the disc could not be stored. save() tells its own failures, so the telling
    // above has to come before this addition, or they would be told twice.
    result.add(files.save(db, parts));
    return result;
}

EndOfRunSave saveAtEndOfRun(DatabaseFiles& files, Database& db, CurrentDisc& disc, bool discLoaded,
                            const SettingsRecord& settings) {
    EndOfRunSave result;
    // The database goes first and its failures do not stop the settings from being saved. Both
    // outcomes are returned separately.
    result.database = saveDatabase(files, db, disc, discLoaded);
    result.settingsSaved = files.saveSettings(settings, &result.settingsError);
    return result;
}

}  // namespace karvo
