#include "cd/drive_choice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cd/image_drive.h"
#include "cd/image_fixture.h"
#include "cd/physical_drive.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

using test::writeText;

std::string writeDisc(const std::filesystem::path& dir, const std::string& name) {
    const std::vector<TrackSamples> tracks{test::markedTrack(1, 75 * kSamplesPerSector)};
    const std::string cue = (dir / (name + ".cue")).string();
    EXPECT_TRUE(writeCueImage(cue, tracks));
    return cue;
}

TEST(DriveChoice, OptionThenWinIniThenEmptyTray) {
    const auto dir = test::freshTestDir();
    const std::string option = writeDisc(dir, "option");
    const std::string fromIni = writeDisc(dir, "ini");
    const std::string missing = (dir / "missing.cue").string();
    const std::string winIni = (dir / "WIN.INI").string();

    struct Case {
        const char* what;
        std::optional<std::string> drivePath;
        std::string iniDrive;  // "CD Audio" / "Drive"; empty: key absent
        std::string name;      // chosen drive; empty: none
        std::string error;     // part of the error when none
    };
    const Case cases[] = {
        {"option beats WIN.INI", option, fromIni, option, ""},
        {"WIN.INI without option", std::nullopt, fromIni, fromIni, ""},
        {"nothing named", std::nullopt, "", "virtual tray", ""},
        {"missing image named", missing, fromIni, "", "cannot use drive \"" + missing + "\": no such file"},
        {"missing image in WIN.INI", std::nullopt, missing, "", "\"" + missing + "\": no such file (from " + winIni},
        {"empty option", std::string(), fromIni, "", "no drive named"},
        {"missing device", std::string("/dev/no-such-cd"), "", "", "\"/dev/no-such-cd\": no such file"},
        {"a folder", dir.string(), "", "", "not a disc image file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(winIni);
        if (!c.iniDrive.empty()) writeText(winIni, "[CD Audio]\nDrive=" + c.iniDrive + "\n");
        std::string error;
        const auto drive = chooseDrive({c.drivePath, winIni, false}, systemClock(), &error);
        if (c.name.empty()) {
            EXPECT_EQ(drive, nullptr) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos)
                << c.what << ": wanted \"" << c.error << "\" in \"" << error << "\"";
        } else {
            ASSERT_NE(drive, nullptr) << c.what << ": " << error;
            EXPECT_EQ(drive->name(), c.name) << c.what;
        }
    }
}

TEST(DriveChoice, ChosenImageIsLoadedAndTheEmptyTrayIsClosed) {
    const auto dir = test::freshTestDir();
    const std::string cue = writeDisc(dir, "disc");
    std::string error;
    const auto image = chooseDrive({cue, "", false}, systemClock(), &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->trayState(), TrayState::Loaded);
    EXPECT_TRUE(image->load(cue, &error)) << "the virtual tray takes other images";

    const auto empty = chooseDrive({std::nullopt, "", false}, systemClock(), &error);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->trayState(), TrayState::Empty);
}

TEST(PhysicalDrive, PathsThatAreNoDriveFailWithAReason) {
    const auto dir = test::freshTestDir();
    writeText(dir / "file", "not a drive");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/no-such-cd", "No such file or directory"},
        {(dir / "file").string(), "not a CD drive"},
        {dir.string(), "not a CD drive"},
        {"/dev/null", "not a CD drive"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(PhysicalDrive::openDevice(c.path, &error), nullptr) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    // Whatever this machine has, asking does no harm.
    for (const std::string& device : PhysicalDrive::listDevices()) EXPECT_FALSE(device.empty());
}

TEST(DriveOption, TakenOutOfTheArguments) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> value;
        bool missing;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{"karvo", "--drive", "/dev/sr0", "-x"}, "/dev/sr0", false, {"karvo", "-x"}},
        {{"karvo", "-x", "--drive=disc.cue"}, "disc.cue", false, {"karvo", "-x"}},
        {{"karvo", "--drive"}, std::nullopt, true, {"karvo"}},
        {{"karvo", "--drives", "a"}, std::nullopt, false, {"karvo", "--drives", "a"}},
        {{"karvo", "--drive", "a", "--drive", "b"}, "b", false, {"karvo"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        bool missing = false;
        const auto value = takeDriveOption(argc, argv.data(), &missing);
        const std::string shown = c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(value, c.value) << shown;
        EXPECT_EQ(missing, c.missing) << shown;
        ASSERT_EQ(argc, static_cast<int>(c.rest.size())) << shown;
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.rest[i]) << shown;
        EXPECT_EQ(argv[argc], nullptr) << shown;
    }
}

}  // namespace
}  // namespace karvo
