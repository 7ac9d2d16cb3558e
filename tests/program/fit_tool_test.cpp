// karvo-disc fit, run as built on a disc image the test writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cd/cue_image.h"
#include "cd/disc_position.h"
#include "cd/drive.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

using test::ToolRun;

// args joins the shell command as it stands, so a path inside it must bring its own single quotes,
// as the callers below do for --drive.
ToolRun runFit(const std::filesystem::path& dir, const std::string& args) {
    return test::runCommand(dir, std::string("'") + KARVO_DISC_TOOL + "' fit " + args);
}

TEST(KarvoDiscFit, PrintsTheProgramOfTheDiscInTheDrive) {
    const auto dir = test::freshTestDir();
    std::vector<TrackSamples> tracks;
    // Only the lengths matter here. The four tracks add up to 115 s, so they overflow one minute
    // but fit in two.
    for (int seconds : {40, 25, 30, 20}) tracks.emplace_back(size_t(seconds) * kFramesPerSecond * kSamplesPerSector);
    const auto cue = dir / "disc.cue";
    ASSERT_TRUE(writeCueImage(cue.string(), tracks));
    const std::string drive = " --drive '" + cue.string() + "'";

    struct Case {
        std::string args;
        int status;
        std::string out;
        std::string err;  // part of the one line on stderr
    };
    // With one minute, side 1 takes tracks 1 and 4 (40 + 20 = 60 s) and side 2 takes tracks 2 and
    // 3 (25 + 30 = 55 s). The options may come in either order. A length of 0 is valid and prints
    // an empty line with status 0.
    const Case cases[] = {
        {"--minutes 1 --sides 2", 0, "0104SI0203SI\n", ""},  // 40 + 20 fills the minute exactly
        {"--sides 1 --minutes 1", 0, "0104SI\n", ""},
        {"--minutes 2 --sides 2", 0, "01020304SI\n", ""},  // all 115 s fit side 1
        {"--minutes 0 --sides 3", 0, "\n", ""},
        {"--minutes 1", 1, "", "fit needs --minutes M and --sides S"},
        {"--minutes 547 --sides 2", 1, "", "--minutes takes a whole number 0 to 546"},
        {"--minutes 45 --sides 0", 1, "", "--sides takes a whole number 1 to 9"},
        {"--minutes abc --sides 2", 1, "", "--minutes takes a whole number"},
        {"--sides 2 --minutes", 1, "", "--minutes takes a whole number"},
        {"--minutes 45 --sides 2 --track 1", 1, "", "unknown option \"--track\" for fit"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runFit(dir, c.args + drive);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.args;
        } else {
            // The wanted text may sit anywhere in the message, and the newline count below holds
            // that message to one line.
            EXPECT_NE(r.err.find(c.err), std::string::npos)
                << c.args << ": wanted \"" << c.err << "\" in \"" << r.err << "\"";
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        }
    }
    // A cue sheet that does not exist must fail with nothing on stdout and with its file name on
    // stderr.
    const ToolRun missing = runFit(dir, "--minutes 45 --sides 2 --drive '" + (dir / "none.cue").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none.cue"), std::string::npos) << missing.err;
    std::filesystem::remove(dir / "disc.bin");  // 20 MB of silence
}

}  // namespace
}  // namespace karvo
