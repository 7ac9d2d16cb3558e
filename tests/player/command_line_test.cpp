/*
 * Feeds argument lists to parseCommandLine and checks the action chosen, the values taken from the
 * options and the reason given for a refusal. A second test checks that the help text and the
 * version text have the expected start and content. The parser gets its arguments without a
 * program name, so the first element is already an option or an image.
 */
#include <gtest/gtest.h>

#include "player/command_line.h"

namespace karvo {
namespace {

using Action = CommandLine::Action;

// The defaults let a row stop at its last field of interest: {{"disc.cue"}, Action::Run,
// "disc.cue"} expects no folder, no sound output and no error.
struct Case {
    std::vector<std::string_view> args;
    Action action = Action::Run;
    std::string image = {};    // "" : none
    std::string dataDir = {};  // "" : none
    std::string audio = {};    // "" : none
    std::string error = {};    // part of the reason, for Refuse
};

std::string joined(const std::vector<std::string_view>& args) {
    std::string s;
    for (auto a : args) s += (s.empty() ? "" : " ") + std::string(a);
    return s;
}

TEST(CommandLine, Cases) {
    // Order matters in the mixed rows: --bogus ahead of --help is refused, while --version after
    // an image still gives Version. After "--" a word that starts with dashes is an image name.
    const Case cases[] = {
        {{}, Action::Run},
        {{"disc.cue"}, Action::Run, "disc.cue"},
        {{"--drive", "disc.cue"}, Action::Run, "disc.cue"},
        {{"--drive=/dev/sr0"}, Action::Run, "/dev/sr0"},
        {{"--data-dir", "d", "--audio=pulse", "x.toc"}, Action::Run, "x.toc", "d", "pulse"},
        {{"--audio", "null"}, Action::Run, "", "", "null"},
        {{"--", "--odd name.cue"}, Action::Run, "--odd name.cue"},
        {{"--scratch", "1:2:forward:500", "a.cue"}, Action::Run, "a.cue"},
        {{"--help"}, Action::Help},
        {{"--bogus", "--help"}, Action::Refuse, "", "", "", "unknown option --bogus"},
        {{"a.cue", "--version"}, Action::Version, "a.cue"},
        {{"-h"}, Action::Help},
        {{"--bogus"}, Action::Refuse, "", "", "", "unknown option --bogus"},
        {{"--bogus=1"}, Action::Refuse, "", "", "", "unknown option --bogus"},
        {{"-x"}, Action::Refuse, "", "", "", "unknown option -x"},
        {{"a.cue", "b.cue"}, Action::Refuse, "", "", "", "one image at a time"},
        {{"--drive", "a.cue", "b.cue"}, Action::Refuse, "", "", "", "one image at a time"},
        {{"--drive"}, Action::Refuse, "", "", "", "--drive needs a value"},
        {{"--drive="}, Action::Refuse, "", "", "", "the image name is empty"},
        {{"--data-dir="}, Action::Refuse, "", "", "", "--data-dir needs a folder"},
        {{"--audio", "oss"}, Action::Refuse, "", "", "", "--audio takes pulse, alsa, null or auto"},
        {{"--scratch", "1:x"}, Action::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(int(line.action), int(c.action)) << line.error;
        if (c.action == Action::Refuse) {
            // An empty expected text is found at position 0 of whatever was reported, so for
            // "--scratch 1:x" it is the next check that demands a reason.
            EXPECT_NE(line.error.find(c.error), std::string::npos) << "expected \"" << c.error << "\", got \"" << line.error << "\"";
            EXPECT_FALSE(line.error.empty());
            continue;
        }
        // Help and Version rows are done once the action matches.
        if (c.action != Action::Run) continue;
        // value_or("") makes an option that was not given compare equal to the empty string of the
        // table.
        EXPECT_EQ(line.image.value_or(""), c.image);
        EXPECT_EQ(line.dataDir.value_or(""), c.dataDir);
        EXPECT_EQ(line.audio ? std::string(soundOutputName(*line.audio)) : "", c.audio);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProgram) {
    const std::string help = helpText();
    // With start 0, rfind can match at the very beginning or nowhere, so a result of 0 means that
    // the help text begins with the usage line.
    EXPECT_EQ(help.rfind(std::string(usageLine()) + "\n", 0), 0u) << help;
    for (const char* option : {"--drive", "--data-dir", "--audio", "--scratch", "--help", "--version", "IMAGE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(versionText().rfind("karvo ", 0), 0u);
    EXPECT_GT(versionText().size(), std::string("karvo ").size());
}

}  // namespace
}  // namespace karvo
