/*
 * Converts a legacy song file for track 2 of a synthetic disc and checks that its times, which
 * count from the start of the track, come out on the scale of the whole disc. SongFiles measures
 * through SteppingDrive, which hands the calls on to CdCalibrationDrive and lets the fixture's
 * disc play on between two looks at the seconds. The song file lives in a temporary folder that is
 * emptied before the run and removed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cd/engine_fixture.h"
#include "database/current_disc.h"
#include "lyrics/cd_calibration.h"
#include "lyrics/song.h"
#include "lyrics/song_bytes.h"
#include "lyrics/song_fakes.h"
#include "lyrics/song_files.h"
#include "platform/text.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// The CD library's calibration calls over a synthetic disc; each look at the
// seconds lets one poll interval of audio play.
struct SteppingDrive : CalibrationDrive {
    explicit SteppingDrive(EngineFixture& f) : fixture(f), cd(*f.cd) {}
    EngineFixture& fixture;
    CdCalibrationDrive cd;
    void playTrack(int16_t track) override {
        cd.playTrack(track);
        // The play command has to take effect before the next query, or the position could still
        // be that of the track playing before.
        fixture.cd->settle();
    }
    uint8_t trackSeconds() override {
        // A caller that polls for the seconds to change gets its progress from here; without the
        // advance it would read the same second again and again.
        fixture.advanceMs(SongFiles::kCalibrationPollMs);
        return cd.trackSeconds();
    }
    DiscPosition position() override { return cd.position(); }
    int32_t milliseconds() override { return cd.milliseconds(); }
};

TEST(Calibration, LegacyTimesLandOnTheDiscScaleOfTheEngine) {
    const char* tmp = std::getenv("KARVO_TEST_TMP");
    const fs::path songs = fs::path(tmp ? tmp : "/tmp") / "calibration" / "SONGS";
    fs::remove_all(songs.parent_path());
    fs::create_directories(songs);
    {
        // The times are hundredths of a second into the track: 25 is 250 ms and 150 is 1500 ms, so
        // with the track starting at 30000 ms they become 30250 and 31500.
        std::vector<uint8_t> legacy = test::Bytes{}.record("Quar", 0, 25).record("ter", 1, 150).b;
        std::ofstream(songs / "TRACK2.SNG", std::ios::binary)
            .write(reinterpret_cast<const char*>(legacy.data()), static_cast<std::streamsize>(legacy.size()));
    }
    // Disc of 30, 40 and 50 s: track 2 starts 30 s into the disc. Track 3 is
    // playing, 5 s in, when the conversion starts.
    EngineFixture f({30, 40, 50});
    f.cd->cdPlayFrom(makePosition(3, 0, 5, 0));
    f.advanceMs(500);
    SteppingDrive drive(f);
    test::ScriptedPrompts prompts;
    test::RecordingHost host;
    test::ScriptedRandom random;
    random.numbers = {0};
    SongFiles files(songs, host, prompts, drive, f.clock, random);
    CurrentDisc disc;
    disc.trackCount = 3;
    copyBounded(disc.track(2).file, "TRACK2.SNG");

    Song song;
    ASSERT_TRUE(files.loadSong(song, disc, 2));
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_TRUE(song.part(1));
    EXPECT_EQ(song.part(1)->items[0].time, 30250);
    EXPECT_EQ(song.part(1)->items[1].time, 31500);
    EXPECT_TRUE(f.cd->cdIsPlaying()) << "the track plays on";
    EXPECT_EQ(f.cd->cdGetPosition().track(), 2);
    // The converted song gets the new extension, and the disc's record has to name it, or the next
    // load would look for the legacy file.
    EXPECT_EQ(std::string(disc.track(2).file), "TRACK2.KCD");
    fs::remove_all(songs.parent_path());
}

}  // namespace
}  // namespace karvo
