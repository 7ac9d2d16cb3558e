/*
 * Compares what an observer of PlayerCore hears with the exact list expected, so a missing call,
 * an extra one and a wrong order fail alike. RecordingObserver turns a callback into a short text,
 * and joined() makes one line of the texts for the comparison. The table test registers the
 * observer after the disc is read, so start-up is not heard; the second test registers it before.
 * Both take it off the core at the end, because it is declared after the fixture and is destroyed
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/player_core.h"
#include "player/player_observer.h"
#include "player_fixture.h"

namespace karvo::test {
namespace {

const char* stateName(PlayState s) {
    switch (s) {
        case PlayState::NoDisc:
            return "NoDisc";
        case PlayState::DriveOpen:
            return "DriveOpen";
        case PlayState::DriveNotReady:
            return "DriveNotReady";
        case PlayState::Stopped:
            return "Stopped";
        case PlayState::Playing:
            return "Playing";
        case PlayState::Paused:
            return "Paused";
        case PlayState::Cued:
            return "Cued";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a state added later. A value outside the enum ends here.
    return "?";
}

struct RecordingObserver final : PlayerObserver {
    std::vector<std::string> heard;
    void stateChanged(PlayState s) override { heard.push_back(std::string("state ") + stateName(s)); }
    void trackChanged(int track) override { heard.push_back("track " + std::to_string(track)); }
    void positionJumped(DiscPosition to) override {
        // Seconds are not padded and frames are left out: a jump to 2 s into track 1 reads "jump 1
        // 0:2".
        heard.push_back("jump " + std::to_string(to.track()) + " " + std::to_string(to.minutes()) + ":" +
                        std::to_string(to.seconds()));
    }
    void modeChanged(ModeState m) override { heard.push_back("mode " + std::to_string(static_cast<int>(m))); }
    void repeatChanged(bool on) override { heard.push_back(on ? "repeat on" : "repeat off"); }
    void discNamesChanged() override { heard.push_back("names"); }
    void lyricsLoaded(bool timed) override { heard.push_back(timed ? "lyrics timed" : "lyrics"); }
    void volumeChanged() override { heard.push_back("volume"); }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    // The separator goes in once s holds something, so it stands between elements. An empty list
    // gives an empty string, which is what a case that expects silence compares with.
    for (const std::string& e : v) s += (s.empty() ? "" : ", ") + e;
    return s;
}

// Each change is told once, in the player's own terms, and nothing is told
// of what did not change.
TEST(PlayerObserver, EachChangeIsToldOnce) {
    const struct Case {
        const char* name;
        bool playing;  // else a disc that has been read and not played
        std::function<void(PlayerFixture&)> act;
        std::vector<std::string> heard;
    } cases[] = {
        {"play", false, [](auto& f) { f.core->playPause(); },
         {"track 1", "state Playing", "lyrics"}},
        {"pause", true, [](auto& f) { f.core->playPause(); }, {"state Paused"}},
        {"pause and resume", true, [](auto& f) { f.core->playPause(); f.core->playPause(); },
         {"state Paused", "state Playing", "lyrics"}},
        {"next", true, [](auto& f) { f.core->next(); }, {"track 2", "lyrics"}},
        {"stop", true, [](auto& f) { f.core->stop(); }, {"state Stopped", "track 0"}},
        {"stop twice", true, [](auto& f) { f.core->stop(); f.core->stop(); }, {"state Stopped", "track 0"}},
        {"repeat", true, [](auto& f) { f.core->repeat(); }, {"repeat on"}},
        {"shuffle", true, [](auto& f) { f.core->modeButton(ModeThird::Right); },
         {"mode 3", "names", "lyrics"}},
        {"normal while normal", true, [](auto& f) { f.core->modeButton(ModeThird::Middle); }, {}},
        {"seek", true, [](auto& f) { f.core->seek(+1); }, {"jump 1 0:2"}},
        {"dropped thumb", true, [](auto& f) { f.core->resumeAfterDrag(makePosition(2, 0, 5, 0)); },
         {"track 2", "lyrics", "jump 2 0:5"}},
        {"volume", true, [](auto& f) { f.core->setVolume(0x80008000); }, {"volume"}},
        {"drawer opens", true, [](auto& f) {
             f.drive->openTray();
             f.tick();
         },
         {"state DriveOpen", "track 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps a mode or a repeat set by one case from reaching the
        // next.
        PlayerFixture f;
        if (c.playing) {
            f.playing();
        } else {
            f.setUp();
            f.tick();
        }
        RecordingObserver o;
        f.core->addObserver(o);
        c.act(f);
        f.settle();
        EXPECT_EQ(joined(o.heard), joined(c.heard));
        f.core->removeObserver(o);
    }
}

// A disc read at start-up and the state that follows play through the order.
TEST(PlayerObserver, FromStartUpToTheEndOfTheOrder) {
    PlayerFixture f({2, 2});
    RecordingObserver o;
    f.core->addObserver(o);
    f.setUp();
    f.tick();
    EXPECT_EQ(joined(o.heard), "state Stopped, names");
    o.heard.clear();
    f.core->playPause();
    // Two tracks of 2 s last 4 s; 20 ticks at three to the second are more than 6 s, so play runs
    // past the end of the order.
    f.tick(20);
    // Going on to track 2 brings no second "state Playing", since the state stays the same. Track
    // 0 says that no track is current any more.
    EXPECT_EQ(joined(o.heard), "track 1, state Playing, lyrics, track 2, lyrics, state Stopped, track 0");
    EXPECT_EQ(f.core->state(), PlayState::Stopped);
    f.core->removeObserver(o);
}

}  // namespace
}  // namespace karvo::test
