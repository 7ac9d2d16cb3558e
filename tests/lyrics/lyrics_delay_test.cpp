// The singer's delay: where it is kept, and the tap calibration's maths.
#include "lyrics/lyrics_delay.h"

#include <gtest/gtest.h>

#include "cd/recording_sink.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

TEST(LyricsDelay, KeptInTheProgramsOwnSectionOfWinIni) {
    const auto dir = test::freshTestDir();
    const std::string path = (dir / "WIN.INI").string();
    ProfileFile winIni(path);
    // Another section is filled first to show that writing the delay leaves it alone; the new
    // section is added behind it.
    ASSERT_TRUE(winIni.writeString("CD Audio", "Drive", "/dev/sr0"));
    EXPECT_EQ(readOwnSettings(path).lyricsDelayMs, 0) << "absent";
    ASSERT_TRUE(writeLyricsDelay(path, 180));
    EXPECT_EQ(readOwnSettings(path).lyricsDelayMs, 180);
    EXPECT_EQ(test::slurp(path), "[CD Audio]\nDrive=/dev/sr0\n\n[Karvo CD]\nLyrics Delay=180\n");
    // Writing pulls a value to the nearest limit, so -4000 becomes -1000.
    ASSERT_TRUE(writeLyricsDelay(path, -4000));
    EXPECT_EQ(readOwnSettings(path).lyricsDelayMs, -1000) << "written within the range";
    // Written straight to the file, past writeLyricsDelay, the value stays 5000. Reading does not
    // pull it to the limit but falls back to 0.
    ASSERT_TRUE(winIni.writeString("Karvo CD", "Lyrics Delay", "5000"));
    EXPECT_EQ(readOwnSettings(path).lyricsDelayMs, 0) << "out of range reads as the default";
}

TEST(LyricsDelay, TapsOfferTheirMedianDifference) {
    struct Case {
        const char* what;
        std::vector<int64_t> tapOffsets;  // from each click, one tap a click from the first
        std::optional<int> offered;
    };
    // At least eight taps are needed. In the stray case the mean would be about 160, while the
    // median stays at 120. In the last case a tap 351 ms after a click counts as 149 ms before the
    // next one, 500 ms on; the middle of four times -149 and four times 349 is 100.
    const Case cases[] = {
        {"seven taps are too few", {200, 200, 200, 200, 200, 200, 200}, std::nullopt},
        {"eight steady taps", {210, 190, 205, 195, 200, 200, 220, 180}, 200},
        {"a stray tap does not move the median", {120, 118, 122, 121, 119, 120, 480, 120, 117}, 120},
        {"early taps read as negative", {-40, -60, -50, -50, -45, -55, -50, -50}, -50},
        {"the window ends 150 ms before the next click", {349, 349, 349, 349, 351, 351, 351, 351}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock(5'000'000);
        TapCalibration calibration;
        // If this tap counted, the case with seven taps would reach eight and make an offer.
        calibration.tap(clock.nowMs());  // before the clicks started: ignored
        const int64_t first = clock.nowMs() + 300;
        calibration.start(first);
        for (size_t k = 0; k < c.tapOffsets.size(); ++k) {
            // Taps are placed at absolute times, so one early or late tap does not shift those
            // after it.
            const int64_t at = first + static_cast<int64_t>(k) * TapCalibration::kClickPeriodMs + c.tapOffsets[k];
            clock.advanceMs(at - clock.nowMs());
            calibration.tap(clock.nowMs());
        }
        EXPECT_EQ(calibration.taps(), c.tapOffsets.size());
        EXPECT_EQ(calibration.offeredDelay(), c.offered);
    }
}

TEST(LyricsDelay, ClicksGoThroughTheSinkAndSayWhenTheyAreHeard) {
    ManualClock clock;
    RecordingSink sink(clock);
    std::stop_source stop;
    std::vector<int64_t> heard;
    // The clock stands still: each block waits behind all written before it.
    playClicks(sink, clock, stop.get_token(), [&](int64_t ms) {
        heard.push_back(ms);
        // Clicks go on until the token is stopped, so without this request the call would not
        // return.
        if (heard.size() == 3) stop.request_stop();
    });
    EXPECT_EQ(heard, (std::vector<int64_t>{0, 500, 1000}));
    const std::vector<int16_t> block = clickBlock();
    EXPECT_EQ(block.size(), 2u * 22050) << "half a second of stereo frames";
    // Samples are interleaved left and right: index 2 is the left sample of the second frame, and
    // 2 * 441 that of frame 441, which is 10 ms at 44100 frames a second.
    EXPECT_NE(block[2], 0) << "a click at the start";
    EXPECT_EQ(block[2 * 441], 0) << "silence after 10 ms";
}

}  // namespace
}  // namespace karvo
