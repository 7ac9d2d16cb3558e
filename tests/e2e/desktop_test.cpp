// The player as other programs reach it: karvo-ctl, playerctl and dbus-send
// against a running player with a disc image in its virtual tray, each test
// on its own private session bus and X server (run_session.sh).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cd/cue_image.h"
#include "support/temp_dir.h"

namespace {

using karvo::test::freshTestDir;

QString env(const char* name) { return qEnvironmentVariable(name); }

// `status` is the exit code, or -1 when the program did not start, did not end in time or crashed,
// so a check against 0 or 1 also catches those cases.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most `timeoutMs`).
Result run(const QString& program, const QStringList& args, int timeoutMs = 10000, const QString& cwd = {}) {
    QProcess p;
    if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
    p.start(program, args);
    Result r;
    // Start and finish are waited for separately, with the full limit for either one.
    if (!p.waitForStarted(timeoutMs) || !p.waitForFinished(timeoutMs)) {
        // The killed program is reaped before `p` goes out of scope. `status` keeps its -1, and
        // `err` names the command line for the failure message.
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish: ") + program + u' ' + args.join(u' ');
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Trimming removes the final newline, so tests compare with the bare text; it also takes
    // blanks off both ends of the output.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

Result ctl(const QStringList& args) { return run(env("KARVO_CTL"), args); }
// Names the player, so that playerctl does not pick another one.
Result playerctl(const QStringList& args) {
    return run(QStringLiteral("playerctl"), QStringList{"-p", "karvo"} + args);
}

// A program that keeps running while the test talks to it; its stdout is
// collected line by line.
class Running {
public:
    // Returns without waiting for the program to come up. A test calls waitFor() with the first
    // line it expects before it relies on the program.
    Running(const QString& program, const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.start(program, args);
    }
    // A failed ASSERT leaves the test early, and this still ends the program, so it cannot linger
    // on the bus.
    ~Running() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    // Waits until a line starting with `prefix` has been printed; the line,
    // or an empty text after `timeoutMs`.
    QString waitFor(const QString& prefix, int timeoutMs = 8000) {
        QElapsedTimer t;
        t.start();
        // The whole output so far is searched on every round, from its beginning. A line printed
        // before the call counts too, and of several matches the first is returned; to see that
        // something happened again, compare countOf() before and after.
        for (;;) {
            for (const QString& line : lines())
                if (line.startsWith(prefix)) return line;
            // Tested after the search, so the output is looked through at least once, and a
            // program that has ended does not use up the full limit.
            if (t.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning) return {};
            process_.waitForReadyRead(100);
        }
    }
    QStringList lines() {
        // Reads on until 10 ms pass without new output. No event loop runs during a test, so these
        // waiting calls are also what makes QProcess take data from the pipe.
        while (process_.waitForReadyRead(10)) {
        }
        // Output is appended to what came earlier and split afresh, so a line that arrived in two
        // pieces is whole in the next answer.
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_.split(u'\n', Qt::SkipEmptyParts);
    }
    int countOf(const QString& prefix) {
        int n = 0;
        for (const QString& line : lines()) n += line.startsWith(prefix);
        return n;
    }
    // Hands out everything written to stderr so far, not just the news since the last call. It
    // does not wait for more.
    QString errors() { return err_ += QString::fromUtf8(process_.readAllStandardError()); }
    // Exit status once it ends by itself within `timeoutMs`; -1 otherwise.
    int waitForEnd(int timeoutMs = 8000) {
        // QProcess also answers false here for a process it already knows to have ended, so call
        // this while the program still counts as running, not after a wait that has seen its end.
        if (!process_.waitForFinished(timeoutMs)) return -1;
        lines();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
    QString out_, err_;
};

// Polls `check` until it holds, at most `timeoutMs`.
template <class F>
bool eventually(F check, int timeoutMs = 8000) {
    QElapsedTimer t;
    t.start();
    // The check runs at least once and is followed by a pause of 100 ms. Many checks start a
    // program themselves, and that time counts towards the limit as well.
    while (!check()) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(100);
    }
    return true;
}

QStringList playerArgs(const std::filesystem::path& dir) {
    return {QStringLiteral("--data-dir"), QString::fromStdString((dir / "data").string())};
}

// Three tracks of 20, 15 and 4 seconds: the disc key is "20154". Long
// enough that no track ends while a test looks at it.
std::string writeDisc(const std::filesystem::path& dir) {
    std::vector<karvo::TrackSamples> tracks;
    // Stereo at 44100 Hz takes two samples per frame, so 20 seconds are 20 * 44100 * 2 = 1,764,000
    // samples, here all zero: silence.
    for (int seconds : {20, 15, 4}) tracks.emplace_back(size_t(seconds) * 44100 * 2, int16_t(0));
    const std::string cue = (dir / "disc.cue").string();
    std::string error;
    EXPECT_TRUE(karvo::writeCueImage(cue, tracks, &error)) << error;
    return cue;
}

// Gives a test its own directory and a player that has reported ready. gtest builds a new fixture
// for each test, so the player ends with it through ~Running and no state carries over.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = freshTestDir();
        player_ = std::make_unique<Running>(env("KARVO_E2E_PLAYER"), playerArgs(dir_));
        // A fatal failure in SetUp makes gtest skip the test body, so no test talks to a player
        // that did not start.
        ASSERT_FALSE(player_->waitFor("ready").isEmpty()) << player_->errors().toStdString();
    }

    void loadDisc() {
        // The load command may return before the disc is in, so the tray is polled afterwards. The
        // ASSERTs here leave this helper but not the test that called it.
        const Result load = ctl({"load", QString::fromStdString(writeDisc(dir_))});
        ASSERT_EQ(load.status, 0) << load.err.toStdString();
        ASSERT_TRUE(eventually([] { return ctl({"disc-loaded"}).out == u"1"; }));
    }

    std::filesystem::path dir_;
    std::unique_ptr<Running> player_;
};

struct Expect {
    QStringList args;
    int status;
    const char* out;  // exact stdout; for errors, a piece of stderr
};

void expectAll(const std::vector<Expect>& cases) {
    for (const Expect& c : cases) {
        const Result r = ctl(c.args);
        // Cut to 60 characters because one row passes a program of 1000 digits.
        const std::string what = "karvo-ctl " + c.args.join(u' ').left(60).toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\nstdout: " << r.out.toStdString()
                                      << "\nstderr: " << r.err.toStdString();
        // Success demands the exact output. Failure demands silence on stdout, so a script cannot
        // take an error text for an answer, and looks for `out` as a part of stderr, which leaves
        // the rest of the wording free.
        if (c.status == 0) {
            EXPECT_EQ(r.out.toStdString(), c.out) << what;
        } else {
            EXPECT_TRUE(r.out.isEmpty()) << what << " printed " << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.out))) << what << "\nstderr: " << r.err.toStdString();
        }
    }
}

