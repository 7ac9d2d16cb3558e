// karvo: the CD player. Options: --data-dir D (where its files live) and
// --drive D (a disc image or a device); see README.md.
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
#include <sys/socket.h>
#include <unistd.h>

#include "cd/alsa_sink.h"
#include "cd/audio_sink.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "database/database.h"
#include "database/database_files.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "platform/ui/canvas.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_prompts.h"
#include "player/data_dir_files.h"
#include "player/player_core.h"
#include "platform/random.h"
#include "player/player_services.h"
#include "player/ui/main_window.h"
#include "player/ui/program_icon.h"
#include "resources/bitmaps.h"

namespace karvo {
namespace {

constexpr int kTickMs = 333;
// The idle work (the track slider's thumb) runs this often while a disc plays.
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
    window.attach(core, cd);

    const SetUpResult setUp = core.setUp();
    if (!setUp.ok) return fail(setUp.error);

    QTimer idle;
    idle.setInterval(kIdleMs);
    QObject::connect(&idle, &QTimer::timeout, &window, [&] {
        if (!ModalGuard::active()) window.idle();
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
        // The idle work sleeps while nothing plays.
        const bool busy = core.discLoaded() && core.playStarted() && !core.paused();
        if (busy && !idle.isActive()) idle.start();
        if (!busy && idle.isActive()) idle.stop();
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
    if (!core.shutdown()) std::fprintf(stderr, "karvo: %s\n", files.lastError().c_str());
    return status;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
