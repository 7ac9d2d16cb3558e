/*
 * Turns the words typed after the program's name into one CommandLine value and builds the texts
 * for --help and --version. parseCommandLine() makes a single pass from left to right; a help or
 * version option, or a word it cannot accept, ends the pass at once and drops what was gathered
 * before. Empty names are caught after the pass. The help joins the usage line, a fixed table of
 * options and the keys found in the command table, and passes the describing texts through the
 * reader; refusals do not go through it.
 */
#include "player/command_line.h"

#include <array>
#include <cstdio>

#include "platform/ui_text.h"
#include "player/commands.h"

namespace karvo {

namespace {

constexpr std::string_view kUsage = KARVO_TEXT("karvo", "usage: karvo [OPTIONS] [IMAGE]");

// The options that take a value, in the order the help lists them.
constexpr std::array<std::string_view, 4> kValueOptions{"--drive", "--data-dir", "--audio", "--scratch"};

// Starts from a fresh result, so options read earlier do not come along: `--audio null --help`
// returns Help with no audio set.
CommandLine only(CommandLine::Action action, std::string why = {}) {
    CommandLine line;
    line.action = action;
    line.error = std::move(why);
    return line;
}

// One line of the help: the option as it is typed, then what it does.
struct HelpLine {
    const char* option;  // padded to the column of the texts
    const char* text;    // none: the option fills the line
};
constexpr const char* kGoesOn = "                     ";  // a text that goes on from the line above
constexpr HelpLine kHelpLines[] = {
    {"IMAGE                ",
     KARVO_TEXT("karvo", "a disc image (.cue, .toc, .nrg) or a device such as /dev/sr0 to play;")},
    {kGoesOn, KARVO_TEXT("karvo", "given to the player that already runs, if one does")},
    {"  --drive D          ", KARVO_TEXT("karvo", "the same as IMAGE")},
    {"  --data-dir DIR     ", KARVO_TEXT("karvo", "the database, settings and songs; else $KARVO_HOME,")},
    {kGoesOn, KARVO_TEXT("karvo", "$XDG_DATA_HOME/karvo or ~/.local/share/karvo")},
    {"  --audio OUTPUT     ", KARVO_TEXT("karvo", "pulse (the sound server), alsa, null (silent) or auto;")},
    {kGoesOn, KARVO_TEXT("karvo", "else the choice of the volume device dialog")},
    {"  --scratch T:S:KIND:MS[:N]", nullptr},
    {kGoesOn, KARVO_TEXT("karvo", "a simulated defect on a disc image (forward, circular, unreadable)")},
    {"  --help             ", KARVO_TEXT("karvo", "this text")},
    {"  --version          ", KARVO_TEXT("karvo", "the program's version")},
};

// The main window's keys, one a line, from the command table.
std::string keysText(TextReader read) {
    std::string text = "\n" + read(KARVO_TEXT("karvo", "Keys of the main window:")) + "\n";
    for (const CommandEntry& c : commandSpecs()) {
        if (!c.key) continue;
        // Two spaces, the key padded to 18 and one space make 21 characters, the width of the
        // option column, so both parts of the help line up.
        char key[32];
        std::snprintf(key, sizeof key, "  %-18s ", c.key);
        text += key + read(c.name) + "\n";
    }
    return text;
}

CommandLine refused(std::string why) { return only(CommandLine::Action::Refuse, std::move(why)); }

std::string asWritten(const char* text) { return text; }

}  // namespace

std::string_view usageLine() { return kUsage; }

std::string helpText(TextReader read) {
    // From here on the reader is not null, which keysText() relies on.
    if (!read) read = asWritten;
    std::string text = read(kUsage.data()) + "\n" +
                       read(KARVO_TEXT("karvo", "Plays audio CDs and disc images and sings along with their lyrics.")) +
                       "\n\n";
    for (const HelpLine& line : kHelpLines)
        text += std::string(line.option) + (line.text ? read(line.text) : std::string()) + "\n";
    return text + keysText(read);
}

std::string versionText() { return std::string("karvo ") + KARVO_VERSION; }

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is taken as an image name. After "--" each word is one, so `-- -x.cue` names
        // the image -x.cue.
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            // The plain argument and --drive fill the same field, so one of each is refused just
            // as two of a kind are.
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

        // `--drive=/dev/sr0` splits into `--drive` and `/dev/sr0`. Only the first "=" counts, so a
        // value may hold more of them; without one, substr() keeps the whole word as the name.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        bool known = false;
        for (std::string_view o : kValueOptions) known = known || o == name;
        if (!known) return refused("unknown option " + std::string(name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is the value whatever it looks like, even with a leading dash. Moving
            // i on keeps the loop from reading it again.
            value = args[++i];
        } else {
            return refused(std::string(name) + " needs a value");
        }

        if (name == "--drive") {
            if (line.image) return refused("one image at a time: \"" + std::string(value) + "\"");
            line.image = std::string(value);
        } else if (name == "--data-dir") {
            // A repeated --data-dir or --audio replaces the earlier value, unlike a second image.
            line.dataDir = std::string(value);
        } else if (name == "--audio") {
            line.audio = parseSoundOutput(value);
            if (!line.audio) return refused("--audio takes pulse, alsa, null or auto, not \"" + std::string(value) + "\"");
        } else {
            // Only --scratch is left here, because kValueOptions admitted the name; a new entry in
            // that list needs a branch of its own above. Each --scratch adds one defect.
            std::string why;
            const auto scratch = parseScratchOption(value, &why);
            if (!scratch) return refused(why);
            line.scratches.push_back(*scratch);
        }
    }
    // `--drive=` gets through the loop with an empty but present value, so it is told apart from a
    // missing option here.
    if (line.image && line.image->empty()) return refused("the image name is empty");
    if (line.dataDir && line.dataDir->empty()) return refused("--data-dir needs a folder");
    return line;
}

}  // namespace karvo