TEST_F(Desktop, WithoutDiscMessagesAnswerEmptyOrWithErrors) {
    expectAll({
        {{"track-count"}, 0, "0"},
        {{"disc-loaded"}, 0, "0"},
        {{"disc-index"}, 0, "-1"},
        {{"track-name", "1"}, 1, "no disc is loaded"},
        {{"track-length", "1"}, 1, "no disc is loaded"},
        {{"disc-record", "0"}, 1, "no disc at index 0"},
        {{"open-lyrics"}, 0, ""},
    });
    // The refusal is the player's own message box; the caller did not wait for it.
    EXPECT_FALSE(player_->waitFor("box Please Insert A CD").isEmpty());
}

TEST_F(Desktop, DiscMessagesAndTheirErrors) {
    loadDisc();
    const QString longProgram(1001, u'1');
    // The rows run in order against one player: "program" returns the 1000 digits that the row
    // before it stored, which also shows that the refused 1001 did not stick. The c_str() of the
    // temporary string stays valid because temporaries live until the whole call to expectAll has
    // returned.
    expectAll({
        {{"track-count"}, 0, "3"},
        {{"track-name", "2"}, 0, "No Name"},
        {{"track-length", "2"}, 0, "15"},
        {{"track-length", "3"}, 0, "4"},
        {{"disc-index"}, 0, "0"},
        {{"track-name", "0"}, 1, "track 0 is not in 1..3"},
        {{"track-name", "4"}, 1, "track 4 is not in 1..3"},
        {{"track-length", "-1"}, 1, "track -1 is not in 1..3"},
        {{"track-name", "two"}, 1, "not a whole number"},
        {{"disc-record", "1"}, 1, "no disc at index 1"},
        {{"disc-record", "-1"}, 1, "no disc at index -1"},
        {{"set-program", longProgram}, 1, "1001 bytes"},
        {{"set-program", QString(1000, u'2')}, 0, ""},
        {{"program"}, 0, std::string(1000, '2').c_str()},
        {{"command", "9999"}, 1, "no command 9999"},
        {{"track-count", "3"}, 1, "takes no argument"},
        {{"rewind"}, 1, "unknown command"},
    });
    const Result record = ctl({"disc-record", "0"});
    ASSERT_EQ(record.status, 0) << record.err.toStdString();
    // The key is the first line and so has no newline before it; the title is matched with
    // newlines on both sides to pin down the whole line.
    EXPECT_TRUE(record.out.startsWith(u"discKey: 20154\n")) << record.out.toStdString();
    EXPECT_TRUE(record.out.contains(u"\ntitle: No Title\n")) << record.out.toStdString();
}

