#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cd/scratch_option.h"
#include "cd/sound_output.h"

namespace karvo {

// What `karvo [OPTIONS] [IMAGE]` asks for. Read before anything of the
// desktop is touched, so --help and --version work without a display.
struct CommandLine {
    enum class Action {
        Run,      // start the player (or hand the image to the running one)
        Help,     // print helpText() on stdout, exit 0
        Version,  // print versionText() on stdout, exit 0
        Refuse,   // print `error` and usageLine() on stderr, exit 2
    };
    Action action = Action::Run;
    std::string error;                     // why the line was refused
    std::optional<std::string> dataDir;    // --data-dir
    std::optional<std::string> image;      // --drive D or the plain argument: an image or a device
    std::optional<SoundOutput> audio;      // --audio; else the stored choice
    std::vector<ScratchOption> scratches;  // --scratch, for demos on a disc image
};

// `args` without the program name. Options take their value as the next
// argument or after "="; "--" ends the options.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// How a text of the program reads to the user: `karvo --help` passes the
// translation layer; without one the texts stay as they are written.
using TextReader = std::string (*)(const char* text);

std::string_view usageLine();                     // "usage: karvo [OPTIONS] [IMAGE]"
std::string helpText(TextReader read = nullptr);  // the usage line, every option and the keys
std::string versionText();                        // "karvo 0.1.0"

}  // namespace karvo
