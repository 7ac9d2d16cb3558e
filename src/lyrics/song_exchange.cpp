/*
 * Carries songs between the song folder and the trade folder, each with a small header text that
 * describes its disc and track. Export copies the song first and writes the header after it.
 * Import checks the header, merges its disc and track into the database, copies the song under a
 * free name and only then points the track at it. The functions for many songs loop over those for
 * one: export gathers the errors into one final message, while import reports each failure as it
 * happens and counts the successes.
 */
#include "lyrics/song_exchange.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/expanding_copy.h"
#include "lyrics/song_files.h"
#include "platform/file_names.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "platform/regular_file.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderVersion = "v1.45";
// Header lines are read up to this many characters; the rest is skipped.
constexpr size_t kHeaderLineWidth = 300;
// Field widths of the records the header fills.
constexpr size_t kKeyWidth = 16;
constexpr size_t kTextWidth = 100;
// Seven short lines; a larger file is no header.
constexpr size_t kMaxHeaderBytes = 1u << 20;
// Failed exports listed in the one message of an export.
constexpr size_t kFailuresShown = 10;

// A track without a song has either an empty file name or the kNoFile marker, so both are tested.
bool hasSong(const TrackRecord& t) { return !t.file.empty() && t.file != kNoFile; }

std::string join(const std::string& folder, std::string_view name) { return folder + "/" + std::string(name); }

void tellDone(Prompts& prompts, std::string_view text) {
    prompts.messageBox(text, KARVO_TEXT("karvo", "Done"), MessageIcon::Information, MessageButtons::Ok);
}

void tellError(Prompts& prompts, std::string_view text) {
    prompts.messageBox(text, KARVO_TEXT("karvo", "Error"), MessageIcon::Exclamation, MessageButtons::Ok);
}

struct Header {
    std::string discKey, artist, title, name, file;
    int16_t track = 0;
};

enum class HeaderRead { Ok, Corrupt };

// A name from another user's header or record must name a file inside the
// song folders: a plain name, not hidden.
bool safeName(std::string_view name) { return isPlainSongFileName(name) && name.front() != '.'; }

// Fills h only after the last check has passed; on Corrupt it is still as the caller gave it. The
// lines are, in order: version, disc key, artist, title, track number, track name, song file name.
// Artist, title and track name may be empty.
HeaderRead readHeader(const std::string& path, Header& h) {
    // A named pipe or a device named like a header must not block the import.
    RegularFile file(path);
    std::optional<std::string> text = file.readAll(kMaxHeaderBytes);
    if (!text) return HeaderRead::Corrupt;
    std::istringstream in(*text);
    std::vector<std::string> lines;
    std::string line;
    // Stops after seven lines, so further text in the file is ignored, while a shorter file fails
    // the count below.
    while (lines.size() < 7 && std::getline(in, line)) {
        // Export ends its lines with CR LF and getline removes only the LF. A CR left in place
        // would make the version comparison and the number check fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::string(utf8Prefix(line, kHeaderLineWidth)));
    }
    // Another version's lines mean something else: not read.
    if (lines.size() < 7 || lines[0] != kHeaderVersion) return HeaderRead::Corrupt;
    int track = 0;
    const std::string& number = lines[4];
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), track);
    // The number must fill its whole line: "7" passes, while "7a", " 7", "+7", an empty line and
    // "100" are refused, because from_chars skips no blanks and takes no plus sign.
    if (ec != std::errc() || end != number.data() + number.size() || track < 1 || track > 99)
        return HeaderRead::Corrupt;
    // The file name comes from another user: it must name a file inside the trade folder.
    if (lines[1].empty() || !safeName(lines[6])) return HeaderRead::Corrupt;
    h.discKey = std::string(utf8Prefix(lines[1], kKeyWidth));
    h.artist = std::string(utf8Prefix(lines[2], kTextWidth));
    h.title = std::string(utf8Prefix(lines[3], kTextWidth));
    h.track = static_cast<int16_t>(track);
    h.name = std::string(utf8Prefix(lines[5], kTextWidth));
    h.file = lines[6];
    return HeaderRead::Ok;
}

// The incoming name, or eight random digits with its extension when that is taken.
std::optional<std::string> freeSongName(const std::string& songs, const std::string& name, Random& random) {
    std::error_code ec;
    if (!fs::exists(findFileIgnoringCase(songs, name), ec)) return name;
    // Everything from the first dot on is kept, so the new file still has the ending by which it
    // is loaded: a taken "SONG.KCD" becomes eight digits and ".KCD".
    const size_t dot = name.find('.');
    return randomSongFileName(songs, dot == std::string::npos ? "" : std::string_view(name).substr(dot), random);
}

