/*
 * Creates the lyric windows, look dialogs and tab strip around one main window and gives each the
 * shared objects it works on. Nothing is deleted here; the two QPointers turn null by themselves
 * when their window goes, so lyricsWindow() can be asked at any time.
 */
#include "lyrics/ui/lyric_editors.h"

#include "lyrics/ui/editor_dialogs.h"
#include "lyrics/ui/look_dialogs.h"
#include "lyrics/ui/lyrics_window.h"
#include "lyrics/ui/tab_strip_window.h"
#include "player/commands.h"

namespace karvo {

LyricEditors::LyricEditors(QWidget& mainWindow, LyricsHost& host, CdDriver& cd, SettingsRecord& settings,
                           LyricsMessenger& messenger, Clock& clock)
    : main_(mainWindow),
      host_(host),
      cd_(cd),
      settings_(settings),
      messenger_(messenger),
      tabStrip_(new TabStripWindow(mainWindow, messenger, clock)) {}

void LyricEditors::openLyricsWindow(int track) {
    lyricsWindow_ = new LyricsWindow(track, host_, cd_, &main_);
    // The pointer is set before the callback runs, so a callback that asks lyricsWindow() already
    // finds the new window.
    if (lyricsOpened_) lyricsOpened_(*lyricsWindow_);
}

void LyricEditors::openTimingDialog(int track) {
    auto* dialog = new TimingDialog(track, host_, cd_, &main_);
    if (heardDelay_) dialog->model().setHeardDelay(heardDelay_());
}

void LyricEditors::openSyllableDialog(int track) { new SyllableDialog(track, host_, cd_, &main_); }

LyricsWindow* LyricEditors::lyricsWindow() const { return lyricsWindow_; }

bool LyricEditors::menuCommand(int command) {
    if (command == kCmdColors) {
        new ColoursDialog(settings_, messenger_, &main_);
        return true;
    }
    if (command == kCmdFonts) {
        new FontDialog(settings_, messenger_, &main_);
        return true;
    }
    return false;
}

}  // namespace karvo
