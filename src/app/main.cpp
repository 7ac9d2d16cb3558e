#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "cd/alsa_sink.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "database/database.h"
#include "database/database_files.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/ui/qt_prompts.h"
#include "player/data_dir_files.h"
#include "player/player_core.h"
#include "player/player_view.h"
#include "platform/random.h"

namespace karvo {
namespace {

constexpr int kTickMs = 333;  // timer 1001

int fail(const std::string& message) {
    std::fprintf(stderr, "karvo: %s\n", message.c_str());
    return 1;
}

// A plain window until the main window is built: the caption, the time
// display and the transport keys. It opens no secondary windows yet, so a
// request for one leaves the drive with the player.
class PlainPlayerWindow final : public QWidget, public PlayerView {
public:
    PlainPlayerWindow() {
        setWindowTitle("KARVO CD");
        auto* layout = new QVBoxLayout(this);
        display_ = new QLabel(this);
        display_->setAlignment(Qt::AlignCenter);
        display_->setMinimumWidth(300);
        layout->addWidget(display_);
        buttons_ = new QLabel(this);
        layout->addWidget(buttons_);
    }
    void attach(PlayerCore* core) {
        core_ = core;
        const auto key = [this](const char* sequence, auto command) {
            connect(new QShortcut(QKeySequence(sequence), this), &QShortcut::activated, this, command);
        };
        key("Space", [this] { core_->playPause(); });
        key("S", [this] { core_->stop(); });
        key("N", [this] { core_->next(); });
        key("P", [this] { core_->prev(); });
        key("R", [this] { core_->repeat(); });
        key("Left", [this] { core_->Seek(-1); });
        key("Right", [this] { core_->Seek(+1); });
        key("T", [this] { core_->toggleElapsedMode(); });
    }

    void setCaption(std::string_view text) override { setWindowTitle(QString::fromUtf8(text.data(), text.size())); }
    void setButtonBitmap(ButtonId button, std::string_view name) override {
        if (button == ButtonId::Play) buttons_->setText(QString::fromUtf8(name.data(), name.size()));
    }
    void setModeButton(ModeState) override {}
    void setMenuCheck(MenuCheck, bool) override {}
    void enableImportDatabase(bool) override {}
    void setTrackList(std::span<const int>) override {}
    void selectTrack(std::optional<int>) override {}
    void showTimeText(std::string_view text, bool) override {
        display_->setText(QString::fromUtf8(text.data(), text.size()));
    }
    void clearStatusArea() override {}
    void drawStatusWord(std::string_view text, int) override {
        display_->setText(QString::fromUtf8(text.data(), text.size()));
    }
    void redrawVolumeKnob(bool) override {}
    void invalidate(bool) override { update(); }
    void invalidateLyrics(int) override {}
    void rebuildLyricsSurface() override {}
    void setWindowSize(int, int) override {}
    void placeWindow(int left, int top, int, int) override { move(left, top); }
    void restoreWindow() override { showNormal(); }
    void drawPlaylistRuler(std::span<const int>, bool) override {}
    void drawTrackRuler(std::optional<int>) override {}
    void showPlaylistPosition(std::span<const int>, int, DiscPosition) override {}
    void openProgramWindow() override { releaseDrive(); }
    void openDiscViewer() override {}
    void openLyricsWindow(int) override { releaseDrive(); }
    void openTimingDialog(int) override { releaseDrive(); }
    void openSyllableDialog(int) override { releaseDrive(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (core_) core_->closeQuery();
        event->accept();
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && core_) core_->setIconic(isMinimized());
        QWidget::changeEvent(event);
    }

private:
    void releaseDrive() {
        QTimer::singleShot(0, this, [this] { core_->setSecondaryWindowOpen(false); });
    }

    PlayerCore* core_ = nullptr;
    QLabel* display_ = nullptr;
    QLabel* buttons_ = nullptr;
};

// SIGTERM arrives on a socket so that the save runs on the GUI thread.
int termSocket[2] = {-1, -1};
void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(termSocket[0], &byte, 1);
}

int run(int argc, char** argv) {
    bool missingDataDir = false, missingDrive = false;
    const std::optional<std::string> dataDirOption = takeDataDirOption(argc, argv, &missingDataDir);
    const std::optional<std::string> driveOption = takeDriveOption(argc, argv, &missingDrive);
    if (missingDataDir) return fail("--data-dir needs a folder");
    if (missingDrive) return fail("--drive needs a device or an image file");

    QApplication app(argc, argv);
    const std::string dataDir = resolveDataDir(dataDirOption, processEnvironment());
    std::string error;
    if (dataDir.empty()) return fail("no data folder: set --data-dir, KARVO_HOME or HOME");
    if (!ensureDataDir(dataDir, &error)) return fail(error);

    DatabaseFiles databaseFiles(dataDir);
    DataDirFiles files(databaseFiles);
    const std::string winIni = databaseFiles.pathOf("WIN.INI");
    Clock& clock = systemClock();
    std::unique_ptr<Drive> drive = ChooseDrive(DriveRequest{driveOption, winIni, true}, clock, &error);
    if (!drive) return fail(error);
    silenceAlsaErrors();
    CdDriver cd(std::move(drive), openSoundSink(clock), clock, CdDriverConfig{winIni});

    Database db;
    PlainPlayerWindow window;
    QtPrompts prompts(&window);
    TimeSeededRandom random;
    PlayerCore core(cd, db, files, window, prompts, random);
    window.attach(&core);
    if (const SetUpResult started = core.setUp(); !started.ok) return fail(started.error);

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&core] { core.tick(); });
    timer.start(kTickMs);

    const auto endSession = [&core, &files] {
        if (!core.sessionEnd()) std::fprintf(stderr, "karvo: %s", files.lastError().c_str());
    };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&](QSessionManager&) { endSession(); });
    std::unique_ptr<QSocketNotifier> termNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, termSocket) == 0) {
        termNotifier = std::make_unique<QSocketNotifier>(termSocket[1], QSocketNotifier::Read);
        QObject::connect(termNotifier.get(), &QSocketNotifier::activated, [&] {
            char byte;
            [[maybe_unused]] ssize_t n = ::read(termSocket[1], &byte, 1);
            endSession();
            app.quit();
        });
        std::signal(SIGTERM, onTerm);
    }

    window.show();
    app.exec();
    timer.stop();
    if (!core.shutdown()) std::fprintf(stderr, "karvo: %s", files.lastError().c_str());
    return 0;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
