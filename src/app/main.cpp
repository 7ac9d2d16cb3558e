// karvo: the CD player. `karvo --help` lists the options; see README.md.
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cd/alsa_sink.h"
#include "cd/audio_sink.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "cd/image_drive.h"
#include "cd/scratch_option.h"
#include "cd/sound_output.h"
#include "database/database.h"
#include "database/database_files.h"
#include "database/disc_id_file.h"
#include "database/musicbrainz.h"
#include "database/ui/database_commands.h"
#include "database/ui/database_context.h"
#include "database/ui/online_names_ui.h"
#include "lyrics/lyric_text.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/song_files.h"
#include "lyrics/song_format.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/timed_lyrics.h"
#include "lyrics/ui/frame_pacer.h"
#include "lyrics/ui/lyric_editors.h"
#include "lyrics/ui/lyrics_exchange_commands.h"
#include "lyrics/ui/sing_along_display.h"
#include "lyrics/ui/stage_window.h"
#include "lyrics/ui/tab_strip_window.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"
#include "platform/own_settings.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/save_failures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/translations.h"
#include "player/auto_save.h"
#include "player/command_line.h"
#include "player/data_dir_files.h"
#include "player/player_core.h"
#include "player/player_services.h"
#include "player/ui/core_remote.h"
#include "player/ui/desktop_session.h"
#include "player/ui/main_window.h"
#include "player/ui/program_icon.h"
#include "player/ui/window_hooks.h"
#include "program/ui/program_window.h"
#include "resources/bitmaps.h"
#include "resources/menus.h"
#include "skip/ui/skip_setup_dialog.h"