TEST_F(Desktop, SetProgramThenUseProgramSwitchesTheOrder) {
    loadDisc();
    // Two digits per track: 03, then 02.
    ASSERT_EQ(ctl({"set-program", "0302"}).status, 0);
    EXPECT_EQ(ctl({"program"}).out, u"0302");
    // Not stored until the switch.
    EXPECT_TRUE(ctl({"disc-record", "0"}).out.contains(u"\nprgList: \n"));
    // Setting the program must not switch the mode by itself; that is left to use-program below.
    EXPECT_EQ(player_->countOf("mode 1"), 0);

    ASSERT_EQ(ctl({"use-program"}).status, 0);
    EXPECT_FALSE(player_->waitFor("mode 1").isEmpty());
    const QString record = ctl({"disc-record", "0"}).out;
    EXPECT_TRUE(record.contains(u"\nprgList: 0302\n")) << record.toStdString();
    EXPECT_TRUE(record.contains(u"\nprogram: true\n")) << record.toStdString();
    EXPECT_TRUE(record.contains(u"\nshuffle: false\n")) << record.toStdString();

    // The order follows the program at once: NEXT plays 3, then 2.
    for (const char* track : {"3", "2"}) {
        // Waiting for the track to change before the next round matters: a second "next" sent too
        // early would skip past the 3 before it was seen. On a disc played in plain order the
        // first step would give 2.
        ASSERT_EQ(playerctl({"next"}).status, 0);
        EXPECT_TRUE(eventually([&] {
            return playerctl({"metadata", "xesam:trackNumber"}).out == QLatin1String(track);
        })) << "track "
            << track << ", playing " << playerctl({"metadata", "xesam:trackNumber"}).out.toStdString();
    }

    // With Program set, resetting the mode leaves the button on PROGRAM.
    const int modeLines = player_->lines().filter(QStringLiteral("mode ")).size();
    ASSERT_EQ(ctl({"reset-mode"}).status, 0);
    // Sent after reset-mode, so that waiting for its line gives the player time to print a mode
    // line first, if it were going to.
    ASSERT_EQ(ctl({"repaint"}).status, 0);
    EXPECT_FALSE(player_->waitFor("repaint erase").isEmpty());
    EXPECT_EQ(player_->lines().filter(QStringLiteral("mode ")).size(), modeLines);
}

