// The lyrics commands of the windows: files dropped or chosen, and LRCLIB
// asked on a worker thread, against a local server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QWidget>
#include <fstream>

#include "lyrics/sing_along_player.h"
#include "lyrics/ui/lyric_editors.h"
#include "lyrics/ui/lyrics_exchange_commands.h"
#include "lyrics/ui/lyrics_window.h"
#include "lyrics/ui/tab_strip_window.h"
#include "net/http_client.h"
#include "platform/profile.h"
#include "resources/menus.h"
#include "support/local_http_server.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

using test::LocalHttpServer;

// Hands a message straight to the core as its number, the form the tests use when they call
// message themselves. It keeps only a reference, so the core must outlive it.
struct CoreMessenger final : LyricsMessenger {
    explicit CoreMessenger(PlayerCore& c) : core(c) {}
    void send(LyricsMessage m) override { core.message(static_cast<int32_t>(m)); }
    PlayerCore& core;
};

// Track 1 of the player's disc is current; the commands act on it.
struct Commands : ::testing::Test {
    // Declared first because the members below are built from its parts. Members are destroyed in
    // reverse order, so the player also outlives the editors and commands that refer to it.
    test::SingAlongPlayer p;
    QWidget main;
    // Shared with the commands: a test puts the replies in answers beforehand and finds the
    // questions and messages shown in asked.
    test::ScriptedPrompts prompts;
    CoreMessenger messenger{*p.core};
    LyricEditors editors{main, p.lyrics, *p.cd, p.core->settings(), messenger, p.clock};
    ProfileFile winIni{(p.dir / "WIN.INI").string()};
    LyricsExchangeCommands commands{{main, prompts, *p.core, *p.cd, p.lyrics, p.idle, editors, winIni, p.clock, {}}};

