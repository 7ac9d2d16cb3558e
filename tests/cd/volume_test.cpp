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
    f.cd->CdPlayTrack(1);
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
        {"half on both", [](CdDriver& cd) { cd.CdSetVolume(0x80008000); }, 4000, 8192},
        {"left only", [](CdDriver& cd) { cd.CdSetVolume(0x0000FFFF); }, 8000, 0},
        {"device -1 changes nothing",
         [](CdDriver& cd) {
             cd.CdSetVolumeDevice(-1);
             cd.CdSetVolume(0);
         },
         8000, 16384},
        {"an unknown device is none",
         [](CdDriver& cd) {
             cd.CdSetVolumeDevice(99);
             cd.CdSetVolume(0);
         },
         8000, 16384},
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
    EXPECT_EQ(f.cd->CdGetVolume(), 0xFFFFFFFFu);
    f.cd->CdSetVolume(0x40004000);
    EXPECT_EQ(f.cd->CdGetVolume(), 0x40004000u);
    f.cd->CdSetVolumeDevice(-1);
    EXPECT_EQ(f.cd->CdGetVolume(), 0u);
    f.cd->CdSetVolume(0x1234);
    f.cd->CdSetVolumeDevice(0);
    EXPECT_EQ(f.cd->CdGetVolume(), 0x40004000u);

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
    struct Case {
        const char* text;  // WIN.INI, or nullptr for no file
        bool streamGain;   // device 0 chosen: CdSetVolume changes the stream
    };
    const Case cases[] = {
        {"[CD Audio]\nVolume Device=-1\n", false},
        {"[cd audio]\n volume device = 0 \n", true},
        {"[CD Audio]\nVolume Device=7\n", false},  // no such device here
        {"[CD Audio]\nDrive=/dev/sr0\n", true},    // no key: the stream stays chosen
        {nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        fs::remove(winIni);
        if (c.text) std::ofstream(winIni) << c.text;
        EngineFixture f({30}, CdDriverConfig{winIni});
        f.cd->CdInitVolume();
        f.cd->CdSetVolume(0x80008000);
        EXPECT_EQ(f.cd->CdGetVolume(), c.streamGain ? 0x80008000u : 0u);
    }
}

}  // namespace
}  // namespace karvo