void removeFile(const std::string& path) {
    // The error code form does not throw, and its result is dropped: a file that cannot be deleted
    // does not undo an import.
    std::error_code ec;
    fs::remove(path, ec);
}

// The final message of an export: `done`, or the songs that did not go out.
void tellExported(Prompts& prompts, const std::vector<std::string>& failures, std::string_view done) {
    if (failures.empty()) return tellDone(prompts, done);
    const std::string count = std::to_string(failures.size());
    std::string text = failures.size() == 1 ? fillText(KARVO_TEXT("karvo", "%1 song was not exported:"), {count})
                                            : fillText(KARVO_TEXT("karvo", "%1 songs were not exported:"), {count});
    // The heading counts every failure while the list stops at kFailuresShown: 12 failures give
    // "12 songs", ten lines and then "...".
    for (size_t i = 0; i < failures.size() && i < kFailuresShown; ++i) text += "\r\n" + failures[i];
    if (failures.size() > kFailuresShown) text += "\r\n...";
    tellError(prompts, text);
}

}  // namespace

std::string exportTrackSong(const TrackRecord& track, const DiscRecord* disc, const ExchangeFolders& folders) {
    if (!safeName(track.file)) return {};
    std::error_code ec;
    // The result is not tested here, because without the folder the copy below fails and returns
    // its own error.
    fs::create_directories(folders.trade, ec);
    const std::string source = findFileIgnoringCase(folders.songs, track.file);
    std::string error;
    // A header without its song would only fail on import.
    if (expandingCopy(source, join(folders.trade, track.file), &error) != CopyResult::Ok) return error;
    const std::string headerName = withExtension(track.file, ".HDR");
    const char* crlf = "\r\n";
    std::ostringstream header;
    // The order must match the line indexes in readHeader. Without a disc record the artist and
    // title lines are written empty, since leaving them out would shift the track number and break
    // the count of seven.
    header << kHeaderVersion << crlf << track.discKey << crlf << (disc ? disc->artist : "") << crlf
           << (disc ? disc->title : "") << crlf << track.number << crlf << track.name << crlf << track.file << crlf;
    if (!writeFileWhole(join(folders.trade, headerName), header.str(), &error))
        return fillText(KARVO_TEXT("karvo", "%1: %2"), {headerName, error});
    return {};
}

void exportAllSongs(Database& db, const ExchangeFolders& folders, Prompts& prompts) {
    const TrackCollection& tracks = db.trackCollection();
    std::vector<std::string> failures;
    for (int i = 0; i < tracks.count(); ++i) {
        const TrackRecord& t = tracks.at(i);
        if (!hasSong(t)) continue;
        if (std::string error = exportTrackSong(t, db.disc(t.discKey), folders); !error.empty())
            failures.push_back(std::move(error));
    }
    tellExported(prompts, failures, KARVO_TEXT("karvo", "All songs exported."));
}

void exportDiscSongs(Database& db, const DiscRecord& disc, const ExchangeFolders& folders, Prompts& prompts) {
    const TrackCollection& tracks = db.trackCollection();
    std::vector<std::string> failures;
    for (int i = 0; i < tracks.count(); ++i) {
        const TrackRecord& t = tracks.at(i);
        if (t.discKey != disc.discKey || !hasSong(t)) continue;
        if (std::string error = exportTrackSong(t, &disc, folders); !error.empty())
            failures.push_back(std::move(error));
    }
    tellExported(prompts, failures, fillText(KARVO_TEXT("karvo", "%1 exported."), {disc.title}));
}