TEST_F(Desktop, WindowMessagesReachTheWindow) {
    loadDisc();
    struct Case {
        const char* command;
        const char* shown;
    };
    const Case cases[] = {
        {"reload-lyrics-font", "lyrics surface"},
        {"open-database", "open viewer"},
        {"open-timing", "box Please Define Lyrics First"},
        {"open-syllables", "box Please Time Lyrics First"},
    };
    // The new disc autoplays, so a current track exists for the editors.
    ASSERT_TRUE(eventually([] { return playerctl({"status"}).out == u"Playing"; }));
    for (const Case& c : cases) {
        // The same text may have been printed before, for instance while the disc was loaded, so
        // only a rise in the count proves that this command had an effect.
        const int before = player_->countOf(QString::fromLatin1(c.shown));
        const Result r = ctl({QString::fromLatin1(c.command)});
        EXPECT_EQ(r.status, 0) << c.command << ": " << r.err.toStdString();
        EXPECT_TRUE(eventually([&] { return player_->countOf(QString::fromLatin1(c.shown)) > before; }, 3000))
            << c.command << " did not show " << c.shown;
    }
    ASSERT_EQ(ctl({"open-lyrics"}).status, 0);
    EXPECT_FALSE(player_->waitFor("open lyrics 1").isEmpty());
    ASSERT_EQ(ctl({"command", "1050"}).status, 0);
    EXPECT_FALSE(player_->waitFor("command 1050").isEmpty());
}

TEST_F(Desktop, VirtualTrayOpensAndCloses) {
    loadDisc();
    ASSERT_EQ(ctl({"open-drawer"}).status, 0);
    // The command's success does not mean that the disc is gone already, hence the polling.
    EXPECT_TRUE(eventually([] { return ctl({"disc-loaded"}).out == u"0"; }));
    EXPECT_EQ(ctl({"track-count"}).out, u"0");
    ASSERT_EQ(ctl({"close-drawer"}).status, 0);
    EXPECT_TRUE(eventually([] { return ctl({"disc-loaded"}).out == u"1"; }));
    // Still the same stored disc.
    EXPECT_EQ(ctl({"disc-index"}).out, u"0");

    // A path from where karvo-ctl runs, not where the player runs.
    ASSERT_EQ(ctl({"open-drawer"}).status, 0);
    ASSERT_TRUE(eventually([] { return ctl({"disc-loaded"}).out == u"0"; }));
    // The bus service refuses relative paths, so karvo-ctl has to complete "disc.cue" from its own
    // working directory, set to the test's directory here, before it sends the request.
    const Result relative = run(env("KARVO_CTL"), {"load", "disc.cue"}, 10000, QString::fromStdString(dir_.string()));
    ASSERT_EQ(relative.status, 0) << relative.err.toStdString();
    EXPECT_TRUE(eventually([] { return ctl({"disc-loaded"}).out == u"1"; }));

    // A file that does not exist must fail in the command itself, with a message, and not quietly
    // inside the player later on.
    const Result missing = ctl({"load", QString::fromStdString((dir_ / "absent.cue").string())});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.isEmpty());
}

TEST_F(Desktop, SecondStartRaisesTheFirstAndEnds) {
    // The desktop's leave to take the focus goes with the hand-over.
    QProcessEnvironment launched = QProcessEnvironment::systemEnvironment();
    launched.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("launcher-token-1"));
    // Started with the same data directory and on the same bus as the fixture's player.
    Running second(env("KARVO_E2E_PLAYER"), playerArgs(dir_), launched);
    EXPECT_EQ(second.waitForEnd(), 0) << second.errors().toStdString();
    // The second start announces the hand-over and ends with 0 without having printed "ready", so
    // it never came up as a player of its own.
    EXPECT_EQ(second.countOf("handed over"), 1);
    EXPECT_EQ(second.countOf("ready"), 0);
    // Raised where it was, at its size.
    EXPECT_EQ(player_->waitFor("raised"), u"raised 10 23 550 200 token \"launcher-token-1\"");
    EXPECT_EQ(ctl({"raise"}).status, 0);
    // A raise from karvo-ctl carries no token. The empty quotes show that the launcher's token
    // from the earlier hand-over was not kept and used again.
    EXPECT_EQ(player_->lines().count(u"raised 10 23 550 200 token \"\""), 1);
}

