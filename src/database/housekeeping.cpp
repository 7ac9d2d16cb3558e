/*
 * Deals first with the old KARVO.INI, then compares the song folder with the file names in the
 * track collection, and last removes tracks whose disc is not stored. An old database with data in
 * it leads to a question, and a "No" there skips the file scan but not the track purge. Files are
 * deleted at once when the user agrees, while the purge changes only the collection in memory.
 */
#include "database/housekeeping.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "database/database.h"
#include "platform/file_names.h"
#include "platform/prompts.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// The name must be longer than the extension: "A.SNG" matches ".SNG", a file called just ".SNG"
// does not.
bool hasExtension(const std::string& name, std::string_view ext) {
    return name.size() > ext.size() &&
           equalsIgnoringAsciiCase(std::string_view(name).substr(name.size() - ext.size()), ext);
}

// Both sides of the name comparison go through this, so "Song.sng" on disk matches "SONG.SNG" in a
// track. Bytes outside a to z stay as they are.
std::string upperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The song file names the tracks refer to, in upper case: one pass over a
// large collection instead of one per file.
std::unordered_set<std::string> referencedNames(const TrackCollection& tracks) {
    std::unordered_set<std::string> names;
    for (int i = 0; i < tracks.count(); ++i) names.insert(upperAscii(tracks.at(i).file));
    return names;
}

// Offers every unreferenced file with the extension; true when one was found.
bool scanLostSongs(const std::unordered_set<std::string>& referenced, const std::string& songs, std::string_view ext,
                   Prompts& prompts) {
    bool foundLost = false;
    std::error_code ec;
    // The list is complete before the first question, because deleting entries while the directory
    // is being iterated could change what the iterator still returns.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(songs, ec))
        if (entry.is_regular_file(ec) && hasExtension(entry.path().filename().string(), ext))
            files.push_back(entry.path());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        if (referenced.count(upperAscii(name))) continue;
        // Set before the user answers, so a file that is kept also prevents the "All Song Files
        // Accounted For." message.
        foundLost = true;
        std::uintmax_t size = fs::file_size(path, ec);
        const std::string text = fillText(KARVO_TEXT("karvo", "File %1 is unassigned."), {name}) + "\r\n" +
                                 fillText(KARVO_TEXT("karvo", "Size: %1"), {std::to_string(ec ? 0 : size)}) +
                                 "\r\n\r\n" + KARVO_TEXT("karvo", "Delete?");
        if (prompts.messageBox(text, KARVO_TEXT("karvo", "Unknown Song"), MessageIcon::None, MessageButtons::YesNo) ==
            MessageResult::Yes)
            fs::remove(path, ec);  // a file that cannot be deleted stays, unreported
    }
    return foundLost;
}

}  // namespace

int housekeeping(Database& db, const HousekeepingFolders& folders, Prompts& prompts) {
    DiscCollection& discs = db.discCollection();
    TrackCollection& tracks = db.trackCollection();

    bool scan = true;
    std::error_code ec;
    // Only a regular file can hold an old database; a pipe or a folder of that name is left alone.
    if (fs::exists(folders.karvoIni, ec) && notRegularFileKind(folders.karvoIni).empty()) {
        // If the size cannot be read, file_size returns the largest possible value, so the user is
        // asked and the file is not removed.
        if (fs::file_size(folders.karvoIni, ec) > 0) {
            scan = prompts.messageBox(
                       "KARVO.INI still contains data.  The following clean-up activity does not search the KARVO.INI "
                       "file for lost songs.  You may inadvertantly delete a valid song file.  Proceed?",
                       KARVO_TEXT("karvo", "WARNING!"), MessageIcon::Exclamation,
                       MessageButtons::YesNo) == MessageResult::Yes;
        } else {
            fs::remove(folders.karvoIni, ec);
        }
    }

    if (scan) {
        const auto referenced = referencedNames(tracks);
        bool lost = scanLostSongs(referenced, folders.songs, ".SNG", prompts);
        // The call stands before "|| lost" so that the second scan runs even when the first one
        // found something.
        lost = scanLostSongs(referenced, folders.songs, ".KCD", prompts) || lost;
        if (!lost)
            prompts.messageBox(KARVO_TEXT("karvo", "All Song Files Accounted For."), KARVO_TEXT("karvo", "Great!"),
                               MessageIcon::Information, MessageButtons::Ok);
    }

    // Runs after the scan, so a song named only by a track purged here still counted as referenced
    // above.
    const int purged = tracks.removeIf([&](const TrackRecord& t) { return discs.indexOfKey(t.discKey) < 0; });
    if (purged > 0)
        prompts.messageBox(fillText(KARVO_TEXT("karvo", "%1 lost tracks purged."), {std::to_string(purged)}),
                           KARVO_TEXT("karvo", "Lost Tracks"), MessageIcon::Information, MessageButtons::Ok);
    return purged;
}

}  // namespace karvo
