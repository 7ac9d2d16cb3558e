// The sound-server sink against a real pulseaudio with a null sink, which
// with_pulse.sh starts for these tests and reaches through PULSE_SERVER.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "cd/cd_driver.h"
#include "cd/pulse_sink.h"
#include "cd/synthetic_disc.h"
#include "platform/clock.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

using namespace std::chrono_literals;

std::vector<int16_t> tone(int frames) { return std::vector<int16_t>(static_cast<size_t>(frames) * 2, 1000); }

// The server's view of our one stream: `pactl list sink-inputs`.
std::string sinkInputs() { return test::runCommand(test::freshTestDir(), "pactl list sink-inputs").out; }

// The two channel volumes pactl shows, "50% / 25%" and so on.
std::string volumes(const std::string& listing) {
    std::smatch m;
    static const std::regex line(R"(Volume: front-left: \d+ / +(\d+)% / [^,]+,\s+front-right: \d+ / +(\d+)%)");
    return std::regex_search(listing, m, line) ? m[1].str() + "% / " + m[2].str() + "%" : "no volume in:\n" + listing;
}

std::unique_ptr<PulseSink> openSink() {
    std::string error;
    auto sink = PulseSink::open(&error);
    EXPECT_TRUE(sink) << error;
    return sink;
}

TEST(PulseSink, AStreamOfItsOwnWithTheServersLatency) {
    auto sink = openSink();
    ASSERT_TRUE(sink);
    EXPECT_EQ(sink->name().rfind("PulseAudio ", 0), 0u) << sink->name();
    EXPECT_GT(sink->bufferFrames(), 588);
    EXPECT_LE(sink->bufferFrames(), 44100);

    const std::string listing = sinkInputs();
    EXPECT_NE(listing.find("media.name = \"Karvo CD\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("media.role = \"music\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("application.name = \"Karvo CD\""), std::string::npos) << listing;

    // A fifth of a second written: the server tells how much is still to be
    // heard, never more than was written, and plays it in real time.
    const int written = 8820;
    ASSERT_TRUE(sink->write(tone(written)));
    const int64_t pending = sink->pendingFrames();
    EXPECT_GT(pending, 0);
    EXPECT_LE(pending, written);
    EXPECT_GT(sink->latencyUs(), 0);
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(sink->pendingFrames(), 0);

    ASSERT_TRUE(sink->write(tone(written)));
    sink->discard();
    EXPECT_EQ(sink->pendingFrames(), 0);
    ASSERT_TRUE(sink->write(tone(588)));  // plays on after a discard
    EXPECT_LE(sink->pendingFrames(), 588);
}

TEST(PulseSink, TheVolumeDeviceZeroIsTheStreamsOwnVolume) {
    auto disc = SyntheticDisc::withSeconds({30});
    auto sink = openSink();
    ASSERT_TRUE(sink);
    CdDriver cd(std::move(disc), std::move(sink), systemClock());
    ASSERT_TRUE(cd.cdOpen());
    cd.cdSetVolumeDevice(0);
    struct Case {
        uint32_t volume;
        const char* shown;
    };
    for (const Case& c : {Case{0x40008000, "50% / 25%"}, Case{0xFFFFFFFF, "100% / 100%"}, Case{0, "0% / 0%"}}) {
        SCOPED_TRACE(c.shown);
        cd.cdSetVolume(c.volume);
        EXPECT_EQ(cd.cdGetVolume(), c.volume);
        // The server applies it a moment later.
        std::string shown;
        for (int i = 0; i < 50 && shown != c.shown; ++i, std::this_thread::sleep_for(20ms)) shown = volumes(sinkInputs());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(PulseSink, ThePositionIsWhatTheServerHasPlayed) {
    auto disc = SyntheticDisc::withSeconds({30});
    auto sink = openSink();
    ASSERT_TRUE(sink);
    const int64_t lookAheadMs = sink->bufferFrames() * 1000 / 44100;
    CdDriver cd(std::move(disc), std::move(sink), systemClock());
    ASSERT_TRUE(cd.cdOpen());
    const auto start = std::chrono::steady_clock::now();
    cd.cdPlayTrack(1);
    std::this_thread::sleep_for(1s);
    const int32_t heardMs = cd.cdGetMilliseconds();  // track 1 starts at sector 0
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Nothing is heard before the server played it: the look-ahead written
    // at once is not counted as heard.
    EXPECT_GT(heardMs, 0);
    EXPECT_LE(heardMs, elapsedMs) << "look-ahead " << lookAheadMs << " ms";
    cd.cdStop();
}

}  // namespace
}  // namespace karvo