TEST_F(Desktop, PlayerctlDrivesThePlayer) {
    EXPECT_EQ(playerctl({"status"}).out, u"Stopped");
    loadDisc();
    ASSERT_TRUE(eventually([] { return playerctl({"status"}).out == u"Playing"; }));

    const Result meta = playerctl(
        {"metadata", "--format",
         "{{xesam:trackNumber}}|{{xesam:title}}|{{xesam:album}}|{{xesam:artist}}|{{mpris:length}}|{{xesam:asText}}"});
    // Length is in microseconds: the first track's 20 seconds are 20,000,000.
    EXPECT_EQ(meta.out, u"1|No Name|No Title|No Artist|20000000|la la la") << meta.err.toStdString();

    Running follow(QStringLiteral("playerctl"), {"-p", "karvo", "--follow", "status"});
    // The first "Playing" tells that playerctl is following the player. Pausing before that could
    // lose the very change the test waits for.
    ASSERT_FALSE(follow.waitFor("Playing").isEmpty());
    ASSERT_EQ(playerctl({"play-pause"}).status, 0);
    EXPECT_EQ(playerctl({"status"}).out, u"Paused");
    EXPECT_FALSE(follow.waitFor("Paused").isEmpty()) << "no PropertiesChanged for the pause";
    ASSERT_EQ(playerctl({"play-pause"}).status, 0);
    EXPECT_TRUE(eventually([] { return playerctl({"status"}).out == u"Playing"; }));

    ASSERT_EQ(playerctl({"next"}).status, 0);
    EXPECT_TRUE(eventually([] { return playerctl({"metadata", "xesam:trackNumber"}).out == u"2"; }));
    // The first track gave "la la la" above, so an empty answer shows that the text is not carried
    // over to a track without lyrics.
    EXPECT_EQ(playerctl({"metadata", "xesam:asText"}).out, u"");

    bool ok = false;
    const double at = playerctl({"position"}).out.toDouble(&ok);
    EXPECT_TRUE(ok && at >= 0.0 && at <= 15.0) << at;
    Running seeked(QStringLiteral("dbus-monitor"),
                   {"--session", "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'"});
    ASSERT_FALSE(seeked.waitFor("signal").isEmpty());  // its own NameAcquired line comes first
    ASSERT_EQ(playerctl({"position", "2"}).status, 0);
    // The three blanks are how dbus-monitor indents an argument. Two seconds are 2,000,000 µs.
    EXPECT_FALSE(seeked.waitFor("   int64 2000000").isEmpty()) << seeked.lines().join(u'\n').toStdString();
    const double moved = playerctl({"position"}).out.toDouble();
    // Playback goes on between the two commands, so the position may be up to a second past the
    // target but not before it.
    EXPECT_GE(moved, 2.0);
    EXPECT_LE(moved, 3.0);

    ASSERT_EQ(playerctl({"loop", "Playlist"}).status, 0);
    EXPECT_EQ(playerctl({"loop"}).out, u"Playlist");
    ASSERT_EQ(playerctl({"shuffle", "On"}).status, 0);
    EXPECT_EQ(playerctl({"shuffle"}).out, u"On");
    ASSERT_EQ(playerctl({"volume", "0.5"}).status, 0);
    // The tolerance leaves room for a player that stores its volume in steps.
    EXPECT_NEAR(playerctl({"volume"}).out.toDouble(), 0.5, 0.01);
}

TEST(DesktopServices, ScreenSaverHeldWhileThePlayerRuns) {
    Running saver(env("KARVO_E2E_SCREENSAVER"), {});
    // The service must own its name before the player starts, or the player would find nobody to
    // ask.
    ASSERT_FALSE(saver.waitFor("ready").isEmpty());
    Running player(env("KARVO_E2E_PLAYER"), playerArgs(freshTestDir()));
    ASSERT_FALSE(player.waitFor("ready").isEmpty());
    const QString inhibit = saver.waitFor("inhibit");
    ASSERT_FALSE(inhibit.isEmpty());
    // The second word of the line is the cookie that the service handed out for this request.
    const QString cookie = inhibit.section(u' ', 1, 1);

    // Quitting over the bus lets the player shut down in order. Killing it, as ~Running does,
    // would give it no chance to return the cookie.
    const Result quit =
        run(QStringLiteral("dbus-send"), {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.karvo",
                                          "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"});
    ASSERT_EQ(quit.status, 0) << quit.err.toStdString();
    EXPECT_EQ(player.waitForEnd(), 0);
    // The same cookie has to come back, since that is how a screen saver knows which request to
    // lift.
    EXPECT_EQ(saver.waitFor("uninhibit"), QStringLiteral("uninhibit ") + cookie);
}

