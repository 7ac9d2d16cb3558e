#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/song_files.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "support/scripted_prompts.h"

namespace karvo::test {

struct RecordingHost : SongHost {
    bool timerRunning = true;
    int timerStops = 0;
    int stores = 0;
    std::string captionNow = "Karvo CD: Playing";
    std::vector<std::string> captions;
    void stopPollTimer() override {
        timerRunning = false;
        ++timerStops;
    }
    void startPollTimer() override { timerRunning = true; }
    void storeCurrentDisc() override { ++stores; }
    std::string caption() override { return captionNow; }
    void setCaption(std::string_view text) override {
        captionNow = text;
        captions.emplace_back(text);
    }
};

// A track that starts `latencyMs` after it is asked to, at disc time
// `trackStartMs`. Each look at the seconds moves the clock on by one poll, so
// the calibration runs without a second thread.
struct FakeDrive : CalibrationDrive {
    explicit FakeDrive(ManualClock& c) : clock(c) {}
    ManualClock& clock;
    bool starts = true;
    int64_t latencyMs = 300;
    int32_t trackStartMs = 180000;
    int16_t played = 0;
    int64_t startAtMs = 0;

    void playTrack(int16_t track) override {
        played = track;
        startAtMs = clock.nowMs() + latencyMs;
    }
    int64_t elapsedMs() const { return clock.nowMs() - startAtMs; }
    uint8_t trackSeconds() override {
        clock.advanceMs(SongFiles::kCalibrationPollMs);
        if (!starts || elapsedMs() < 0) return 7;  // still the seconds of the track before
        return static_cast<uint8_t>(elapsedMs() / 1000);
    }
    DiscPosition position() override {
        int64_t e = elapsedMs();
        return makePosition(played, 0, static_cast<int>(e / 1000), static_cast<int>(e % 1000 * 75 / 1000));
    }
    int32_t milliseconds() override { return trackStartMs + static_cast<int32_t>(elapsedMs()); }
};

struct ScriptedRandom : Random {
    std::vector<int32_t> numbers;
    size_t next = 0;
    int nextBelow(int) override { return numbers[next++ % numbers.size()]; }
};

}  // namespace karvo::test