namespace karvo {
namespace {

constexpr int kTickMs = 333;
constexpr const char* kWinIniName = "WIN.INI";

int fail(const std::string& message) {
    std::fprintf(stderr, "karvo: %s\n", message.c_str());
    return 1;
}

// SIGTERM reaches the event loop through a socket pair, the one thing a
// signal handler may safely do.
int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// What the song files ask of the program while they load or save: the poll
// timer rests, the disc is stored, the caption tells of a long conversion.
class PollTimerHost final : public SongHost {
public:
    PollTimerHost(QTimer& tick, PlayerCore& core, Database& db, QWidget& window)
        : tick_(tick), core_(core), db_(db), window_(window) {}
    void stopPollTimer() override { tick_.stop(); }
    void startPollTimer() override { tick_.start(); }
    void storeCurrentDisc() override { storeDiscRecord(db_, core_.disc(), core_.discLoaded()); }
    std::string caption() override { return fromQString(window_.windowTitle()); }
    void setCaption(std::string_view text) override { window_.setWindowTitle(uiText(text)); }
    void restoreCaption(std::string_view shown) override { window_.setWindowTitle(toQString(shown)); }

private:
    QTimer& tick_;
    PlayerCore& core_;
    Database& db_;
    QWidget& window_;
};

// The editors' messages go through the player's message interface.
class CoreMessenger final : public LyricsMessenger {
public:
    explicit CoreMessenger(PlayerCore& core) : core_(core) {}
    void send(LyricsMessage message) override { core_.message(static_cast<int32_t>(message)); }

private:
    PlayerCore& core_;
};

int run(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLine line = parseCommandLine(args);
    switch (line.action) {
        case CommandLine::Action::Help: {
            // In the user's language when the program has a translation for it.
            int appArgc = 1;
            const QCoreApplication app(appArgc, argv);
            TextReader inLanguage = nullptr;
            if (installTranslations()) inLanguage = [](const char* text) { return fromQString(uiText(text)); };
            std::fputs(helpText(inLanguage).c_str(), stdout);
            return 0;
        }
        case CommandLine::Action::Version:
            std::printf("%s\n", versionText().c_str());
            return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "karvo: %s\n%.*s\n", line.error.c_str(), int(usageLine().size()), usageLine().data());
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    // The running player has another working folder: it gets the path whole.
    std::optional<std::string> image = line.image;
    std::error_code noFolder;  // a working folder that is gone leaves the path as it was given
    if (image) {
        const std::filesystem::path whole = std::filesystem::absolute(*image, noFolder);
        if (!noFolder) image = whole.lexically_normal().string();
    }

    int qtArgc = 1;  // every argument is ours
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName("karvo");
    QApplication::setWindowIcon(programIcon());
    installTranslations();
    // Other programs reach the player through this; it must outlive the session.
    std::unique_ptr<CoreRemote> remote;
    DesktopSession desktop;
    // A second start hands its image to the running player and ends.
    std::string handOverError;
    switch (desktop.begin(image, &handOverError)) {
        case DesktopSession::Start::HandedOver:
            return 0;
        case DesktopSession::Start::Refused:
            return fail(handOverError);
        case DesktopSession::Start::Run:
            break;
    }

    const std::string dataDir = resolveDataDir(line.dataDir, processEnvironment());
    if (dataDir.empty()) return fail("no data folder: set --data-dir, KARVO_HOME or HOME");
    std::string error;
    if (!ensureDataDir(dataDir, &error)) return fail(error);
    const DataDirHold dataDirHold(dataDir);  // karvo-song asks before writing under us
    DatabaseFiles databaseFiles(dataDir);
    const std::string winIniPath = databaseFiles.pathOf(kWinIniName);
    ProfileFile winIni(winIniPath, databaseFiles.profileWriter());

    SystemClock clock;
    DriveRequest request;
    request.drivePath = image;
    request.winIniPath = winIniPath;
    std::unique_ptr<Drive> drive = chooseDrive(request, clock, &error);
    if (!drive) return fail(error);
    if (!line.scratches.empty()) {
        // Simulated defects go on a disc image in the virtual tray only.
        auto* tray = dynamic_cast<ImageDrive*>(drive.get());
        if (!tray || tray->tracks().empty()) return fail("--scratch needs --drive with a disc image");
        tray->setScratches(placeScratches(line.scratches, tray->tracks()));
    }
    silenceAlsaErrors();
    const SoundOutput soundOutput = line.audio.value_or(readSoundOutput(winIni));
    CdDriver cd(std::move(drive), openSoundSink(clock, soundOutput), clock,
                CdDriverConfig{winIniPath, readOwnSettings(winIniPath).quietSpeed});

    BitmapStore bitmaps;
    const int scale = qApp->devicePixelRatio() >= 1.5 ? 2 : 1;
    addProgramBitmaps(bitmaps, scale);

    QtPrompts prompts;
    // Failed saves: message boxes while the window is up, stderr before and after.
    SaveFailureTeller saveTeller(prompts);
    databaseFiles.setTeller(&saveTeller);
    Database db;
    DataDirFiles files(databaseFiles);
    TimeSeededRandom random;
    MainWindow window(bitmaps, prompts, winIni);
    prompts.setParent(&window);
    PlayerCore core(cd, db, files, window, prompts, random);
    core.setScreenSaver(&desktop.screenSaver());
    window.attach(core, cd);

    // Discs not in the database yet are looked up in KARVO.INI.
    OldDatabaseLookup oldDatabase(db, databaseFiles);
    // Disc ids in KARVO.IDS, names from MusicBrainz on the user's word.
    DiscIdFile discIds(findFileIgnoringCase(dataDir, DiscIdFile::kFileName), databaseFiles.profileWriter());
    const OnlineNames online{std::make_shared<MusicBrainzLookup>(makeCurlHttpClient(), musicBrainzBaseUrl(), clock),
                             discIds, prompts, winIniPath, databaseFiles.profileWriter()};
    const DiscReadNotes discReadNotes(online, core, db, cd, &window);
    const DatabaseContext databaseContext{core, db, databaseFiles, prompts, random, &online};
    for (int id : kDatabaseCommands)
        window.setCommandHandler(id, [&, id] { databaseCommand(databaseContext, id, &window); });
    window.openers().discViewer = [&] { openDiscViewer(databaseContext, &window); };
    window.openers().programWindow = [&] { openProgramWindow(core, &window, &prompts); };
    window.setCommandHandler(kCmdSkipSetup, [&] { openSkipSetup(core.settings().skip, prompts, &window); });

    // The sing-along side: the song of the current track, the idle work and the lyric band.
    registerSongTypes();
    QTimer tick;
    tick.setInterval(kTickMs);
    PollTimerHost songHost(tick, core, db, window);
    SingAlongWindow band;
    band.trackSliderDragging = [&] { return window.trackSliderDragging(); };
    band.showTrackPosition = [&](std::optional<int> track, const CurrentDisc& disc, DiscPosition position) {
        window.showTrackPosition(track, disc, position);
    };
    band.minimised = [&] { return window.isMinimized(); };
    band.clientSize = [&] { return window.isMinimized() ? window.frameGeometry().size() : window.size(); };
    band.devicePixelRatio = [&] { return window.devicePixelRatioF(); };
    band.bandChanged = [&](LyricCopy, const QRegion& changed, const ChangedCells& cells, const DrawList* drawing) {
        window.repaintLyricBand(changed, &cells, drawing);
    };
    band.bandPixels = [&](QSize size) { return window.lyricBandPixels(size); };
    band.bandWillDraw = [&] { window.lyricBandWillDraw(); };
    band.bandDrawsOnServer = [&] { return window.lyricBandDrawsOnServer(); };
    std::unique_ptr<LyricEditors> editors;
    band.tabStripStep = [&] {
        if (!editors || !editors->tabStrip().animating()) return false;
        editors->tabStrip().animate();
        return editors->tabStrip().animating();
    };
    SingAlongDisplay singAlong(core, db, cd, clock, prompts, random, songHost,
                               std::filesystem::path(dataDir) / std::string(kSongsDirName), band);
    core.setLyricsSource(&singAlong.lyrics());
    window.setLyricBandPainter([&](Canvas& canvas, const QRect& area) { return singAlong.paintBand(canvas, area); });
    window.setLyricBandImage([&] { return singAlong.shownBand(); });
    window.setLyricsRebuilder([&] { singAlong.rebuild(); });
    window.setSungLineReader([&] { return sungLines(singAlong.lyrics().song(), cd.cdGetMilliseconds()); });
    FramePacer& pacer = singAlong.pacer();
    // The same lyrics full screen for the room.
    StageDisplay stage(core, singAlong, winIniPath, databaseFiles.profileWriter());
    window.setCommandHandler(kCmdStageDisplay, [&] { stage.toggle(); });

    // The lyric editors, the look dialogs and the panel tab strip.
    CoreMessenger messenger(core);
    editors = std::make_unique<LyricEditors>(window, singAlong.lyrics(), cd, core.settings(), messenger, clock);
    window.openers().lyricsWindow = [&](int track) { editors->openLyricsWindow(track); };
    editors->setHeardDelay([&] { return singAlong.idleAction().lyricsDelay(); });
    window.openers().timingDialog = [&](int track) { editors->openTimingDialog(track); };
    window.openers().syllableDialog = [&](int track) { editors->openSyllableDialog(track); };
    for (int id : {kCmdColors, kCmdFonts}) window.setCommandHandler(id, [&, id] { editors->menuCommand(id); });
    window.setFrameFollower([&](const QRect&) { editors->tabStrip().follow(); });
    window.setActivityListener([&](bool active) {
        editors->tabStrip().model().mouseOverMainWindow(active);
        pacer.wake();
    });
    editors->tabStrip().setSlideStarted([&] { pacer.wake(); });

    // Lyrics files in and out, the lyrics library and the singer's delay.
    LyricsExchangeCommands lyricsExchange({window, prompts, core, cd, singAlong.lyrics(), singAlong.idleAction(),
                                           *editors, winIni, clock, [&] { return openSoundSink(clock, soundOutput); }});
    lyricsExchange.applyStoredDelay();
    for (int id : {kCmdImportLyrics, kCmdExportLyrics, kCmdFindLyrics, kCmdLyricsDelay})
        window.setCommandHandler(id, [&, id] { lyricsExchange.run(id); });
    window.setFileDropHandler([&](const std::string& path) { lyricsExchange.importFile(path); });
    editors->setLyricsWindowOpened([&](LyricsWindow& w) { lyricsExchange.lyricsWindowOpened(w); });

    const SetUpResult setUp = core.setUp();
    if (!setUp.ok) return fail(setUp.error);
    AutoSave autoSave(core, db, databaseFiles, clock, &saveTeller);
    autoSave.start(files.settingsRead());

    remote = std::make_unique<CoreRemote>(core, cd);
    // Media players show the lyrics of the current song as plain text.
    remote->lyricsText = [&] { return plainLyricsText(singAlong.lyrics().song()); };
    WindowHooks hooks;
    hooks.raise = [&](const QString& activationToken) { window.bringToFront(activationToken); };
    hooks.hasCommand = [&](int id) { return window.hasCommand(id); };
    hooks.runCommand = [&](int id) { window.runCommand(id); };
    hooks.quit = [&] { window.close(); };
    hooks.stage = [&](std::optional<bool> on) { stage.setOpen(on.value_or(!stage.isOpen())); };
    desktop.publish(*remote, std::move(hooks));

    QObject::connect(&window, &MainWindow::idleWanted, &window, [&] { pacer.wake(); });
    bool ticking = false;
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        // A prompt the tick shows runs an event loop in which the timer fires on.
        if (ticking) return;
        ticking = true;
        core.tick();
        autoSave.check();
        window.afterTick();
        pacer.wake();
        ticking = false;
    });

    bool saved = false;
    auto endSession = [&] {
        // The session may be going away with the screen: stderr, not a box.
        saveTeller.setWindowUp(false);
        if (!saved) core.sessionEnd();
        saved = true;
    };
    // A session that asks for its data may go on after all.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager&) {
        endSession();
        saveTeller.setWindowUp(window.isVisible());
    });

    std::unique_ptr<QSocketNotifier> termNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        termNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(termNotifier.get(), &QSocketNotifier::activated, &window, [&] {
            char byte;
            [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &byte, 1);
            endSession();
            window.close();
        });
        struct sigaction action {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        // Ending from a terminal or a closed session saves like a normal exit.
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    }

    window.show();
    saveTeller.setWindowUp(true);
    tick.start();

    const int status = app.exec();
    tick.stop();
    saveTeller.setWindowUp(false);
    HelpViewer::quit();
    // The secondary windows hand the drive back to the player: they go first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core.shutdown();
    return status;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