// The player asks the screen saver without waiting: while a hung service
// sits on the Inhibit call, the player is up and answers on the bus. A
// player that waited for the service would be stuck in start-up for the
// whole call timeout (2 s), beyond this question's 1.5 s.
TEST(DesktopServices, AHungScreenSaverHoldsNothingUp) {
    Running saver(env("KARVO_E2E_SCREENSAVER"), {"--hang"});
    ASSERT_FALSE(saver.waitFor("ready").isEmpty());
    Running player(env("KARVO_E2E_PLAYER"), playerArgs(freshTestDir()));
    // Waits for the service's line and not for the player's "ready", so that the question below is
    // put while the Inhibit call is still unanswered.
    ASSERT_FALSE(saver.waitFor("inhibit pending").isEmpty());
    const Result status = run(QStringLiteral("dbus-send"),
                              {"--session", "--print-reply", "--reply-timeout=1500", "--dest=org.mpris.MediaPlayer2.karvo",
                               "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                               "string:org.mpris.MediaPlayer2.Player", "string:PlaybackStatus"});
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    ASSERT_FALSE(player.waitFor("ready").isEmpty());
    const Result quit =
        run(QStringLiteral("dbus-send"), {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.karvo",
                                          "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"});
    ASSERT_EQ(quit.status, 0) << quit.err.toStdString();
    EXPECT_EQ(player.waitForEnd(), 0);
}

TEST(DesktopServices, WithoutScreenSaverOrBusThePlayerRuns) {
    const QStringList args = playerArgs(freshTestDir());
    // No screen-saver service: no complaint.
    {
        // Lives in a block of its own, so this player is gone before the next one starts with the
        // same arguments.
        Running player(env("KARVO_E2E_PLAYER"), args);
        ASSERT_FALSE(player.waitFor("ready").isEmpty());
        EXPECT_TRUE(player.errors().isEmpty()) << player.errors().toStdString();
    }
    // No session bus: one warning, and the player runs.
    QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
    // A socket path that does not exist makes the connection fail, whereas an unset variable could
    // let the library look for a bus elsewhere.
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    Running player(env("KARVO_E2E_PLAYER"), args, noBus);
    ASSERT_FALSE(player.waitFor("ready").isEmpty());
    const QStringList warnings = player.errors().split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line: the screen saver, MPRIS and the bus service all need the bus, but its
    // absence may be reported just once.
    ASSERT_EQ(warnings.size(), 1) << player.errors().toStdString();
    EXPECT_TRUE(warnings[0].startsWith(u"karvo: no session bus")) << warnings[0].toStdString();
    // A second start without a bus cannot find the first and runs too.
    Running second(env("KARVO_E2E_PLAYER"), args, noBus);
    // The first player is still running at this point, with the same data directory.
    EXPECT_FALSE(second.waitFor("ready").isEmpty());
}

TEST(KarvoCtl, HelpListsEveryCommandAndAMissingPlayerIsAnError) {
    // Help has to work with no player running, as this test starts none.
    const Result help = ctl({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* name :
         {"track-count",   "program",      "track-name",  "track-length",   "set-program", "use-program",
          "reset-mode",    "disc-loaded",  "disc-index",  "disc-record",    "repaint",     "reload-lyrics-font",
          "open-database", "open-lyrics",  "open-timing", "open-syllables", "raise",       "command",
          "open-drawer",   "close-drawer", "load"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(name)))) << name;
    // With no player on the bus, a command must end with status 1 and this exact message, which a
    // script can rely on.
    const Result none = ctl({"track-count"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err.toStdString(), "karvo-ctl: Karvo CD is not running");
    // No command at all is an error, unlike --help, which ends with 0.
    EXPECT_EQ(ctl({}).status, 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the tests because QProcess relies on an application object, which gtest's
    // ready-made main would not provide.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
