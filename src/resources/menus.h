#pragma once
#include <vector>

#include "platform/ui/system_menu.h"
#include "player/commands.h"

namespace karvo {

// "Configure" and "Song Exchange" as sub-menus.
std::vector<MenuItem> configMenu(bool reshuffleAtEnd, bool autoplayUnrecognized);
std::vector<MenuItem> songExchangeMenu();
// Lyrics files in and out and from the library; the lyrics window's menu
// holds the same without the delay.
std::vector<MenuItem> lyricsMenu(bool withDelay = true);

// The main window's menu in its order: Import Database (greyed while there is
// no old database to import), Housekeeping, Configure, Song Exchange, Lyrics,
// a separator, About. Callers may append items of their own (the drive menu).
std::vector<MenuItem> playerSystemMenu(bool importAvailable, bool reshuffleAtEnd, bool autoplayUnrecognized);

// The commands of one place of the command table, in its order; those whose
// need `available` refuses are left out.
std::vector<MenuItem> menuOf(CommandPlace place, const CommandTable& available);

}  // namespace karvo
