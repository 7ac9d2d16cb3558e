#pragma once
#include <QPointer>
#include <functional>

class QWidget;

namespace karvo {

class CdDriver;
class Clock;
class LyricsHost;
class LyricsMessenger;
class LyricsWindow;
class TabStripWindow;
struct SettingsRecord;

// The lyric editors, the look dialogs and the tab strip of one main window.
// The editors and dialogs are modeless and delete themselves when closed;
// the strip lives as long as the main window. All references must outlive
// this object. GUI thread only.
class LyricEditors {
public:
    LyricEditors(QWidget& mainWindow, LyricsHost& host, CdDriver& cd, SettingsRecord& settings,
                 LyricsMessenger& messenger, Clock& clock);

    // For messages 5013, 5014 and 5015, once the player has checked them and
    // set SecondaryWindowOpen.
    void openLyricsWindow(int track);
    void openTimingDialog(int track);
    void openSyllableDialog(int track);

    // The singer's lyrics delay in ms, asked as each timing dialog opens.
    void setHeardDelay(std::function<int()> delayMs) { heardDelay_ = std::move(delayMs); }

    // Told of every lyrics window opened, to add to it.
    void setLyricsWindowOpened(std::function<void(LyricsWindow&)> opened) { lyricsOpened_ = std::move(opened); }
    // The lyrics window now open, or null.
    LyricsWindow* lyricsWindow() const;

    // Menu commands 1004 "Colors" and 1012 "Fonts"; false for other commands.
    bool menuCommand(int command);

    TabStripWindow& tabStrip() { return *tabStrip_; }

private:
    QWidget& main_;
    LyricsHost& host_;
    CdDriver& cd_;
    SettingsRecord& settings_;
    LyricsMessenger& messenger_;
    QPointer<TabStripWindow> tabStrip_;
    QPointer<LyricsWindow> lyricsWindow_;
    std::function<void(LyricsWindow&)> lyricsOpened_;
    std::function<int()> heardDelay_;
};

}  // namespace karvo
