#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace karvo {

// Reads an environment variable; nullptr when unset. Injected so tests need
// not change the process environment.
using EnvLookup = std::function<const char*(const char* name)>;
EnvLookup processEnvironment();

// The folder that holds the database, the settings and the song folders:
// `explicitDir` (the --data-dir option) when given, else $KARVO_HOME, else
// $XDG_DATA_HOME/karvo, else $HOME/.local/share/karvo. A variable that is set
// but empty counts as unset. Empty when none of them gives a folder.
std::string resolveDataDir(std::optional<std::string_view> explicitDir, const EnvLookup& env);

// Takes "--data-dir D" or "--data-dir=D" out of argv (argc and argv are
// updated, the rest keep their order). Sets `missingValue` when the option
// has no value.
std::optional<std::string> takeDataDirOption(int& argc, char** argv, bool* missingValue = nullptr);

// Creates the folder and its parents when missing. False, with the reason in
// `error`, when it cannot or when the path is not a folder.
bool ensureDataDir(const std::string& path, std::string* error = nullptr);

// The running player holds its data folder (an advisory lock on the folder
// itself; no file is made), so that a tool writing the database can tell it
// would be saved over by the player's copy in memory. Released when
// destroyed.
class DataDirHold {
public:
    explicit DataDirHold(const std::string& dir);
    ~DataDirHold();
    DataDirHold(const DataDirHold&) = delete;
    DataDirHold& operator=(const DataDirHold&) = delete;

    // Another process (or another hold) has the folder.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace karvo
