/*
 * Turns the sections of KARVO.INI into discs and tracks in two ways. lookUpOldDisc moves a single
 * section into the current disc and deletes it from the file. importOldDatabase goes through the
 * whole file with readOldDatabase, inserts what it gets into the collections and then removes the
 * file. Both share the play-mode words and the key pattern of a word followed by the track number,
 * but they differ in how they treat unknown values.
 */
#include "database/ini_import.h"

#include <cstdio>
#include <fstream>

#include "database/current_disc.h"
#include "platform/text.h"

namespace karvo {
namespace {

// The widths the old files were read with; longer values are cut.
constexpr size_t kTextWidth = 100;
constexpr size_t kPositionWidth = 16;
constexpr size_t kListWidth = 1000;
constexpr size_t kFileWidth = 13;
// The bulk import reads section names from lines of at most this many characters.
constexpr size_t kSectionLineWidth = 30;

std::string cut(std::string_view s, size_t width) { return std::string(utf8Prefix(s, width)); }

// Track keys carry the number without padding: "Track" and 3 give "Track3".
std::string keyOf(std::string_view word, int n) { return std::string(word) + std::to_string(n); }

}  // namespace

// The braces hold shuffle, program and repeat in that order. No word stands for shuffle and
// program together.
std::optional<PlayModeFlags> playModeFromWord(std::string_view word) {
    if (word == "Normal") return PlayModeFlags{};
    if (word == "Shuffle") return PlayModeFlags{true, false, false};
    if (word == "Program") return PlayModeFlags{false, true, false};
    if (word == "Repeat") return PlayModeFlags{false, false, true};
    if (word == "Shuffle and Repeat") return PlayModeFlags{true, false, true};
    if (word == "Program and Repeat") return PlayModeFlags{false, true, true};
    return std::nullopt;
}

bool lookUpOldDisc(ProfileFile& ini, CurrentDisc& disc) {
    // The section is found by the disc key; without one the function returns before it changes the
    // disc or the file.
    auto section = ini.readSection(disc.discKey);
    if (!section) return false;
    copyBounded(disc.artist, section->get("Artist", "No Artist"));
    copyBounded(disc.title, section->get("Title", "No Title"));
    copyBounded(disc.lastPosition, section->get("LastPosition", "0"));
    copyBounded(disc.playList, section->get("PlayList", ""));
    copyBounded(disc.prgList, section->get("PrgList", ""));
    // An unknown word leaves the three flags of the disc as they were, whereas the bulk import
    // resets them to normal play.
    if (auto mode = playModeFromWord(section->get("PlayMode", "Normal"))) {
        disc.shuffle = mode->shuffle;
        disc.program = mode->program;
        disc.repeat = mode->repeat;
    }
    for (int n = 1; n <= disc.trackCount && n <= kMaxTracks; ++n) {
        TrackEntry& t = disc.track(n);
        copyBounded(t.name, section->get(keyOf("Track", n), "No Name"));
        copyBounded(t.file, section->get(keyOf("File", n), kNoFile));
        // Only an exact "Yes" or a missing key sets the flag; the bulk import instead clears it
        // only for an exact "No". A value of "yes" is therefore false here and true there.
        t.play = section->get(keyOf("Play", n), "Yes") == "Yes";
    }
    // Comes last, when all values have been taken over, since the section is gone from the file
    // afterwards.
    ini.deleteSection(disc.discKey);
    return true;
}

// The file is scanned line by line only to find the section names in their order; the values come
// from the ProfileFile, which looks each section up by name.
bool readOldDatabase(const ProfileFile& ini, const std::function<void(const OldDisc&)>& onDisc) {
    std::ifstream in(ini.path(), std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is opened in binary mode, so the carriage return of a Windows line end is
        // still there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kSectionLineWidth) line.resize(kSectionLineWidth);
        if (line.empty() || line.front() != '[') continue;
        // A header with nothing after it ends the file before its disc is read.
        if (in.peek() == std::char_traits<char>::eof()) break;
        size_t close = line.find(']');
        // For "[ABC]" close is 4 and three characters from index 1 give "ABC". If the cut at 30
        // characters removed the bracket, the remaining 29 are the name.
        std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (name.empty()) continue;

        // The section is looked up by the name as read, before the key is cut to its own width. If
        // it is not found, the defaults below fill the disc.
        auto section = ini.readSection(name).value_or(ProfileFile::Section{});
        OldDisc disc;
        disc.key = cut(name, kPositionWidth);
        disc.artist = cut(section.get("Artist", "No Artist"), kTextWidth);
        disc.title = cut(section.get("Title", "No Title"), kTextWidth);
        disc.lastPosition = cut(section.get("LastPosition", "0"), kPositionWidth);
        disc.playList = cut(section.get("PlayList", ""), kListWidth);
        disc.prgList = cut(section.get("PrgList", ""), kListWidth);
        // A word the old files never wrote plays the disc normally.
        disc.mode = playModeFromWord(section.get("PlayMode", "Normal")).value_or(PlayModeFlags{});
        for (int n = 1; n <= kMaxTracks; ++n) {
            std::string trackName = section.get(keyOf("Track", n), "None");
            std::string file = section.get(keyOf("File", n), "None");
            std::string play = section.get(keyOf("Play", n), "None");
            // A track exists when at least one of its keys does. With only "File3" present, track
            // 3 is added as "No Name" and plays, because "None" is not "No".
            if (trackName == "None" && file == "None" && play == "None") continue;
            disc.tracks.push_back({n, trackName == "None" ? "No Name" : cut(trackName, kTextWidth),
                                   file == "None" ? std::string(kNoFile) : cut(file, kFileWidth), play != "No"});
        }
        onDisc(disc);
    }
    return true;
}

bool importOldDatabase(Database& db, const std::string& karvoIniPath,
                       const std::function<void(const OldDisc&)>& onDisc) {
    ProfileFile ini(karvoIniPath);
    DiscCollection& discs = db.discCollection();
    TrackCollection& tracks = db.trackCollection();
    bool read = readOldDatabase(ini, [&](const OldDisc& old) {
        if (onDisc) onDisc(old);
        auto disc = std::make_unique<DiscRecord>();
        disc->discKey = old.key;
        disc->lastPosition = old.lastPosition;
        disc->artist = old.artist;
        disc->title = old.title;
        disc->playList = old.playList;
        disc->prgList = old.prgList;
        disc->shuffle = old.mode.shuffle;
        disc->program = old.mode.program;
        disc->repeat = old.mode.repeat;
        discs.insert(disc);  // refused when stored: the stored disc wins
        // Tracks are offered to their collection even when the disc was refused above.
        for (const auto& t : old.tracks) {
            auto track = std::make_unique<TrackRecord>();
            track->number = static_cast<int16_t>(t.number);
            track->discKey = old.key;
            track->name = t.name;
            track->file = t.file;
            track->play = t.play;
            tracks.insert(track);
        }
    });
    // False means the file could not be opened, so nothing was inserted and there is nothing to
    // delete.
    if (!read) return false;
    std::remove(karvoIniPath.c_str());
    return true;
}

// With artist "A" and title "T" the result is "A: T"; without an artist it is " T", with the space
// kept.
std::string oldDiscProgressText(const OldDisc& disc) {
    return disc.artist + (disc.artist.empty() ? "" : ":") + " " + disc.title;
}

} // namespace karvo
