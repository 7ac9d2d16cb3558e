#include "resources/menus.h"

namespace karvo {

std::vector<MenuItem> configMenu(bool reshuffleAtEnd, bool autoplayUnrecognized) {
    return {
        MenuItem::command(kCmdColors, "Colors"),
        MenuItem::command(kCmdFonts, "Fonts"),
        MenuItem::command(kCmdReshuffleAtEnd, "Reshuffle at end of playlist", reshuffleAtEnd),
        MenuItem::command(kCmdAutoplayUnrecognized, "Autoplay unrecognized CDs", autoplayUnrecognized),
        MenuItem::command(kCmdSkipSetup, "Skip Detection Setup"),
        MenuItem::command(kCmdDefineMixer, "Define Mixer"),
    };
}

std::vector<MenuItem> songExchangeMenu() {
    return {MenuItem::command(kCmdImportAll, "Import All"), MenuItem::command(kCmdExportAll, "Export All")};
}

std::vector<MenuItem> playerSystemMenu(bool importAvailable, bool reshuffleAtEnd, bool autoplayUnrecognized) {
    return {
        MenuItem::command(kCmdImportDatabase, "Import Database", false, !importAvailable),
        MenuItem::command(kCmdHousekeeping, "Housekeeping"),
        MenuItem::popup("Configure", configMenu(reshuffleAtEnd, autoplayUnrecognized)),
        MenuItem::popup("Song Exchange", songExchangeMenu()),
        MenuItem::line(),
        MenuItem::command(kCmdAbout, "About"),
    };
}

}  // namespace karvo
