#pragma once
#include <functional>
#include <map>
#include <span>

#include "platform/ui_text.h"

namespace karvo {

class Drive;
class Prompts;

// The commands of the main window's menu and keys, by the numbers other
// programs send with RunCommand (karvo-ctl command ID). Each is defined here
// once; kCommandSpecs below says what they are called, where they
// appear and when they can run.
// The transport keys run the buttons' commands, under the buttons' own
// numbers; seeking and the volume have no button and take numbers of their own.
constexpr int kCmdPlayPause = 101;
constexpr int kCmdStop = 102;
constexpr int kCmdNext = 103;
constexpr int kCmdPrev = 126;
constexpr int kCmdRepeat = 141;
constexpr int kCmdSeekBack = 1101;
constexpr int kCmdSeekForward = 1102;
constexpr int kCmdVolumeUp = 1103;
constexpr int kCmdVolumeDown = 1104;
constexpr int kCmdColors = 1004;
constexpr int kCmdFonts = 1012;
constexpr int kCmdReshuffleAtEnd = 1014;
constexpr int kCmdAutoplayUnrecognized = 1026;
constexpr int kCmdSkipSetup = 1027;
constexpr int kCmdHousekeeping = 1034;
constexpr int kCmdImportDatabase = 1035;
constexpr int kCmdImportAll = 1050;
constexpr int kCmdExportAll = 1051;
constexpr int kCmdImportLyrics = 1052;  // a lyrics file for the current track
constexpr int kCmdExportLyrics = 1053;
constexpr int kCmdFindLyrics = 1054;  // asks LRCLIB
constexpr int kCmdLyricsDelay = 1055;
constexpr int kCmdOpenDrawer = 1060;
constexpr int kCmdCloseDrawer = 1061;
constexpr int kCmdLoadImage = 1062;
constexpr int kCmdEject = 1063;
constexpr int kCmdStageDisplay = 1070;
constexpr int kCmdHelp = 1500;
constexpr int kCmdMixer = 1900;
constexpr int kCmdDefineMixer = 1999;
constexpr int kCmdAbout = 6000;

// Where a command appears.
enum class CommandPlace {
    SystemMenu,     // the window's menu itself
    ConfigureMenu,  // its "Configure" sub-menu
    ExchangeMenu,   // its "Song Exchange" sub-menu
    LyricsMenu,     // its "Lyrics" sub-menu
    DriveMenu,      // its "Drive" sub-menu
    KeyOnly,        // a key of the main window, in no menu
};

// What must hold for a command to run.
enum class CommandNeed {
    Nothing,
    VirtualTray,  // the drive is a tray of disc images
    Eject,        // the drive ejects its disc
    OldDatabase,  // KARVO.INI is there to import
};

struct CommandEntry {
    int id;
    const char* name;  // the menu text, or what the key does
    CommandPlace place;
    CommandNeed need = CommandNeed::Nothing;
    const char* key = nullptr;  // the shortcut in QKeySequence's portable text ("F1", "Alt+M"), or none
};

// Every command, in menu order within each place. In the header, so that
// tools without the model (karvo-ctl) can list them.
inline constexpr CommandEntry kCommandSpecs[] = {
    {kCmdImportDatabase, KARVO_TEXT("karvo", "Import Database"), CommandPlace::SystemMenu, CommandNeed::OldDatabase},
    {kCmdHousekeeping, KARVO_TEXT("karvo", "Housekeeping"), CommandPlace::SystemMenu},
    // The lyrics full screen for the room, on and off; also a double click on the band.
    {kCmdStageDisplay, KARVO_TEXT("karvo", "Stage Display"), CommandPlace::SystemMenu, CommandNeed::Nothing, "F11"},
    {kCmdAbout, KARVO_TEXT("karvo", "About"), CommandPlace::SystemMenu},
    {kCmdColors, KARVO_TEXT("karvo", "Colors"), CommandPlace::ConfigureMenu},
    {kCmdFonts, KARVO_TEXT("karvo", "Fonts"), CommandPlace::ConfigureMenu},
    {kCmdReshuffleAtEnd, KARVO_TEXT("karvo", "Reshuffle at end of playlist"), CommandPlace::ConfigureMenu},
    {kCmdAutoplayUnrecognized, KARVO_TEXT("karvo", "Autoplay unrecognized CDs"), CommandPlace::ConfigureMenu},
    {kCmdSkipSetup, KARVO_TEXT("karvo", "Skip Detection Setup"), CommandPlace::ConfigureMenu},
    {kCmdDefineMixer, KARVO_TEXT("karvo", "Define Mixer"), CommandPlace::ConfigureMenu},
    {kCmdImportAll, KARVO_TEXT("karvo", "Import All"), CommandPlace::ExchangeMenu},
    {kCmdExportAll, KARVO_TEXT("karvo", "Export All"), CommandPlace::ExchangeMenu},
    {kCmdImportLyrics, KARVO_TEXT("karvo", "Import Lyrics..."), CommandPlace::LyricsMenu},
    {kCmdExportLyrics, KARVO_TEXT("karvo", "Export Lyrics..."), CommandPlace::LyricsMenu},
    {kCmdFindLyrics, KARVO_TEXT("karvo", "Find Lyrics Online"), CommandPlace::LyricsMenu},
    {kCmdLyricsDelay, KARVO_TEXT("karvo", "Lyrics Delay..."), CommandPlace::LyricsMenu},
    {kCmdOpenDrawer, KARVO_TEXT("karvo", "Open Drawer"), CommandPlace::DriveMenu, CommandNeed::VirtualTray},
    {kCmdCloseDrawer, KARVO_TEXT("karvo", "Close Drawer"), CommandPlace::DriveMenu, CommandNeed::VirtualTray},
    {kCmdLoadImage, KARVO_TEXT("karvo", "Load Disc Image..."), CommandPlace::DriveMenu, CommandNeed::VirtualTray},
    {kCmdEject, KARVO_TEXT("karvo", "Eject"), CommandPlace::DriveMenu, CommandNeed::Eject},
    {kCmdHelp, KARVO_TEXT("karvo", "Help"), CommandPlace::KeyOnly, CommandNeed::Nothing, "F1"},
    {kCmdMixer, KARVO_TEXT("karvo", "Mixer"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Alt+M"},
    {kCmdPlayPause, KARVO_TEXT("karvo", "Play or pause"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Space"},
    {kCmdStop, KARVO_TEXT("karvo", "Stop"), CommandPlace::KeyOnly, CommandNeed::Nothing, "S"},
    {kCmdSeekBack, KARVO_TEXT("karvo", "Two seconds back"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Left"},
    {kCmdSeekForward, KARVO_TEXT("karvo", "Two seconds on"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Right"},
    {kCmdPrev, KARVO_TEXT("karvo", "Previous track"), CommandPlace::KeyOnly, CommandNeed::Nothing, "PgUp"},
    {kCmdNext, KARVO_TEXT("karvo", "Next track"), CommandPlace::KeyOnly, CommandNeed::Nothing, "PgDown"},
    {kCmdRepeat, KARVO_TEXT("karvo", "Repeat on or off"), CommandPlace::KeyOnly, CommandNeed::Nothing, "R"},
    {kCmdVolumeUp, KARVO_TEXT("karvo", "Volume up"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Up"},
    {kCmdVolumeDown, KARVO_TEXT("karvo", "Volume down"), CommandPlace::KeyOnly, CommandNeed::Nothing, "Down"},
};

inline std::span<const CommandEntry> commandSpecs() { return kCommandSpecs; }

// Null for a number that is no command.
inline const CommandEntry* findCommand(int id) {
    for (const CommandEntry& c : kCommandSpecs)
        if (c.id == id) return &c;
    return nullptr;
}

// The menu text of `id`; empty for a number that is no command.
inline const char* commandName(int id) {
    const CommandEntry* c = findCommand(id);
    return c ? c->name : "";
}

// The commands with what they run. A command is available while it is in
// the table, its need is met and something runs it. GUI thread.
class CommandTable {
public:
    // `needMet` is asked on every check.
    explicit CommandTable(std::function<bool(CommandNeed)> needMet);

    // What `id` runs; replaces what it ran before.
    void bind(int id, std::function<void()> run);
    bool available(int id) const;
    // Runs `id` when available; false when it is not.
    bool run(int id) const;

private:
    std::function<bool(CommandNeed)> needMet_;
    std::map<int, std::function<void()>> runs_;
};

// The Drive menu's commands on `drive`: a tray that cannot do it, or an image
// that cannot be loaded, is told through `prompts` (Load asks for the image first).
void runDriveCommand(int id, Drive& drive, Prompts& prompts);

}  // namespace karvo
