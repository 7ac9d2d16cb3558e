// The bus service's argument checks and the MPRIS mapping, called directly
// on a recording player: out-of-range calls must never reach the player.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/single_instance.h"
#include "player/ui/bus_service.h"
#include "player/ui/mpris.h"
#include "player/ui/player_remote.h"

namespace karvo {
namespace {

// Stands in for the player and writes requests to `calls` in the order they arrive. The plain
// state queries trackCount, prgList, discLoaded, discIndex and nowPlaying leave no entry, so the
// code under test may consult them for its checks and an empty `calls` still means that nothing
// was passed on.
class RecordingRemote final : public PlayerRemote {
public:
    std::vector<std::string> calls;
    // Feeds both trackCount() and discLoaded(), so 0 plays the part of an empty drive.
    int tracks = 3;
    int discs = 2;
    NowPlaying now;

    int trackCount() override { return tracks; }
    std::string prgList() override { return "0102"; }
    // The comma operator logs first and then yields the value, which keeps call and answer in one
    // return statement.
    std::string trackName(int t) override { return log("trackName " + std::to_string(t)), "Song"; }
    int trackLengthSeconds(int t) override { return log("trackLength " + std::to_string(t)), 245; }
    // Logs the size in bytes of the text it receives, which shows how long a program became after
    // conversion from QString.
    void setPrgList(std::string_view text) override { log("setPrgList " + std::to_string(text.size())); }
    void useProgram() override { log("useProgram"); }
    void resetMode() override { log("resetMode"); }
    bool discLoaded() override { return tracks > 0; }
    int discIndex() override { return 0; }
    // Logged before the range check, so an index outside the collection still appears in `calls`;
    // the empty optional is how a player says that there is no such disc.
    std::optional<DiscSummary> discRecord(int i) override {
        log("discRecord " + std::to_string(i));
        if (i < 0 || i >= discs) return std::nullopt;
        return DiscSummary{"245198", "0", "Artist", "Title", "0102", "", true, false, false};
    }
    void repaint() override { log("repaint"); }
    void reloadLyricsFont() override { log("reloadLyricsFont"); }
    void openDatabase() override { log("openDatabase"); }
    void openLyrics() override { log("openLyrics"); }
    void openTiming() override { log("openTiming"); }
    void openSyllables() override { log("openSyllables"); }
    NowPlaying nowPlaying() override { return now; }
    void playPause() override { log("playPause"); }
    void stop() override { log("stop"); }
    void next() override { log("next"); }
    void previous() override { log("previous"); }
    void setRepeat(bool on) override { log(on ? "repeat on" : "repeat off"); }
    void setShuffle(bool on) override { log(on ? "shuffle on" : "shuffle off"); }
    void setVolume(double) override { log("volume"); }
    void seekTo(int64_t ms) override { log("seekTo " + std::to_string(ms)); }
    bool openDrawer(std::string*) override { return log("openDrawer"), true; }
    bool closeDrawer(std::string*) override { return log("closeDrawer"), true; }
    bool loadImage(const std::string& path, std::string*) override { return log("load " + path), true; }

private:
    void log(std::string call) { calls.push_back(std::move(call)); }
};

TEST(BusAddress, OnlyLocalTransportsCount) {
    // One remote entry makes a whole semicolon-separated list remote, even when a unix socket
    // comes first. The host name does not help either: a TCP transport to localhost counts as
    // remote.
    const struct {
        const char* address;
        bool local;
    } cases[] = {
        {"", true},
        {"unix:path=/run/user/1000/bus", true},
        {"unix:abstract=/tmp/dbus-x,guid=1", true},
        {"tcp:host=10.0.0.2,port=5555", false},
        {"nonce-tcp:host=localhost,port=1,noncefile=/tmp/n", false},
        {"unix:path=/run/user/1000/bus;tcp:host=example.org,port=1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isLocalBusAddress(QString::fromLatin1(c.address)), c.local) << c.address;
}

TEST(BusService, ArgumentsOutOfRangeNeverReachThePlayer) {
    // Exactly 1000 characters of one byte each, the longest program that SetProgram accepts.
    const QString oneKiB(1000, u'1');
    const QString accents = QString(500, QChar(0x00e9));  // 1000 bytes in UTF-8
    // Rows come in pairs around a limit: tracks 1 and 3 pass on a three-track disc while 0 and 4
    // do not, and 99 passes where 100 fails. The length limit counts UTF-8 bytes, not characters:
    // 500 two-byte letters make 1000 bytes and pass, 501 make 1002 and are refused.
    const struct Case {
        const char* call;
        int tracks;
        std::function<void(PlayerBusService&)> run;
        const char* reached;  // the player's call, or nullptr when refused
    } cases[] = {
        {"TrackName(1)", 3, [](auto& s) { s.TrackName(1); }, "trackName 1"},
        {"TrackName(3)", 3, [](auto& s) { s.TrackName(3); }, "trackName 3"},
        {"TrackName(0)", 3, [](auto& s) { s.TrackName(0); }, nullptr},
        {"TrackName(4)", 3, [](auto& s) { s.TrackName(4); }, nullptr},
        {"TrackName(1) no disc", 0, [](auto& s) { s.TrackName(1); }, nullptr},
        {"TrackLength(-1)", 3, [](auto& s) { s.TrackLength(-1); }, nullptr},
        {"TrackLength(99)", 99, [](auto& s) { s.TrackLength(99); }, "trackLength 99"},
        {"TrackLength(100)", 99, [](auto& s) { s.TrackLength(100); }, nullptr},
        {"SetProgram(1000 bytes)", 3, [&](auto& s) { s.SetProgram(oneKiB); }, "setPrgList 1000"},
        {"SetProgram(1001 bytes)", 3, [&](auto& s) { s.SetProgram(oneKiB + u'1'); }, nullptr},
        {"SetProgram(500 two-byte)", 3, [&](auto& s) { s.SetProgram(accents); }, "setPrgList 1000"},
        {"SetProgram(501 two-byte)", 3, [&](auto& s) { s.SetProgram(accents + QChar(0x00e9)); }, nullptr},
        {"DiscRecord(1)", 3, [](auto& s) { s.DiscRecord(1); }, "discRecord 1"},
        {"Load(relative)", 3, [](auto& s) { s.Load(QStringLiteral("disc.cue")); }, nullptr},
        {"Load(absolute)", 3, [](auto& s) { s.Load(QStringLiteral("/tmp/disc.cue")); }, "load /tmp/disc.cue"},
    };
    for (const Case& c : cases) {
        // A new player and service per row keep recorded calls and the last error from leaking
        // into the next one.
        RecordingRemote remote;
        remote.tracks = c.tracks;
        PlayerBusService service(remote, {});
        c.run(service);
        if (c.reached) {
            // Comparing the whole vector also catches a second, unwanted call to the player.
            EXPECT_EQ(remote.calls, std::vector<std::string>{c.reached}) << c.call;
            EXPECT_TRUE(service.lastError().isEmpty()) << c.call << ": " << service.lastError().toStdString();
        } else {
            // front() of an empty vector would be undefined, but gtest evaluates the streamed
            // message only when the expectation fails, and then there is at least one call.
            EXPECT_TRUE(remote.calls.empty()) << c.call << " reached " << remote.calls.front();
            EXPECT_FALSE(service.lastError().isEmpty()) << c.call;
        }
    }
}

TEST(BusService, DiscRecordOutsideTheCollectionIsAnError) {
    RecordingRemote remote;
    PlayerBusService service(remote, {});
    // Index 0 exists, and of the record's three flags just the first is true, so the checks on
    // discKey and shuffle would notice fields that were swapped on their way into the map.
    const QVariantMap record = service.DiscRecord(0);
    EXPECT_EQ(record.value("discKey").toString(), u"245198");
    EXPECT_EQ(record.value("shuffle").toBool(), true);
    // The nearest indices on either side of the fake's two discs, 0 and 1. The caller gets an
    // empty map and the error name that tells this case from others.
    for (int index : {-1, 2}) {
        EXPECT_TRUE(service.DiscRecord(index).isEmpty()) << index;
        EXPECT_TRUE(service.lastError().startsWith(u"io.github.karvocd.Karvo.Error.OutOfRange")) << index;
    }
}

TEST(BusService, WindowCallsWithoutHooksAreErrorsAndEditorsOpenLater) {
    RecordingRemote remote;
    int ran = 0;
    // `raise` stays unset here, so Raise() has nothing to call and must report an error instead of
    // invoking an empty std::function, which would throw.
    WindowHooks hooks;
    hooks.hasCommand = [](int id) { return id == 1050; };
    hooks.runCommand = [&](int) { ++ran; };
    PlayerBusService service(remote, hooks);
    service.Raise();
    EXPECT_FALSE(service.lastError().isEmpty());
    // The id is checked through hasCommand during the call itself, so the caller learns of an
    // unknown command at once although running a known one is put off.
    service.RunCommand(1);
    EXPECT_TRUE(service.lastError().contains(u"no command 1"));
    service.RunCommand(1050);
    service.OpenTiming();
    // Answered first: nothing ran inside the call.
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(remote.calls.empty());
    // Delivers what the service queued: RunCommand(1050) reaches the hook and OpenTiming the
    // player only now. A caller on the bus therefore has its answer before an editor or message
    // box can hold up the player.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(remote.calls, std::vector<std::string>{"openTiming"});
}

TEST(BusService, StageTakesOnOffOrToggleAndActsLater) {
    RecordingRemote remote;
    std::vector<std::optional<bool>> asked;
    // With no `stage` hook even a valid mode is refused, with a text that says why.
    PlayerBusService without(remote, WindowHooks{});
    without.Stage(QStringLiteral("on"));
    EXPECT_TRUE(without.lastError().contains(u"no stage display")) << without.lastError().toStdString();
    WindowHooks hooks;
    hooks.stage = [&](std::optional<bool> on) { asked.push_back(on); };
    PlayerBusService service(remote, hooks);
    struct Case {
        const char* mode;
        bool accepted;
    };
    // Modes are matched exactly, including case, so "ON" is as wrong as an empty text.
    for (const Case& c : {Case{"on", true}, Case{"off", true}, Case{"toggle", true}, Case{"ON", false}, Case{"", false},
                          Case{"sideways", false}}) {
        SCOPED_TRACE(c.mode);
        service.Stage(QString::fromLatin1(c.mode));
        EXPECT_EQ(service.lastError().isEmpty(), c.accepted) << service.lastError().toStdString();
    }
    EXPECT_TRUE(asked.empty()) << "answered first";
    QCoreApplication::processEvents();
    // Six requests leave three entries, in the order asked; the refused modes queued nothing.
    // "toggle" travels as std::nullopt, which leaves it to the window to work out the new state.
    EXPECT_EQ(asked, (std::vector<std::optional<bool>>{true, false, std::nullopt}));
}

// One second into a three-second track. The transport rows below do their sums from these
// milliseconds, while MPRIS itself speaks microseconds.
NowPlaying playing(int track) {
    NowPlaying n;
    n.discLoaded = true;
    n.state = PlaybackState::Playing;
    n.track = track;
    n.positionMs = 1000;
    n.lengthMs = 3000;
    n.title = "Song";
    n.artist = "Artist";
    n.album = "Album";
    return n;
}

TEST(Mpris, MetadataOfTheCurrentTrack) {
    NowPlaying n = playing(2);
    QVariantMap m = MprisObject::metadata(n);
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>().path(), u"/io/github/karvocd/Karvo/Track/2");
    // 3000 ms become 3,000,000 µs, the unit MPRIS prescribes for lengths.
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 3'000'000);
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), 2);
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"Artist"});
    EXPECT_EQ(m.value("xesam:album").toString(), u"Album");
    // A track without lyrics has no such key at all, rather than one with an empty text.
    EXPECT_FALSE(m.contains("xesam:asText"));
    n.lyrics = "la la";
    EXPECT_EQ(MprisObject::metadata(n).value("xesam:asText").toString(), u"la la");

    // Track 0 means that there is no current track. Title, artist and album are still filled in,
    // yet the map must shrink to the track id, with the path MPRIS reserves for that case.
    n.track = 0;
    m = MprisObject::metadata(n);
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>().path(), u"/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

