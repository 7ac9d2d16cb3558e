/*
 * Builds the menus as lists of values; nothing here shows a menu or runs a command. The item()
 * helper takes each command's text from commandName(), so an entry only names its id and state,
 * and the player menu nests the lists of the smaller functions as popups.
 */
#include "resources/menus.h"

#include "platform/ui_text.h"

namespace karvo {
namespace {

MenuItem item(int id, bool checked = false, bool grayed = false) {
    return MenuItem::command(id, commandName(id), checked, grayed);
}

}  // namespace

std::vector<MenuItem> configMenu(bool reshuffleAtEnd, bool autoplayUnrecognized) {
    return {
        item(kCmdColors),
        item(kCmdFonts),
        item(kCmdReshuffleAtEnd, reshuffleAtEnd),
        item(kCmdAutoplayUnrecognized, autoplayUnrecognized),
        item(kCmdSkipSetup),
        item(kCmdDefineMixer),
    };
}

std::vector<MenuItem> songExchangeMenu() { return {item(kCmdImportAll), item(kCmdExportAll)}; }

std::vector<MenuItem> lyricsMenu(bool withDelay) {
    // The delay goes last, so the first three entries are the same either way.
    std::vector<MenuItem> items = {item(kCmdImportLyrics), item(kCmdExportLyrics), item(kCmdFindLyrics)};
    if (withDelay) items.push_back(item(kCmdLyricsDelay));
    return items;
}

std::vector<MenuItem> playerSystemMenu(bool importAvailable, bool reshuffleAtEnd, bool autoplayUnrecognized) {
    // In the import entry the false is the check mark; the argument after it greys the entry.
    return {
        item(kCmdImportDatabase, false, !importAvailable),
        item(kCmdHousekeeping),
        MenuItem::popup(KARVO_TEXT("karvo", "Configure"), configMenu(reshuffleAtEnd, autoplayUnrecognized)),
        MenuItem::popup(KARVO_TEXT("karvo", "Song Exchange"), songExchangeMenu()),
        MenuItem::popup(KARVO_TEXT("karvo", "Lyrics"), lyricsMenu()),
        item(kCmdStageDisplay),
        MenuItem::line(),
        item(kCmdAbout),
    };
}

std::vector<MenuItem> menuOf(CommandPlace place, const CommandTable& available) {
    std::vector<MenuItem> items;
    // The entries come out unchecked and enabled, since availability decides here whether one is
    // listed at all.
    for (const CommandEntry& c : commandSpecs())
        if (c.place == place && available.available(c.id)) items.push_back(item(c.id));
    return items;
}

}  // namespace karvo
