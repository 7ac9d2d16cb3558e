#pragma once
#include <vector>

#include "platform/ui/system_menu.h"

namespace karvo {

// Commands of the main window's own menu.
enum SystemCommand : int {
    kCmdColors = 1004,
    kCmdFonts = 1012,
    kCmdReshuffleAtEnd = 1014,
    kCmdAutoplayUnrecognized = 1026,
    kCmdSkipSetup = 1027,
    kCmdHousekeeping = 1034,
    kCmdImportDatabase = 1035,
    kCmdImportAll = 1050,
    kCmdExportAll = 1051,
    kCmdDefineMixer = 1999,
    kCmdAbout = 6000,
};

// "Configure" and "Song Exchange" as sub-menus.
std::vector<MenuItem> configMenu(bool reshuffleAtEnd, bool autoplayUnrecognized);
std::vector<MenuItem> songExchangeMenu();

// The main window's menu in its order: Import Database (greyed while there is
// no old database to import), Housekeeping, Configure, Song Exchange, a
// separator, About. Callers may append items of their own (the drive menu).
std::vector<MenuItem> playerSystemMenu(bool importAvailable, bool reshuffleAtEnd, bool autoplayUnrecognized);

}  // namespace karvo
