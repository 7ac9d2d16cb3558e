// karvo-sync-log: plays a track with its song through the player, the idle
// work and the lyric band drawn off screen, as the program does, and logs
// for each syllable the play clock of the first frame that draws it at or
// left of the now line. Also reports the frame rate and the CPU it took.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cd/alsa_sink.h"
#include "cd/sound_output.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "cd/pulse_sink.h"
#include "database/database.h"
#include "database/database_files.h"
#include "lyrics/song_files.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/sync_log.h"
#include "lyrics/ui/frame_pacer.h"
#include "lyrics/ui/sing_along_display.h"
#include "lyrics/ui/stage_window.h"
#include "platform/clock.h"
#include "platform/own_settings.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "player/player_core.h"
#include "player/player_services.h"
#include "player/player_view.h"
#include "stderr_prompts.h"

namespace karvo {
namespace {

// Printed whole whenever parse() gives nothing; there is no message for the single mistake.
constexpr const char* kUsage =
    "usage: karvo-sync-log --drive IMAGE --data-dir DIR --track N [--seconds S] [--log FILE] [--audio A]\n"
    "                      [--stage Scroll|Lines [--stage-log FILE]]\n"
    "       karvo-sync-log --drive IMAGE --data-dir DIR --stopped S\n"
    "Plays track N for S seconds (default: to its end) and logs, per syllable, the play clock of the\n"
    "first frame that draws it at the now line and the difference from its time (ms).\n"
    "--stopped S  the disc loaded and nothing playing for S seconds: the CPU that takes\n"
    "--audio A    pulse (the sound server), alsa, null (silent, paced by the clock) or auto\n"
    "--silent     the same as --audio null\n"
    "--stage S    the stage display full screen on the primary screen too, in style S; its\n"
    "             syllables' arrival at its now line (Scroll) and its paints are logged too\n"
    "The data directory is only read; the lyrics delay of its WIN.INI ([Karvo CD] Lyrics Delay) applies.\n";
// In milliseconds, so about three ticks a second. Each tick runs the player core, wakes the pacer
// and, on a sound server, takes one latency sample.
constexpr int kTickMs = 333;

// A run either plays a track or stands idle. With both --track and --stopped given, the track wins
// and stoppedSeconds is not used.
struct Options {
    std::string drive;
    std::string dataDir;
    // Below 1 means nothing is played, which parse() accepts only together with a --stopped time
    // above 0.
    int track = 0;
    double seconds = 0;  // 0: to the end of the track
    double stoppedSeconds = 0;
    std::string logPath;
    SoundOutput output = SoundOutput::Automatic;
    // Empty means no stage window; --stage-log then has no effect.
    std::optional<StageStyle> stage;
    std::string stageLogPath;
};

// Takes the text as a whole or not at all: "1.5" gives 1.5, while "12x" stops before its end and
// is refused, as are an empty text and a negative number.
std::optional<double> number(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// Gives nothing on the first argument that does not fit, and run() answers with the usage text.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        std::optional<std::string_view> v;
        // The one option without a value, so it is handled before the next argument is taken as
        // one.
        if (a == "--silent") {
            o.output = SoundOutput::Null;
            continue;
        }
        if (!(v = value())) return std::nullopt;
        if (a == "--drive") {
            o.drive = *v;
        } else if (a == "--data-dir") {
            o.dataDir = *v;
        } else if (a == "--log") {
            o.logPath = *v;
        } else if (a == "--audio") {
            const auto output = parseSoundOutput(*v);
            if (!output) return std::nullopt;
            o.output = *output;
        } else if (a == "--stage") {
            if (!(o.stage = stageStyleNamed(*v))) return std::nullopt;
        } else if (a == "--stage-log") {
            o.stageLogPath = *v;
        } else if (a == "--track" || a == "--seconds" || a == "--stopped") {
            // The three numeric options share one reading. A track number with a fraction is cut,
            // so "2.7" means track 2.
            const auto n = number(*v);
            if (!n) return std::nullopt;
            if (a == "--track") o.track = static_cast<int>(*n);
            if (a == "--seconds") o.seconds = *n;
            if (a == "--stopped") o.stoppedSeconds = *n;
        } else {
            return std::nullopt;
        }
    }
    // The drive and the data folder are required in both modes, so that a measurement does not
    // quietly fall back on some other disc or data.
    if (o.drive.empty() || o.dataDir.empty() || (o.track < 1 && o.stoppedSeconds <= 0)) return std::nullopt;
    return o;
}

// The data files, read and never written: a measurement changes nothing.
class ReadOnlyFiles final : public PlayerFiles {
public:
    explicit ReadOnlyFiles(const std::string& dataDir) : files_(dataDir) {}
    // Reports success without making anything, so that the player core carries on as if the
    // folders were there.
    bool makeSongDirectories() override { return true; }
    std::string loadDatabase(Database& db) override {
        // Read only: a damaged file is neither set aside nor written over.
        DatabaseContent content = readDatabaseFiles(systemFileSystem(), files_.dataDir(), OpenMode::ReadOnly);
        db.discs = std::move(content.discs);
        db.tracks = std::move(content.tracks);
        return {};
    }
    // Also claims success: the core sees no failed save, and its changes stay in memory until the
    // tool ends.
    bool saveDatabase(const Database&) override { return true; }
    SettingsRecord loadSettings() override {
        return readSettingsFile(systemFileSystem(), files_.pathOf(kSettingsFileName)).record;
    }
    bool saveSettings(const SettingsRecord&) override { return true; }
    bool oldDatabaseExists() override { return false; }

private:
    DatabaseFiles files_;
};

// Stands in for the main window when the song files need the poll timer stopped. The timer here is
// the tool's own tick, so while it is stopped neither the core nor the latency sampling runs.
// Nothing is stored.
class TickHost final : public SongHost {
public:
    explicit TickHost(QTimer& tick) : tick_(tick) {}
    void stopPollTimer() override { tick_.stop(); }
    void startPollTimer() override { tick_.start(); }
    void storeCurrentDisc() override {}
    std::string caption() override { return caption_; }
    void setCaption(std::string_view text) override { caption_ = text; }

private:
    QTimer& tick_;
    // Held here because there is no title bar; a caption that was set can be read back.
    std::string caption_ = "KARVO CD";
};

// A main window without a screen: the lyric band is painted off screen and
// counted, everything else is dropped.
class HeadlessWindow final : public QuietPlayerView {
public:
    // Set by run() to rebuild the lyric display. The window is created before the display, so it
    // may be empty, and rebuildLyricsSurface() tests for that.
    std::function<void()> rebuild;
    // The size the band is laid out for: the clientSize hook reads it, and the two overrides below
    // change it when the core asks for another size.
    int width = 640;
    int height = 200;

