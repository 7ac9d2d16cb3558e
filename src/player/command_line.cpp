#include "player/command_line.h"

#include <array>
#include <cstdio>

#include "player/commands.h"

namespace karvo {

namespace {

constexpr std::string_view kUsage = "usage: karvo [OPTIONS] [IMAGE]";

// The options that take a value, in the order the help lists them.
constexpr std::array<std::string_view, 4> kValueOptions{"--drive", "--data-dir", "--audio", "--scratch"};

CommandLine only(CommandLine::Action action, std::string why = {}) {
    CommandLine line;
    line.action = action;
    line.error = std::move(why);
    return line;
}

// The main window's keys, one a line, from the command table.
std::string keysText() {
    std::string text = "\nKeys of the main window:\n";
    for (const CommandEntry& c : commandSpecs()) {
        if (!c.key) continue;
        char line[80];
        std::snprintf(line, sizeof line, "  %-18s %s\n", c.key, c.name);
        text += line;
    }
    return text;
}

CommandLine refused(std::string why) { return only(CommandLine::Action::Refuse, std::move(why)); }

}  // namespace

std::string_view usageLine() { return kUsage; }

std::string helpText() {
    return std::string(kUsage) +
           "\n"
           "Plays audio CDs and disc images and sings along with their lyrics.\n"
           "\n"
           "IMAGE                a disc image (.cue, .toc, .nrg) or a device such as /dev/sr0 to play;\n"
           "                     given to the player that already runs, if one does\n"
           "  --drive D          the same as IMAGE\n"
           "  --data-dir DIR     the database, settings and songs; else $KARVO_HOME,\n"
           "                     $XDG_DATA_HOME/karvo or ~/.local/share/karvo\n"
           "  --audio OUTPUT     pulse (the sound server), alsa, null (silent) or auto;\n"
           "                     else the choice of the volume device dialog\n"
           "  --scratch T:S:KIND:MS[:N]\n"
           "                     a simulated defect on a disc image (forward, circular, unreadable)\n"
           "  --help             this text\n"
           "  --version          the program's version\n" +
           keysText();
}

std::string versionText() { return std::string("karvo ") + KARVO_VERSION; }

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            if (line.image) return refused("one image at a time: \"" + std::string(arg) + "\"");
            line.image = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") return only(CommandLine::Action::Help);
        if (arg == "--version") return only(CommandLine::Action::Version);

        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        bool known = false;
        for (std::string_view o : kValueOptions) known = known || o == name;
        if (!known) return refused("unknown option " + std::string(name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return refused(std::string(name) + " needs a value");
        }

        if (name == "--drive") {
            if (line.image) return refused("one image at a time: \"" + std::string(value) + "\"");
            line.image = std::string(value);
        } else if (name == "--data-dir") {
            line.dataDir = std::string(value);
        } else if (name == "--audio") {
            line.audio = parseSoundOutput(value);
            if (!line.audio) return refused("--audio takes pulse, alsa, null or auto, not \"" + std::string(value) + "\"");
        } else {
            std::string why;
            const auto scratch = parseScratchOption(value, &why);
            if (!scratch) return refused(why);
            line.scratches.push_back(*scratch);
        }
    }
    if (line.image && line.image->empty()) return refused("the image name is empty");
    if (line.dataDir && line.dataDir->empty()) return refused("--data-dir needs a folder");
    return line;
}

}  // namespace karvo
