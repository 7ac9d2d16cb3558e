#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine_fixture.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Plays a tenth of a second of track 1 after `setUp` and returns the largest
// left and right sample heard.
std::pair<int, int> peaksAfter(EngineFixture& f, void (*setUp)(CdDriver&)) {
    setUp(*f.cd);
    f.cd->cdPlayTrack(1);
    f.advanceMs(100);
    int left = 0, right = 0, wantLeft = 0;
    const std::vector<int16_t> heard = f.sink->playedSamples();
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        left = std::max(left, std::abs(heard[i]));
        wantLeft = std::max(wantLeft, std::abs(f.disc->sampleAt(static_cast<int64_t>(i / 2))[0]));
        right = std::max(right, std::abs(heard[i + 1]));
    }
    EXPECT_GT(wantLeft, 7000);
    return {left, right};
}

TEST(CdVolume, StreamGainScalesEachChannel) {
    struct Case {
        const char* name;
        void (*setUp)(CdDriver&);
        int left, right;  // peaks heard; the disc's are 8000 and 16384
    };
    const Case cases[] = {
        {"full by default", [](CdDriver&) {}, 8000, 16384},
        {"half on both", [](CdDriver& cd) { cd.cdSetVolume(0x80008000); }, 4000, 8192},
        {"left only", [](CdDriver& cd) { cd.cdSetVolume(0x0000FFFF); }, 8000, 0},
        {"with no device the stream's gain is turned",
         [](CdDriver& cd) {
             cd.cdSetVolumeDevice(-1);
             cd.cdSetVolume(0x40004000);
         },
         2000, 4096},
        {"an unknown device is none",
         [](CdDriver& cd) {
             cd.cdSetVolumeDevice(99);
             cd.cdSetVolume(0);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        auto [left, right] = peaksAfter(f, c.setUp);
        EXPECT_EQ(left, c.left);
        EXPECT_NEAR(right, c.right, 1);
    }
}

TEST(CdVolume, GetVolumeReadsTheChosenDevice) {
    EngineFixture f;
    EXPECT_EQ(f.cd->cdGetVolume(), 0xFFFFFFFFu);
    f.cd->cdSetVolume(0x40004000);
    EXPECT_EQ(f.cd->cdGetVolume(), 0x40004000u);
    // No device: the knob reads and turns what is heard, never a silent 0.
    f.cd->cdSetVolumeDevice(-1);
    EXPECT_EQ(f.cd->cdGetVolume(), 0x40004000u);
    f.cd->cdSetVolume(0x1234);
    f.cd->cdSetVolumeDevice(0);
    EXPECT_EQ(f.cd->cdGetVolume(), 0x1234u);

    const std::vector<VolumeDevice> devices = f.cd->volumeDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].index, 0);
    EXPECT_EQ(devices[0].name, "Karvo CD stream");
    for (const VolumeDevice& d : devices) EXPECT_TRUE(d.supportsVolume) << d.name;
}

TEST(CdVolume, InitVolumeAppliesTheDeviceFromWinIni) {
    const char* base = std::getenv("KARVO_TEST_TMP");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "cd-volume";
    fs::create_directories(dir);
    const std::string winIni = (dir / "WIN.INI").string();
    // Every stored choice, even one of no device or of a device not here,
    // leaves a knob that turns what is heard.
    const char* const files[] = {
        "[CD Audio]\nVolume Device=-1\n",
        "[cd audio]\n volume device = 0 \n",
        "[CD Audio]\nVolume Device=7\n",  // no such device here
        "[CD Audio]\nDrive=/dev/sr0\n",   // no key: the stream stays chosen
        nullptr,
    };
    for (const char* text : files) {
        SCOPED_TRACE(text ? text : "no file");
        fs::remove(winIni);
        if (text) std::ofstream(winIni) << text;
        EngineFixture f({30}, CdDriverConfig{winIni});
        f.cd->cdInitVolume();
        f.cd->cdSetVolume(0x80008000);
        EXPECT_EQ(f.cd->cdGetVolume(), 0x80008000u) << "the knob turns what is heard";
    }
}

}  // namespace
}  // namespace karvo
