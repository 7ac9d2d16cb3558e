// The player core with a virtual tray on the session bus, without the main
// window: what other programs see of the player, for the end-to-end tests.
// Prints one line on stdout for each thing a window would have shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "cd/cd_driver.h"
#include "cd/image_drive.h"
#include "cd/null_sink.h"
#include "database/database.h"
#include "database/database_files.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "player/data_dir_files.h"
#include "player/player_core.h"
#include "player/player_services.h"
#include "player/player_view.h"
#include "player/ui/core_remote.h"
#include "player/ui/desktop_session.h"

namespace {

using namespace karvo;

// Flushes after each line because stdout is block-buffered when it is a pipe or a file: without
// the flush a script waiting for "ready" would see nothing until the buffer filled or the program
// ended.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Turns each overridden view call into one line of a fixed word and its argument, so
// openLyricsWindow(3) prints "open lyrics 3" and opens nothing. Scripts can match on these words,
// so changing one changes the output format.
class LoggingView final : public QuietPlayerView {
public:
    void setCaption(std::string_view text) override { say("caption " + std::string(text)); }
    // Prints the state as its enum number, so reordering ModeState changes this output.
    void setModeButton(ModeState state) override { say("mode " + std::to_string(int(state))); }
    void invalidate(bool erase) override { say(erase ? "repaint erase" : "repaint"); }
    void rebuildLyricsSurface() override { say("lyrics surface"); }
    void openProgramWindow() override { say("open program"); }
    void openDiscViewer() override { say("open viewer"); }
    void openLyricsWindow(int track) override { say("open lyrics " + std::to_string(track)); }
    void openTimingDialog(int track) override { say("open timing " + std::to_string(track)); }
    void openSyllableDialog(int track) override { say("open syllables " + std::to_string(track)); }
};

// Answers every prompt at once, so the player never waits for a user: a message box returns Ok
// whatever buttons it offers, and text input and file choice return no value, as if cancelled.
class LoggingPrompts final : public Prompts {
public:
    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view, MessageIcon, MessageButtons) override {
        say("box " + std::string(text));
        return MessageResult::Ok;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::string> dataDir = takeDataDirOption(argc, argv);
    QApplication app(argc, argv);
    // A missing option and a directory that could not be made ready end alike, with the usage line
    // and status 2.
    if (!dataDir || !ensureDataDir(*dataDir)) {
        say("usage: karvo-e2e-player --data-dir DIR");
        return 2;
    }
    DesktopSession desktop;
    // Ends with status 0 before any window, database or player core exists.
    if (desktop.begin() == DesktopSession::Start::HandedOver) {
        say("handed over");
        return 0;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("KARVO CD"));
    window.setGeometry(10, 23, 550, 200);
    window.show();

    auto drive = std::make_unique<ImageDrive>(systemClock());
    CdDriver cd(std::move(drive), std::make_unique<NullSink>(systemClock()), systemClock());
    Database db;
    DatabaseFiles databaseFiles(*dataDir);
    DataDirFiles files(databaseFiles);
    LoggingView view;
    LoggingPrompts prompts;
    FixedRandom random;
    // Declared after everything passed to it, so it is destroyed before them.
    PlayerCore core(cd, db, files, view, prompts, random);
    core.setScreenSaver(&desktop.screenSaver());
    if (const SetUpResult set = core.setUp(); !set.ok) {
        say("set-up failed: " + set.error);
        return 1;
    }
    QTimer tick;
    // The first tick comes from the event loop, about a third of a second after it starts; the
    // timer is declared after the core and so is destroyed first.
    QObject::connect(&tick, &QTimer::timeout, [&] { core.tick(); });
    tick.start(333);

    CoreRemote remote(core, cd);
    // Track 1 alone has lyrics; any other current track gives an empty string.
    remote.lyricsText = [&]() -> std::string { return core.order().currentTrack() == 1 ? "la la la" : ""; };
    WindowHooks hooks;
    hooks.raise = [&](const QString& activationToken) {
        window.raise();
        window.activateWindow();
        const QRect g = window.geometry();
        // The geometry is read after raising and leaves out any window frame: unmoved, the line
        // starts "raised 10 23 550 200". The token is filled in last, so a "%1" inside it stays as
        // text.
        say(QStringLiteral("raised %1 %2 %3 %4 token \"%5\"")
                .arg(g.x())
                .arg(g.y())
                .arg(g.width())
                .arg(g.height())
                .arg(activationToken)
                .toStdString());
    };
    hooks.hasCommand = [](int id) { return id == 1050; };
    hooks.runCommand = [](int id) { say("command " + std::to_string(id)); };
    // Makes app.exec() return, so the shutdown steps after it still run.
    hooks.quit = [&] { app.quit(); };
    desktop.publish(remote, hooks);
    say("ready");

    const int status = app.exec();
    core.closeQuery();
    core.shutdown();
    // Printed after shutdown() has returned, so a reader of this line knows that the core has
    // finished its closing work.
    say("ended");
    return status;
}