    // The two hooks form a chain: the view's opener has the editors open the window, and the
    // editors pass that window to the commands, which add their menu to it.
    void SetUp() override {
        p.readDisc();
        p.play();
        p.view.lyricsWindowOpener = [&](int track) { editors.openLyricsWindow(track); };
        editors.setLyricsWindowOpened([&](LyricsWindow& w) { commands.lyricsWindowOpened(w); });
    }
    // A closed window may leave its deletion to a deferred event, and no event loop runs here to
    // deliver it. Sending those events now destroys the window while the fixture's members still
    // exist.
    void TearDown() override {
        if (editors.lyricsWindow()) editors.lyricsWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Using a name twice overwrites the file.
    std::string file(const char* name, const char* text) {
        const auto path = p.dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Gives the first item of part 1, which for "First words" is "First", or an empty string when
    // the song has no part 1. A part that exists must have at least one item, since front is not
    // guarded.
    std::string firstText() {
        const Song& s = p.lyrics.song();
        return s.part(1) ? std::string(textOf(s, s.part(1)->items.front())) : std::string();
    }
};

TEST_F(Commands, ADroppedFileBecomesTheCurrentTracksSongAskingBeforeItReplacesOne) {
    commands.importFile(file("a.lrc", "[00:01.00]First words\n"));
    // Copied into a string because the imports below change the track's own field.
    const std::string first = p.core->disc().track(1).file;
    ASSERT_NE(first, "No File") << (prompts.asked.empty() ? "" : prompts.asked.back().text);
    EXPECT_EQ(firstText(), "First");
    EXPECT_EQ(p.lyrics.song().part(1)->items.front().time, 1000) << "track 1 starts at sector 0";
    EXPECT_TRUE(p.lyrics.singAlong().songTimed()) << "the band runs at once";

    prompts.answers = {MessageResult::No};
    commands.importFile(file("b.lrc", "[00:02.00]Second\n"));
    EXPECT_EQ(std::string(p.core->disc().track(1).file), first);
    // The count covers both imports so far, so the first one, into a track without a song, must
    // have asked nothing.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].buttons, MessageButtons::YesNo);

    prompts.answers = {MessageResult::Yes};
    commands.importFile(file("b.lrc", "[00:02.00]Second\n"));
    // The track must name a different file as well, not just have new words in the loaded song.
    EXPECT_NE(std::string(p.core->disc().track(1).file), first);
    EXPECT_EQ(firstText(), "Second");

    prompts.answers = {MessageResult::Yes};
    commands.importFile(file("c.txt", "#BPM:300\n: 0 2 0 a\n: x\n"));
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_NE(prompts.asked.back().text.find("c.txt:3: broken note"), std::string::npos) << prompts.asked.back().text;
    EXPECT_EQ(firstText(), "Second") << "a file that does not parse changes nothing";
}

TEST_F(Commands, TheLyricsWindowGetsTheMenuAndReloadsAfterAnImport) {
    // The view's opener has run by the time message returns, so the window can be fetched without
    // turning the event loop.
    p.core->message(static_cast<int32_t>(LyricsMessage::OpenLyrics));
    LyricsWindow* window = editors.lyricsWindow();
    ASSERT_NE(window, nullptr);
    QStringList items;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Lyrics"))
            for (QAction* a : menu->menu()->actions()) items << a->text();
    EXPECT_EQ(items.join(u'|').toStdString(), "Import Lyrics...|Export Lyrics...|Find Lyrics Online");

    // A file dropped on the editor is imported, not inserted as text.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("a.lrc", "[00:01.00]Hel lo\n[00:03.00]you\n")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Both events go to the viewport, the child widget through which a scroll area such as
    // QPlainTextEdit receives its drags.
    QCoreApplication::sendEvent(window->editor()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->editor()->viewport(), &drop);
    QCoreApplication::processEvents();
    // The editor shows the words without their times, one line for each timed line of the file.
    // Had the drop been inserted as text, the file's URL would stand here.
    EXPECT_EQ(window->editor()->toPlainText().toStdString(), "Hel lo\nyou");
    EXPECT_EQ(firstText(), "Hel") << (prompts.asked.empty() ? "" : prompts.asked.back().text);
}

TEST_F(Commands, FindLyricsOnlineAsksTheLibraryOffTheGuiThread) {
    copyBounded(p.core->disc().artist, "Ann");
    copyBounded(p.core->disc().track(1).name, "Walk");
    // An empty expectation skips its check; it does not demand that no song, window or message
    // appeared.
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        std::string song;     // the first syllable imported, or empty
        std::string window;   // the lyrics window's text, or empty
        std::string message;  // part of the last message shown
    };
    // Synced lyrics become the song at once. Plain ones carry no times, so they land in the editor
    // as unsaved text, and the other four cases end in a message.
    const Case cases[] = {
        {"synced", LocalHttpServer::Reply::json(200, R"({"syncedLyrics":"[00:01.00]Sung here"})"), "Sung", "", ""},
        {"plain only", LocalHttpServer::Reply::json(200, R"({"plainLyrics":"Sung\nhere","syncedLyrics":null})"), "",
         "Sung\nhere", ""},
        {"instrumental", LocalHttpServer::Reply::json(200, R"({"instrumental":true})"), "", "", "as an instrumental"},
        {"not found", LocalHttpServer::Reply::json(404, "{}"), "", "", "LRCLIB has no lyrics for \"Walk\" by Ann"},
        {"malformed", LocalHttpServer::Reply::json(200, "{\"synced"), "", "", "not JSON"},
        {"no answer", LocalHttpServer::Reply::silence(), "", "", "did not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own server, so the single request expected below belongs to this case
        // alone. Its address goes into the environment before the command runs.
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return c.reply; });
        setenv("KARVO_LRCLIB_URL", server.baseUrl().c_str(), 1);
        // "No answer" waits out a short timeout instead of the program's ten seconds.
        struct ShortTimeout final : HttpClient {
            std::unique_ptr<HttpClient> curl = makeCurlHttpClient();
            HttpResponse get(const HttpRequest& r) override {
                HttpRequest quick = r;
                // The request is const, so a copy takes the new limit. The silent case then ends
                // after about 500 ms, well within the 5000 ms wait below.
                quick.timeoutMs = 500;
                return curl->get(quick);
            }
        };
        commands.setHttpClient(std::make_shared<ShortTimeout>());
        bool answered = false;
        commands.setAnswered([&] { answered = true; });
        // Messages and answers left over from the case before must not count in this one.
        prompts.asked.clear();
        prompts.answers = {MessageResult::Yes, MessageResult::Yes};
        // "No File" marks a track without a song, so what the synced case imported does not carry
        // over to the next lookup.
        copyBounded(p.core->disc().track(1).file, "No File");
        commands.run(kCmdFindLyrics);
        // Holds however fast the server is, because the callback needs the event loop and that has
        // not run since the command started.
        EXPECT_FALSE(answered) << "the answer comes later, on the GUI thread";
        // Turns the event loop in slices of up to 20 ms until the callback has run. The
        // five-second limit makes a lost answer fail the test instead of hanging it.
        QElapsedTimer waited;
        waited.start();
        while (!answered && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(answered);
        EXPECT_EQ(server.requests().size(), 1u);
        if (!c.song.empty()) {
            EXPECT_EQ(firstText(), c.song);
        }
        LyricsWindow* window = editors.lyricsWindow();
        if (!c.window.empty()) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->editor()->toPlainText().toStdString(), c.window);
            EXPECT_TRUE(window->editor()->document()->isModified()) << "Save makes it the part";
            // Closed and destroyed here so that the next case starts without this window and its
            // text.
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (!c.message.empty()) {
            ASSERT_FALSE(prompts.asked.empty());
            EXPECT_NE(prompts.asked.back().text.find(c.message), std::string::npos) << prompts.asked.back().text;
        }
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv("KARVO_LRCLIB_URL");
}

TEST_F(Commands, NothingIsAskedForATrackWithoutNames) {
    commands.setHttpClient(nullptr);
    // The fixture sets neither artist nor track name, so the command stops at once: its message is
    // there when run returns, with no event loop turned.
    commands.run(kCmdFindLyrics);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].text.find("no artist"), std::string::npos) << prompts.asked[0].text;
}

}  // namespace
}  // namespace karvo