// The disc and track are merged before the song is copied, and they stay merged when the user
// declines or the copy fails. The track's file name changes only after a successful copy.
bool importHeader(Database& db, const std::string& headerPath, const ExchangeFolders& folders, Prompts& prompts,
                  Random& random) {
    Header h;
    // A header naming a folder, a pipe or a device in place of its song is no header of a song.
    if (readHeader(headerPath, h) != HeaderRead::Ok ||
        !notRegularFileKind(findFileIgnoringCase(folders.trade, h.file)).empty()) {
        // Only the header is deleted, so it is not met again at the next import. The song file it
        // may have named stays in the trade folder.
        tellError(prompts, KARVO_TEXT("karvo", "Header file corrupt."));
        removeFile(headerPath);
        return false;
    }

    DiscCollection& discs = db.discCollection();
    int d = discs.indexOfKey(h.discKey);
    if (d < 0) {
        auto disc = std::make_unique<DiscRecord>();
        disc->discKey = h.discKey;
        disc->artist = h.artist;
        disc->title = h.title;
        if (!discs.insert(disc)) return false;
    } else {
        DiscRecord& disc = discs.at(d);
        // Data already in the database wins; the header fills in only the placeholders "No Artist"
        // and "No Title", and "No Name" for the track below.
        if (disc.artist == "No Artist") disc.artist = h.artist;
        if (disc.title == "No Title") disc.title = h.title;
    }

    TrackCollection& tracks = db.trackCollection();
    int t = tracks.indexOfKey(h.discKey, h.track);
    if (t < 0) {
        auto track = std::make_unique<TrackRecord>();
        track->number = h.track;
        track->discKey = h.discKey;
        track->name = h.name;
        // With this marker hasSong is false for the new track, so no overwrite question follows,
        // and the track names no song if the copy fails.
        track->file = std::string(kNoFile);
        if (!tracks.insert(track)) return false;
        // insert tells only whether it succeeded, so the position of the new record is looked up
        // by its key.
        t = tracks.indexOfKey(h.discKey, h.track);
    } else if (tracks.at(t).name == "No Name") {
        tracks.at(t).name = h.name;
    }
    TrackRecord& track = tracks.at(t);

    const std::string incoming = findFileIgnoringCase(folders.trade, h.file);
    std::optional<std::string> replaced;
    if (hasSong(track)) {
        if (prompts.namedMessageBox(KARVO_TEXT("karvo", "Song already has a song file. Overwrite?"), track.name,
                                    MessageIcon::Exclamation, MessageButtons::YesNo) != MessageResult::Yes) {
            // Declining discards both trade files, so the same question does not come back at the
            // next import.
            removeFile(headerPath);
            removeFile(incoming);
            return false;
        }
        replaced = track.file;
    }

    // The name is chosen while the track's old file still exists. If both are called
    // "00000001.KCD", the incoming song therefore gets random digits, and the old file is deleted
    // only after the copy has succeeded.
    const std::optional<std::string> free = freeSongName(folders.songs, h.file, random);
    const std::string name = free.value_or(h.file);
    std::string error =
        free ? std::string() : fillText(KARVO_TEXT("karvo", "no free song file name in %1"), {folders.songs});
    // Without a free name nothing is copied; the case counts as a failed write and shows the error
    // text prepared above.
    switch (free ? expandingCopy(incoming, join(folders.songs, name), &error) : CopyResult::WriteFailed) {
        case CopyResult::Ok:
            break;
        case CopyResult::SourceUnreadable:
            tellError(prompts,
                      std::string(KARVO_TEXT("karvo", "Source song file missing or invalid.")) + "\r\n\r\n" + error);
            removeFile(headerPath);
            return false;
        case CopyResult::WriteFailed:
            tellError(prompts, std::string(KARVO_TEXT(
                                   "karvo", "Not enough memory or not enough disk space to copy song file.")) +
                                   "\r\n\r\n" + error);
            return false;  // both stay for a later import
    }
    // The old file goes only when it is a file of SONGS and not the one just written.
    if (replaced && safeName(*replaced) && !equalsIgnoringAsciiCase(*replaced, name))
        removeFile(findFileIgnoringCase(folders.songs, *replaced));
    // From here on the track owns the copy, so the trade files can go. Deleting them earlier would
    // lose the song if the copy failed.
    track.file = name;
    removeFile(headerPath);
    removeFile(incoming);
    return true;
}

int importAllSongs(Database& db, const ExchangeFolders& folders, Prompts& prompts, Random& random) {
    // The names are gathered first because importHeader deletes files from this folder, and
    // whether a running directory iterator notices such changes is unspecified.
    std::vector<std::string> headers;
    std::error_code ec;
    // If the folder cannot be opened, the iterator is at its end at once and the message tells of
    // 0 songs.
    for (const auto& entry : fs::directory_iterator(folders.trade, ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && equalsIgnoringAsciiCase(name.substr(name.size() - 4), ".HDR"))
            headers.push_back(entry.path().string());
    }
    int count = 0;
    for (const auto& h : headers)
        if (importHeader(db, h, folders, prompts, random)) ++count;
    tellDone(prompts, count == 1 ? fillText(KARVO_TEXT("karvo", "Imported %1 song."), {std::to_string(count)})
                                 : fillText(KARVO_TEXT("karvo", "Imported %1 songs."), {std::to_string(count)}));
    return count;
}

}  // namespace karvo
