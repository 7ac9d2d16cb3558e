// karvo: the CD player. Options: --data-dir D (where its files live) and
// --drive D (a disc image or a device); see README.md.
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

#include "cd/alsa_sink.h"
#include "cd/audio_sink.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "database/database.h"
#include "database/database_files.h"
#include "database/ui/database_commands.h"
#include "database/ui/database_context.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_prompts.h"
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
// The idle work (slider thumb, skip detector, tab strip, lyrics) runs this often while it has work.
constexpr int kIdleMs = 40;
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

int run(int argc, char** argv) {
    bool missing = false;
    const auto dataDirOption = takeDataDirOption(argc, argv, &missing);
    if (missing) return fail("--data-dir needs a folder");
    const auto driveOption = takeDriveOption(argc, argv, &missing);
    if (missing) return fail("--drive needs an image file or a device");

    QApplication app(argc, argv);
    QApplication::setApplicationName("karvo");
    QApplication::setWindowIcon(programIcon());
    // Other programs reach the player through this; it must outlive the session.
    std::unique_ptr<CoreRemote> remote;
    DesktopSession desktop;
    // A second start hands over to the running player and ends.
    if (desktop.begin() == DesktopSession::Start::HandedOver) return 0;

    const std::string dataDir = resolveDataDir(dataDirOption, processEnvironment());
    if (dataDir.empty()) return fail("no data folder: set --data-dir, KARVO_HOME or HOME");
    std::string error;
    if (!ensureDataDir(dataDir, &error)) return fail(error);
    DatabaseFiles databaseFiles(dataDir);
    const std::string winIniPath = databaseFiles.pathOf(kWinIniName);
    ProfileFile winIni(winIniPath);

    SystemClock clock;
    DriveRequest request;
    request.drivePath = driveOption;
    request.winIniPath = winIniPath;
    std::unique_ptr<Drive> drive = ChooseDrive(request, clock, &error);
    if (!drive) return fail(error);
    silenceAlsaErrors();
    CdDriver cd(std::move(drive), openSoundSink(clock), clock, CdDriverConfig{winIniPath});

    BitmapStore bitmaps;
    const int scale = qApp->devicePixelRatio() >= 1.5 ? 2 : 1;
    addProgramBitmaps(bitmaps, scale);

    QtPrompts prompts;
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
    const DatabaseContext databaseContext{core, db, databaseFiles, prompts, random};
    for (int id : kDatabaseCommands)
        window.setCommandHandler(id, [&, id] { databaseCommand(databaseContext, id, &window); });
    window.openers().discViewer = [&] { openDiscViewer(databaseContext, &window); };
    window.openers().programWindow = [&] { openProgramWindow(core, &window, &prompts); };
    window.setCommandHandler(kCmdSkipSetup, [&] { openSkipSetup(core.settings().skip, prompts, &window); });

    const SetUpResult setUp = core.setUp();
    if (!setUp.ok) return fail(setUp.error);

    remote = std::make_unique<CoreRemote>(core, cd);
    WindowHooks hooks;
    hooks.raise = [&] { window.bringToFront(); };
    hooks.hasCommand = [&](int id) { return window.hasCommand(id); };
    hooks.runCommand = [&](int id) { window.runCommand(id); };
    hooks.quit = [&] { window.close(); };
    desktop.publish(*remote, std::move(hooks));

    QTimer idle;
    idle.setInterval(kIdleMs);
    auto playing = [&] { return core.discLoaded() && core.playStarted() && !core.paused(); };
    QObject::connect(&idle, &QTimer::timeout, &window, [&] {
        // A modal prompt holds the idle work until it is answered.
        if (ModalGuard::active()) return;
        // The idle work sleeps while nothing plays and no work asks for more.
        if (!window.idle() && !playing()) idle.stop();
    });
    QObject::connect(&window, &MainWindow::idleWanted, &idle, [&] {
        if (!idle.isActive()) idle.start();
    });
    QTimer tick;
    tick.setInterval(kTickMs);
    bool ticking = false;
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        // A prompt the tick shows runs an event loop in which the timer fires on.
        if (ticking) return;
        ticking = true;
        core.tick();
        window.afterTick();
        if (playing() && !idle.isActive()) idle.start();
        ticking = false;
    });

    bool saved = false;
    auto endSession = [&] {
        if (!saved && !core.sessionEnd()) std::fprintf(stderr, "karvo: %s\n", files.lastError().c_str());
        saved = true;
    };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager&) { endSession(); });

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
        sigaction(SIGTERM, &action, nullptr);
    }

    window.show();
    tick.start();

    const int status = app.exec();
    tick.stop();
    idle.stop();
    HelpViewer::quit();
    // The secondary windows hand the drive back to the player: they go first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!core.shutdown()) std::fprintf(stderr, "karvo: %s\n", files.lastError().c_str());
    return status;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
