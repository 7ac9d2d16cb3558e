#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace karvo {

class AudioSink;
class CdDriver;
class Clock;
class HttpClient;
class IdleAction;
class LyricEditors;
class LyricsWindow;
class PlayerCore;
class ProfileFile;
class Prompts;
class SongLyrics;
class SyncLog;

// What the lyrics commands work with. All must outlive the commands.
struct LyricsExchangeContext {
    QWidget& mainWindow;
    Prompts& prompts;
    PlayerCore& core;
    CdDriver& cd;
    SongLyrics& lyrics;
    IdleAction& idle;
    LyricEditors& editors;
    ProfileFile& winIni;
    Clock& clock;
    // A new stream on the program's own sound output (the delay's clicks).
    std::function<std::unique_ptr<AudioSink>()> openSink;
};

// "Import Lyrics...", "Export Lyrics...", "Find Lyrics Online" and "Lyrics
// Delay..." of the main window's menu and the lyrics window's, and files
// dropped on either: each for the current track. The library is asked on a
// worker thread; its answer comes back on the GUI thread. GUI thread.
class LyricsExchangeCommands final : public QObject {
    Q_OBJECT
public:
    explicit LyricsExchangeCommands(LyricsExchangeContext context);
    ~LyricsExchangeCommands() override;

    // kCmdImportLyrics, kCmdExportLyrics, kCmdFindLyrics, kCmdLyricsDelay.
    void run(int command);
    // A lyrics file for the current track (dropped, or chosen).
    void importFile(const std::string& path);
    // Adds the lyrics menu and file drops to a lyrics window just opened.
    void lyricsWindowOpened(LyricsWindow& window);
    // Applies the delay stored in WIN.INI to the band (at start-up).
    void applyStoredDelay();

    // Tests: the library's client (the program's own is libcurl's) and the
    // moment its answer has been acted on.
    void setHttpClient(std::shared_ptr<HttpClient> http) { http_ = std::move(http); }
    void setAnswered(std::function<void()> answered) { answered_ = std::move(answered); }

private:
    std::optional<int> currentTrack();
    // Asks before a track's song is replaced; false when the user says no.
    bool mayReplace(int track, bool* replace);
    void importSong(int track, const std::string& from, const std::string& text, bool replace);
    void exportSong(int track);
    void findOnline(int track);
    void delayDialog();
    void error(const std::string& text);

    LyricsExchangeContext c_;
    std::shared_ptr<HttpClient> http_;
    std::function<void()> answered_;
};

}  // namespace karvo