    void rebuildLyricsSurface() override {
        if (rebuild) rebuild();
    }
    void setWindowSize(int w, int h) override { width = w, height = h; }
    void placeWindow(int, int, int w, int h) override { width = w, height = h; }
};

// User and system time of the whole process with its threads, in seconds. 1 s and 500000 us of
// user time with 0 s and 250000 us of system time give 1.75.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wires the player together, then leaves the work to the tick timer. The first ticks wait for the
// disc, one tick starts the play and the clocks, later ones sample, and finish() prints the
// figures and ends the event loop.
int run(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Without a display the tool still has to run, so Qt is told to draw in memory. This must come
    // before the QApplication, which picks its platform when it is built. A platform set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock& clock = systemClock();

    std::string error;
    auto drive = openNamedDrive(options->drive, clock, &error);
    if (!drive) {
        std::fprintf(stderr, "karvo-sync-log: %s\n", error.c_str());
        return 1;
    }
    // Before the sink is opened, so that it is already in force when ALSA is tried.
    silenceAlsaErrors();
    std::unique_ptr<AudioSink> sink = openSoundSink(clock, options->output);
    // The sound server's latency is sampled at each tick of the play.
    const auto* server = dynamic_cast<const PulseSink*>(sink.get());
    // `server` is null for the other outputs, and the list then stays empty. The pointer still
    // holds after the sink moves into the driver, since that hands over ownership and not the
    // object itself.
    std::vector<int64_t> latenciesUs;
    // Has to come before the next line, which leaves `sink` empty.
    std::printf("output: %s\n", sink->name().c_str());
    CdDriver cd(std::move(drive), std::move(sink), clock);

    Database db;
    ReadOnlyFiles files(options->dataDir);
    SyncLog log;
    HeadlessWindow window;
    StderrPrompts prompts("karvo-sync-log");
    TimeSeededRandom random;
    PlayerCore core(cd, db, files, window, prompts, random);
    QTimer tick;
    tick.setInterval(kTickMs);
    TickHost host(tick);
    int frames = 0;
    SingAlongWindow hooks;
    hooks.clientSize = [&] { return QSize(window.width, window.height); };
    // Each report of a changed band counts as one frame; what changed does not matter here.
    hooks.bandChanged = [&](LyricCopy, const QRegion&, const ChangedCells&, const DrawList*) { ++frames; };
    SingAlongDisplay display(core, db, cd, clock, prompts, random, host,
                             std::filesystem::path(options->dataDir) / "SONGS", hooks);
    display.setSyncLog(&log);
    // The singer's delay, as the program applies it.
    const int delayMs = readOwnSettings(DatabaseFiles(options->dataDir).pathOf("WIN.INI")).lyricsDelayMs;
    display.idleAction().setLyricsDelay(delayMs);
    // The log and the idle action get the same delay, so that the log measures against the times
    // the display works with.
    log.setLyricsDelay(delayMs);
    core.setLyricsSource(&display.lyrics());
    // Connected before setUp() below, so a rebuild the core asks for while it sets up reaches the
    // display.
    window.rebuild = [&] { display.rebuild(); };
    FramePacer& pacer = display.pacer();
    // Measured beside the band: one view of the same rounds more. Its
    // settings are the defaults; nothing is written.
    std::unique_ptr<StageDisplay> stage;
    // A log of its own, so that the arrivals on the stage do not mix with those in the band. It is
    // filled only with --stage.
    SyncLog stageLog;
    if (options->stage) {
        stage = std::make_unique<StageDisplay>(core, display, std::string());
        stage->setStyle(*options->stage);
        stage->setSyncLog(&stageLog);
    }

    const SetUpResult set = core.setUp();
    if (!set.ok) {
        std::fprintf(stderr, "karvo-sync-log: %s\n", set.error.c_str());
        return 1;
    }

    // Both starting values are taken when the disc is ready, so the set-up and the wait for the
    // disc stay out of the frame rate and the CPU share.
    int64_t startUs = 0;
    double startCpu = 0;
    bool started = false;
    const int64_t setUpUs = clock.nowUs();
    // The end can come twice, from the timer and from a track that stops early. This lets the
    // first one through and drops the second.
    bool done = false;
    auto finish = [&](int status) {
        if (done) return;
        done = true;
        const double wallS = (clock.nowUs() - startUs) / 1e6;
        const double cpuS = cpuSeconds() - startCpu;
        if (options->track >= 1) {
            if (!options->logPath.empty()) {
                std::ofstream out(options->logPath);
                log.write(out);
            }
            std::printf("syllables %zu, largest difference %d ms at the now line, largest lag %d ms after the time\n",
                        log.entries().size(), log.largestDifferenceMs(), log.largestLagMs());
            std::printf("frames %d in %.1f s: %.1f a second\n", frames, wallS, frames / wallS);
            if (!latenciesUs.empty()) {
                // Sorted so that the ends are the smallest and the largest and the middle is the
                // median. With 5 samples that is index 2; with 4 it is also index 2, the higher of
                // the middle two.
                std::sort(latenciesUs.begin(), latenciesUs.end());
                std::printf("server latency %.1f to %.1f ms, median %.1f ms (%zu samples)\n", latenciesUs.front() / 1e3,
                            latenciesUs.back() / 1e3, latenciesUs[latenciesUs.size() / 2] / 1e3, latenciesUs.size());
            }
        }
        // The window is asked for as well as the stage, since its paint figures are read through
        // it.
        if (stage && stage->window()) {
            if (!options->stageLogPath.empty()) {
                std::ofstream out(options->stageLogPath);
                stageLog.write(out);
            }
            const StageWindow::PaintStats& paints = stage->window()->paintStats();
            const QSize size = stage->window()->size();
            // Lines has no now line to arrive at.
            if (*options->stage == StageStyle::Scroll)
                std::printf("stage %dx%d: syllables %zu, largest difference %d ms at the now line, largest lag %d ms\n",
                            size.width(), size.height(), stageLog.entries().size(), stageLog.largestDifferenceMs(),
                            stageLog.largestLagMs());
            // The time per paint is the total divided by the count: 300000 us over 200 paints
            // print as 1.50 ms. With no paints 0.0 is printed instead of dividing by zero.
            std::printf("stage paints %d in %.1f s: %.1f a second, %.2f ms each, a new frame painted within %.1f ms\n",
                        paints.paints, wallS, paints.paints / wallS,
                        paints.paints ? paints.paintUs / 1000.0 / paints.paints : 0.0, paints.worstWaitUs / 1000.0);
        }
        // 0.6 s of CPU in 30 s print as 2.00 %. The time of several threads adds up, so the figure
        // can pass 100.
        std::printf("cpu %.2f s in %.1f s: %.2f %% of a core\n", cpuS, wallS, 100.0 * cpuS / wallS);
        // The player is shut down while the event loop still runs; exit() then makes exec() return
        // the status, which becomes that of the program.
        core.shutdown();
        app.exit(status);
    };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The core goes first, so that the pacer wakes to the state this tick has produced.
        core.tick();
        pacer.wake();
        if (started) {
            // A negative latency means there was no reading, and it is left out so that it does
            // not spoil the lowest value and the median.
            if (server && core.playStarted())
                if (const int64_t us = server->latencyUs(); us >= 0) latenciesUs.push_back(us);
            if (options->track >= 1 && !core.playStarted()) finish(0);  // play ended early
            return;
        }
        // The disc becomes ready during the ticks, so it is asked for at each one. After
        // 10,000,000 us, 10 seconds since the set-up, the tool gives up with status 1.
        if (!core.discLoaded()) {
            if (clock.nowUs() - setUpUs > 10'000'000) {
                std::fputs("karvo-sync-log: no disc became ready\n", stderr);
                finish(1);
            }
            return;
        }
        // Set before anything else in this part, so that the ticks that follow take the branch
        // above and the play is started once.
        started = true;
        // Opened before the clocks are read, so the call itself does not count in the figures.
        if (stage) stage->setOpen(true);
        startUs = clock.nowUs();
        startCpu = cpuSeconds();
        double seconds = options->stoppedSeconds;
        if (options->track >= 1) {
            // Can be checked only now, as the number of tracks is known once the disc is loaded.
            if (options->track > core.disc().trackCount) {
                std::fprintf(stderr, "karvo-sync-log: the disc has no track %d\n", options->track);
                finish(1);
                return;
            }
            core.trackChosen(options->track);
            pacer.wake();
            // Without --seconds the timer is set half a second short of the track's length: a
            // track of 200 s runs for 199.5 s, so the figures are taken while it still plays.
            seconds = options->seconds > 0 ? options->seconds : core.disc().track(options->track).length - 0.5;
        }
        // The lambda refers to finish() as a local of run(), which holds because run() does not
        // return before exec() does. The seconds are turned into whole milliseconds: 199.5 becomes
        // 199500.
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { finish(0); });
    });
    // The first tick comes once exec() runs the event loop, by which time everything it touches
    // has been set up.
    tick.start();
    return app.exec();
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
