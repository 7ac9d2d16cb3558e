#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "cd/disc_position.h"

namespace karvo {

class Clock;
class Prompts;
class Random;
struct CurrentDisc;
struct Song;

// What loading and saving songs need from the player window. GUI thread.
class SongHost {
public:
    virtual ~SongHost() = default;
    virtual void stopPollTimer() = 0;
    virtual void startPollTimer() = 0;  // timer 1001, every 333 ms
    virtual void storeCurrentDisc() = 0;
    // The caption as it is shown.
    virtual std::string caption() = 0;
    // A text of the program in the caption while a long conversion runs.
    virtual void setCaption(std::string_view text) = 0;
    // Puts back what caption() gave, as it was shown (it may hold names).
    virtual void restoreCaption(std::string_view shown) { setCaption(shown); }
};

// The drive calls that calibrate an old song file by playing its track
// (see cd_calibration.h for the CD library's). GUI thread.
class CalibrationDrive {
public:
    virtual ~CalibrationDrive() = default;
    virtual void playTrack(int16_t track) = 0;
    virtual uint8_t trackSeconds() = 0;   // whole seconds into the playing track
    virtual DiscPosition position() = 0;  // track and time within it
    virtual int32_t milliseconds() = 0;   // ms since disc sector 0
};

// A name that can only mean a file inside SONGS: 1 to 12 bytes, no path
// separator, no "..". Song file names are 8.3 names.
bool isPlainSongFileName(std::string_view name);

// Eight random digits followed by `ext` (".KCD"), a name no file in `dir`
// has (ignoring case); nullopt when a thousand draws found none.
std::optional<std::string> randomSongFileName(const std::filesystem::path& dir, std::string_view ext, Random& random);

// `name` with the part from its last "." replaced by `ext` (appended when it
// has no ".").
std::string withExtension(std::string_view name, std::string_view ext);

// Song files in SONGS: the current layout, the earlier one (rewritten on its
// first load) and the old .SNG records (converted by playing the track).
// Tracks are numbered from 1 in `disc`.
class SongFiles {
public:
    SongFiles(std::filesystem::path songsDir, SongHost& host, Prompts& prompts, CalibrationDrive& drive, Clock& clock,
              Random& random);

    // Replaces `song` by the song of the track's file and sets its PartCount.
    // False when the track is left without a song because of a problem.
    bool loadSong(Song& song, CurrentDisc& disc, int track);

    // Which file saveSong writes.
    enum class Target {
        TrackFile,  // the track's own, or a new name when it has none
        NewFile,    // always a new name; the old file stays as it is
    };

    // Writes `song` to the track's file, choosing a new name when it has none,
    // or deletes the file when the song has no part; then stores the disc.
    // A file that loadSong found damaged is neither: it is renamed to
    // NAME.damaged (NAME.damaged.1, ... when taken) and the song gets a new
    // name. False, told with the reason, when the file could not be written;
    // the track keeps its file name.
    bool saveSong(const Song& song, CurrentDisc& disc, int track, Target target = Target::TrackFile);

    const std::filesystem::path& songsDir() const { return songsDir_; }

    // A song file that a new one has replaced: deleted when it reads as a
    // song, set aside as NAME.damaged when it does not, so what could not
    // be read is never lost. A name that could reach outside SONGS is left.
    void retireReplacedFile(std::string_view name);

    // Waiting for the track to pass its second second, at most this long.
    static constexpr int64_t kCalibrationTimeoutMs = 10000;
    // Between two looks at the play position while calibrating.
    static constexpr int64_t kCalibrationPollMs = 20;

private:
    enum class Load {
        Loaded,    // the song is in memory
        Failed,    // the track loses its file name
        Declined,  // nothing loaded; the track and the file stay as they are
    };
    Load loadStream(Song& song, CurrentDisc& disc, int track);
    Load convertLegacy(Song& song, CurrentDisc& disc, int track);
    std::optional<int32_t> calibrate(int16_t track);
    bool writeSong(const Song& song, const std::filesystem::path& path, std::string* error);
    std::optional<std::string> newFileName();
    bool setAside(const std::string& file, std::string* error);
    void error(std::string_view text, std::string_view caption);
    void reportOnce(const std::string& key, std::string_view text);

    std::filesystem::path songsDir_;
    SongHost& host_;
    Prompts& prompts_;
    CalibrationDrive& drive_;
    Clock& clock_;
    Random& random_;
    std::set<std::string> reported_;  // file names already reported as unusable
    std::set<std::string> damaged_;   // files that could not be read, in upper case; never written over
};

}  // namespace karvo
