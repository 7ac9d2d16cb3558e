/*
 * Tests the sinks by writing known frames and moving a clock by hand, so the number of frames
 * heard is exact. Pending frames are those written less those the clock has played at 44100 a
 * second, and a discard drops what is still pending. The recording and file sinks are checked for
 * the samples that were heard. The ALSA sink and the choice of output depend on the machine, so
 * those tests check bounds, names and what reaches stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cd/alsa_sink.h"
#include "cd/file_sink.h"
#include "cd/null_sink.h"
#include "cd/recording_sink.h"
#include "cd/sound_output.h"
#include "platform/clock.h"

namespace karvo {
namespace {

// Left counts up from first and right is its negative, so swapped channels show: frames(3, 500) is
// 500, -500, 501, -501, 502, -502.
std::vector<int16_t> frames(int count, int16_t first = 0) {
    std::vector<int16_t> s;
    for (int i = 0; i < count; ++i) {
        s.push_back(static_cast<int16_t>(first + i));
        s.push_back(static_cast<int16_t>(-(first + i)));
    }
    return s;
}

TEST(CdSinks, NullSinkPlaysByTheClockAndCatchesUpAfterRunningDry) {
    // Starts at 5 s, so a sink that counted from the clock's zero would have everything played at
    // once.
    ManualClock clock(5'000'000);
    NullSink sink(clock);
    struct Step {
        int64_t advanceUs;
        int write;  // frames written after the step
        int64_t pending;
    };
    // 4410 frames last 100 ms. In the last step 30 ms play 1323 of them, leaving 3087.
    const Step steps[] = {
        {0, 4410, 4410},    // the stream starts with the first write
        {50'000, 0, 2205},  // 50 ms played
        {100'000, 0, 0},    // ran dry at 100 ms; 150 ms are due
        {0, 2205, 0},       // the 50 ms owed count as played at once
        {0, 4410, 4410},    // 100 ms ahead again
        {30'000, 0, 3087},
    };
    for (const Step& s : steps) {
        // Time moves before the write, so frames written in a step have not been playing during
        // it.
        clock.advanceUs(s.advanceUs);
        if (s.write) sink.write(frames(s.write));
        EXPECT_EQ(sink.pendingFrames(), s.pending) << "after " << clock.nowUs() << " us";
    }
    sink.discard();  // a new stream starts now
    clock.advanceMs(10);
    sink.write(frames(1000));
    // The stream has run since the discard, unlike at the start, where it waited for the first
    // write: 10 ms are 441 frames, already due when the 1000 arrive.
    EXPECT_EQ(sink.pendingFrames(), 1000 - 441);
}

TEST(CdSinks, RecordingKeepsWhatWasHeard) {
    ManualClock clock;
    RecordingSink sink(clock);
    sink.write(frames(100));
    clock.advanceUs(1000);  // 44 frames heard
    sink.discard();
    sink.write(frames(3, 500));
    clock.advanceMs(1);
    // The last millisecond has room for 44 frames but only 3 were written, so the total is 44 + 3.
    EXPECT_EQ(sink.playedFrames(), 47);
    std::vector<int16_t> want = frames(44);
    std::vector<int16_t> tail = frames(3, 500);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(sink.playedSamples(), want);
}

TEST(CdSinks, FileSinkStreamsWhatWasHeardIntoAWavFile) {
    const char* base = std::getenv("KARVO_TEST_TMP");
    const auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string());
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "cd-sinks.wav").string();
    auto slurp = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>{std::istreambuf_iterator<char>(in), {}};
    };
    ManualClock clock;
    std::string error;
    {
        // The sink lives in a block of its own, so it is finished and destroyed before the file is
        // read.
        FileSink sink(clock, AudioFileWriter::create(path, AudioFileWriter::Format::Wav, &error));
        sink.write(frames(100));
        clock.advanceUs(1000);  // 44 frames heard; the rest dropped
        sink.discard();
        sink.write(std::vector<int16_t>{1, -2, 0x1234, 0x7FFF});
        // Four samples are two stereo frames.
        EXPECT_EQ(sink.pendingFrames(), 2);
        clock.advanceMs(1);
        ASSERT_TRUE(sink.finish(&error)) << error;
    }
    // 46 frames were heard, 44 and then 2, at 4 bytes each: 184 bytes of data, and 184 + 36 = 220
    // for the RIFF size. The rate 44100 is 0xAC44, and 176400 bytes a second is 0x2B110, low byte
    // first.
    std::vector<unsigned char> want = {'R', 'I', 'F',  'F',  220,  0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't',
                                       ' ', 16,  0,    0,    0,    1, 0, 2, 0,   0x44, 0xAC, 0, 0, 0x10, 0xB1,
                                       0x02, 0,  4,    0,    16,   0, 'd', 'a', 't', 'a', 184, 0, 0, 0};
    for (int16_t s : frames(44)) {
        want.push_back(static_cast<unsigned char>(s & 0xFF));
        want.push_back(static_cast<unsigned char>(static_cast<uint16_t>(s) >> 8));
    }
    want.insert(want.end(), {1, 0, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0x7F});
    EXPECT_EQ(slurp(), want);
    EXPECT_FALSE(AudioFileWriter::create((dir / "no-such-dir" / "x.wav").string(), AudioFileWriter::Format::Wav, &error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

TEST(CdSinks, AlsaSinkOpensQuietlyOrSaysWhyNot) {
    // The capture spans both opens, since the ALSA library can print errors of its own to stderr.
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_EQ(AlsaSink::open("karvo-no-such-device", &error), nullptr);
    EXPECT_NE(error.find("karvo-no-such-device"), std::string::npos) << error;
    // ALSA's "null" device needs no sound card.
    std::unique_ptr<AlsaSink> sink = AlsaSink::open("null", &error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(sink) << error;
    EXPECT_GT(sink->bufferFrames(), 588);
    EXPECT_TRUE(sink->write(frames(2000)));
    EXPECT_GE(sink->pendingFrames(), 0);
    EXPECT_LE(sink->pendingFrames(), 2000);
    sink->discard();
    EXPECT_EQ(sink->pendingFrames(), 0);
}

TEST(CdSinks, SoundSinkFallsBackToASilentOutputWithOneWarning) {
    ManualClock clock;
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioSink> sink = openSoundSink(clock);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sink);
    // Either outcome is right, depending on the machine: silence with one line of warning, or a
    // real output with none.
    if (sink->name() == "silent output") {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    } else {
        EXPECT_EQ(err, "");  // a sound server or card opened quietly
    }
}

TEST(CdSinks, TheChosenOutputIsOpenedOrSilenceIsTold) {
    ManualClock clock;
    // A server address where nothing answers.
    const char* before = std::getenv("PULSE_SERVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = before ? before : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/karvo-test/native", 1);
    struct Case {
        SoundOutput output;
        bool warned;  // one line naming the reason
    };
    for (const Case& c : {Case{SoundOutput::Null, false}, Case{SoundOutput::Pulse, true}}) {
        SCOPED_TRACE(std::string(soundOutputName(c.output)));
        testing::internal::CaptureStderr();
        std::unique_ptr<AudioSink> sink = openSoundSink(clock, c.output);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(sink);
        EXPECT_EQ(sink->name(), "silent output");
        EXPECT_EQ(err.find("PulseAudio") != std::string::npos, c.warned) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warned ? 1 : 0) << err;
    }
    // The environment belongs to the whole process, so a variable that was unset before is removed
    // again, not left empty.
    if (before) setenv("PULSE_SERVER", kept.c_str(), 1); else unsetenv("PULSE_SERVER");
}

TEST(CdSinks, SoundOutputNamesRoundTripAndOthersAreRefused) {
    for (SoundOutput o : {SoundOutput::Automatic, SoundOutput::Pulse, SoundOutput::Alsa, SoundOutput::Null}) {
        SCOPED_TRACE(std::string(soundOutputName(o)));
        EXPECT_EQ(parseSoundOutput(soundOutputName(o)), o);
    }
    // Names are matched whole and by case.
    for (const char* bad : {"", "Pulse", "pulseaudio", "oss"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseSoundOutput(bad));
    }
}

}  // namespace
}  // namespace karvo