// The player offers a play/pause toggle, so the adaptor has to look at the state first: Play while
// playing must send nothing, or it would pause. Seek is relative and bounded: 1000 ms plus 1 s is
// 2000, minus 5 s stops at 0, and plus 5 s passes the 3000 ms length and becomes "next".
// SetPosition is absolute and ignored when it names another track or a point past the end.
TEST(Mpris, TransportRequestsFollowThePlayersState) {
    const struct Case {
        const char* request;
        NowPlaying now;
        std::function<void(MprisPlayerAdaptor&)> run;
        std::vector<std::string> calls;
    } cases[] = {
        {"Play while playing", playing(1), [](auto& p) { p.Play(); }, {}},
        {"Pause while playing", playing(1), [](auto& p) { p.Pause(); }, {"playPause"}},
        {"Next without disc", NowPlaying{}, [](auto& p) { p.Next(); }, {}},
        {"Seek +1 s", playing(1), [](auto& p) { p.Seek(1'000'000); }, {"seekTo 2000"}},
        {"Seek -5 s", playing(1), [](auto& p) { p.Seek(-5'000'000); }, {"seekTo 0"}},
        {"Seek past the end", playing(1), [](auto& p) { p.Seek(5'000'000); }, {"next"}},
        {"SetPosition other track",
         playing(1),
         [](auto& p) { p.SetPosition(QDBusObjectPath(MprisObject::trackId(2)), 500'000); },
         {}},
        {"SetPosition past the end",
         playing(1),
         [](auto& p) { p.SetPosition(QDBusObjectPath(MprisObject::trackId(1)), 4'000'000); },
         {}},
        {"SetPosition",
         playing(1),
         [](auto& p) { p.SetPosition(QDBusObjectPath(MprisObject::trackId(1)), 2'500'000); },
         {"seekTo 2500"}},
        {"LoopStatus Track", playing(1), [](auto& p) { p.setLoopStatus("Track"); }, {"repeat on"}},
        {"Shuffle unchanged", playing(1), [](auto& p) { p.setShuffle(false); }, {}},
    };
    for (const Case& c : cases) {
        RecordingRemote remote;
        remote.now = c.now;
        MprisObject mpris(remote, {});
        // The adaptor is a QObject child of the MPRIS object, which owns it; it is looked up by
        // type and is valid as long as `mpris` lives.
        auto* player = mpris.findChild<MprisPlayerAdaptor*>();
        ASSERT_NE(player, nullptr);
        c.run(*player);
        EXPECT_EQ(remote.calls, c.calls) << c.request;
    }
    NowPlaying paused = playing(1);
    paused.state = PlaybackState::Paused;
    RecordingRemote remote;
    remote.now = paused;
    MprisObject mpris(remote, {});
    auto* player = mpris.findChild<MprisPlayerAdaptor*>();
    EXPECT_FALSE(player->canSeek());
    // Comes before Play() so that a seek let through while paused would show up as an extra entry
    // in `calls`.
    player->Seek(1'000'000);
    player->Play();
    EXPECT_EQ(remote.calls, std::vector<std::string>{"playPause"}) << "a held track is not moved, only resumed";
}

// A seek request moves the player; the Seeked signal comes once, from the
// player's own notice of the jump, with the position it reached.
TEST(Mpris, OneSeekedPerJump) {
    RecordingRemote remote;
    remote.now = playing(1);
    MprisObject mpris(remote, {});
    auto* player = mpris.findChild<MprisPlayerAdaptor*>();
    ASSERT_NE(player, nullptr);
    std::vector<qlonglong> seeked;
    QObject::connect(player, &MprisPlayerAdaptor::Seeked, [&](qlonglong us) { seeked.push_back(us); });
    // The recording player does not move on seekTo, so a signal at this point could only come from
    // the request.
    player->Seek(1'000'000);
    EXPECT_TRUE(seeked.empty()) << "the request itself announces nothing";
    // Frame 30 of 75 is 0.4 s, so 0:02 and 30 frames is 2,400,000 µs. That differs on purpose from
    // the 2,000,000 asked for: the signal must carry the position from the notice.
    mpris.positionJumped(makePosition(1, 0, 2, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(seeked, std::vector<qlonglong>{2'400'000});
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) {
    // Posted events need an application object for processEvents() to deliver them, hence a main
    // of its own that creates one before the tests run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
