#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "platform/profile.h"

namespace karvo {

struct CurrentDisc;

// Shuffle, Program and Repeat as the play-mode words name them.
struct PlayModeFlags {
    bool shuffle = false;
    bool program = false;
    bool repeat = false;
};
// One of the six words, compared exactly; nullopt for any other text.
std::optional<PlayModeFlags> playModeFromWord(std::string_view word);

// The old settings-file database keeps one disc per section of KARVO.INI,
// named by its disc key. Takes the section of `disc.discKey` into `disc`
// (artist, title, last position, lists, flags, each track's name, file and
// play flag) and removes it from the file; false when there is none.
bool lookUpOldDisc(ProfileFile& karvoIni, CurrentDisc& disc);

// One disc of the old database as the bulk import reads it.
struct OldDisc {
    struct Track {
        int number = 0;
        std::string name;  // "No Name" when only other keys named the track
        std::string file;  // "No File" when absent
        bool play = true;  // unless the value is exactly "No"
    };
    std::string key;
    std::string artist, title, lastPosition, playList, prgList;  // cut to their field widths
    PlayModeFlags mode;
    std::vector<Track> tracks;
};

// Reads every section of the old database in file order and hands each disc
// to `onDisc` (which may let the event loop run). False when the file cannot
// be opened. The file is left as it is; the caller deletes it after storing.
bool readOldDatabase(const ProfileFile& karvoIni, const std::function<void(const OldDisc&)>& onDisc);

// KARVO.INI in the data directory as the database's old-disc lookup.
class IniOldDatabase final : public OldDiscLookup {
public:
    explicit IniOldDatabase(std::string karvoIniPath, ProfileWriter writer = {})
        : ini_(std::move(karvoIniPath), std::move(writer)) {}
    bool lookUpOldDisc(CurrentDisc& disc) override { return karvo::lookUpOldDisc(ini_, disc); }

private:
    ProfileFile ini_;
};

// Takes every disc and track of the old database that is not stored yet into
// `db` (stored ones are kept as they are), then deletes the file. `onDisc`
// sees each disc first, for a progress text. False when there is no file;
// the caller saves the database.
bool importOldDatabase(Database& db, const std::string& karvoIniPath,
                       const std::function<void(const OldDisc&)>& onDisc = {});

// The progress text of one disc: the artist, ":" when there is one, " ", the title.
std::string oldDiscProgressText(const OldDisc& disc);

} // namespace karvo
