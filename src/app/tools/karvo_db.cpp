// karvo-db: shows and checks the data files of a data directory without
// changing them. Exit status: 0 when all went well, 1 when a file is damaged
// or cannot be read (or a disc is not found), 2 for a usage error.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_files.h"
#include "platform/stored_text.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"

namespace karvo {
namespace {

// Goes to stdout with status 0 when -h or --help is reached, and to stderr with status 2 when the
// command line is wrong.
constexpr const char* kUsage =
    "usage: karvo-db [--data-dir D] COMMAND\n"
    "  list [--json]        every stored disc: key, artist, title, stored tracks\n"
    "  show KEY [--json]    one disc with its tracks\n"
    "  settings [--json]    every field of the settings record\n"
    "  check                reads all three files and says what is damaged\n"
    "The data directory is D, else $KARVO_HOME, else $XDG_DATA_HOME/karvo,\n"
    "else ~/.local/share/karvo. Nothing is ever written.\n";

// Texts as the program shows them: legacy texts read as Windows-1252.
std::string shown(std::string_view stored) { return storedTextAsUtf8(stored); }

// Returns the text as a JSON string with its quotes around it. The text is turned into UTF-8
// first, so the escapes work on the bytes that are printed. A quote, a backslash and control
// characters are escaped; bytes from 0x80 up pass through unchanged.
std::string jsonString(std::string_view stored) {
    std::string text = shown(stored);
    std::string out = "\"";
    for (char ch : text) {
        // The range test needs the unsigned value: where char is signed, the bytes of a UTF-8
        // sequence are negative and would count as below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// Plain output keeps one record a line and the terminal free of control
// sequences: control characters inside a text become spaces.
std::string plain(std::string_view stored) {
    std::string text = shown(stored);
    for (char& ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Tabs and newlines fall under this too, which keeps the tab-separated columns of list and
        // show intact.
        if (c < 0x20 || c == 0x7F) ch = ' ';
    }
    // U+0080..U+009F are C1 controls in UTF-8 (C2 80..C2 9F).
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The two bytes of a C1 control become one space. C2 85 is replaced, while C2 A0 and C3 A9
        // stay as they are. The length test keeps a C2 at the very end from reading past the text.
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* jsonBool(bool v) { return v ? "true" : "false"; }

// std::to_chars writes the shortest digits that read back as the same double, with a point
// whatever the locale: 0.1 gives 0.1. It adds no closing zero, so the string has to end at r.ptr.
std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The texts the program shows for absent ones.
std::string titleOf(const DiscRecord& d) { return d.title.empty() ? "No Title" : d.title; }
// JSON output gets the same words as plain output, so a reader of either cannot tell an empty file
// name from one spelled "No File". titleOf() works the same way.
std::string fileOf(const TrackRecord& t) { return t.file.empty() ? "No File" : t.file; }

// Returns pointers into the collection, so they hold only while it lives unchanged; the commands
// keep their Stored until they have printed. A null collection or a key without tracks gives an
// empty list, which spares the callers a check.
std::vector<const TrackRecord*> tracksOf(const TrackCollection* tracks, const std::string& key) {
    std::vector<const TrackRecord*> out;
    if (!tracks) return out;
    // The tracks of one disc lie together, sorted by key: find the first.
    int lo = 0, hi = tracks->count();
    // Narrows lo..hi until lo is the first track whose key is not below the wanted one. Going left
    // on an equal key is what finds the first of several. With keys A, B, B, C and the wanted key
    // B, mid is 2, 1, 0 and lo ends at 1; the loop below then takes tracks 1 and 2.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (compareKeys(tracks->at(mid).discKey, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int i = lo; i < tracks->count() && tracks->at(i).discKey == key; ++i) out.push_back(&tracks->at(i));
    return out;
}

// An empty title is written as "No Title", but an empty artist stays an empty string. Without a
// track collection the object still has its "tracks" member, as an empty array.
std::string discJson(const DiscRecord& d, const TrackCollection* tracks) {
    std::string s = "{\"key\":" + jsonString(d.discKey) + ",\"artist\":" + jsonString(d.artist) +
                    ",\"title\":" + jsonString(titleOf(d)) + ",\"lastPosition\":" + jsonString(d.lastPosition) +
                    ",\"playList\":" + jsonString(d.playList) + ",\"prgList\":" + jsonString(d.prgList) +
                    ",\"shuffle\":" + jsonBool(d.shuffle) + ",\"program\":" + jsonBool(d.program) +
                    ",\"repeat\":" + jsonBool(d.repeat) + ",\"tracks\":[";
    bool first = true;
    for (const TrackRecord* t : tracksOf(tracks, d.discKey)) {
        if (!first) s += ",";
        first = false;
        s += "{\"number\":" + std::to_string(t->number) + ",\"name\":" + jsonString(t->name) +
             ",\"file\":" + jsonString(fileOf(*t)) + ",\"play\":" + jsonBool(t->play) + "}";
    }
    return s + "]}";
}

const char* stateText(FileState state) {
    switch (state) {
        case FileState::Missing:
            return "missing";
        case FileState::Unopenable:
            return "cannot be opened";
        case FileState::Read:
            return "ok";
        case FileState::Damaged:
            return "damaged";
    }
    // Reached when the value is none of the four states, so callers get a printable text in that
    // case too.
    return "?";
}

// A missing file is no trouble: it leaves the exit status at 0. Trailing data is not looked at
// here; check() tests for it separately.
bool troubled(const FileReading& f) { return f.state == FileState::Damaged || f.state == FileState::Unopenable; }

// Warnings go to stderr, so with --json stdout still holds a single JSON value for a script to
// parse.
void warn(const FileReading& f) {
    if (troubled(f))
        std::fprintf(stderr, "karvo-db: %s %s: %s\n", f.path.c_str(), stateText(f.state), f.reason.c_str());
}

// An empty command means that none was given. The operands are kept unchecked, and each command
// tests their number itself.
struct Args {
    std::string command;
    std::vector<std::string> operands;
    bool json = false;
};

// The disc and track lists (each main file with its continuations),
// read-only, with a warning for each file that is damaged.
struct Stored {
    DatabaseContent content;
    // This member hides the free function of the same name, so the call inside has to be written
    // karvo::troubled. One file in trouble is enough for true.
    bool troubled() const {
        for (const auto* files : {&content.discFiles, &content.trackFiles})
            for (const FileReading& f : *files)
                if (karvo::troubled(f)) return true;
        return false;
    }
};

// The result holds the collections that the commands then use through raw pointers, so a caller
// must keep it until its output is done.
Stored readStored(const std::string& dir) {
    Stored s{readDatabaseFiles(systemFileSystem(), dir, OpenMode::ReadOnly)};
    for (const auto* files : {&s.content.discFiles, &s.content.trackFiles})
        for (const FileReading& f : *files) warn(f);
    return s;
}

int list(const std::string& dir, const Args& args) {
    // The comma operator prints the usage first and then yields 2 as the exit status. The other
    // commands and run() use the same form.
    if (!args.operands.empty()) return std::fputs(kUsage, stderr), 2;
    Stored stored = readStored(dir);
    const DiscCollection* discs = stored.content.discs.get();
    const TrackCollection* tracks = stored.content.tracks.get();
    // A disc list that could not be loaded counts as empty: the output is then {"discs":[]} or no
    // line at all, and the exit status tells whether a file was in trouble.
    const int count = discs ? discs->count() : 0;
    if (args.json) {
        std::string s = "{\"discs\":[";
        for (int i = 0; i < count; ++i) s += (i ? "," : "") + discJson(discs->at(i), tracks);
        std::printf("%s]}\n", s.c_str());
    } else {
        for (int i = 0; i < count; ++i) {
            const DiscRecord& d = discs->at(i);
            std::printf("%s\t%s\t%s\t%zu\n", plain(d.discKey).c_str(), plain(d.artist).c_str(),
                        plain(titleOf(d)).c_str(), tracksOf(tracks, d.discKey).size());
        }
    }
    return stored.troubled() ? 1 : 0;
}

int show(const std::string& dir, const Args& args) {
    if (args.operands.size() != 1) return std::fputs(kUsage, stderr), 2;
    const std::string& key = args.operands[0];
    Stored stored = readStored(dir);
    // The record belongs to `stored`. By now readStored() has printed its warnings, so they come
    // before the message that the key was not found.
    const DiscRecord* d = stored.content.discs ? stored.content.discs->find(key) : nullptr;
    if (!d) {
        // The key comes from the command line, yet it goes through plain() like a stored text, so
        // control characters in it do not reach the terminal.
        std::fprintf(stderr, "karvo-db: no disc with the key %s\n", plain(key).c_str());
        return 1;
    }
    if (args.json) {
        std::printf("%s\n", discJson(*d, stored.content.tracks.get()).c_str());
    } else {
        std::printf(
            "key: %s\nartist: %s\ntitle: %s\nlastPosition: %s\nplayList: %s\nprgList: %s\n"
            "shuffle: %s\nprogram: %s\nrepeat: %s\n",
            plain(d->discKey).c_str(), plain(d->artist).c_str(), plain(titleOf(*d)).c_str(),
            plain(d->lastPosition).c_str(), plain(d->playList).c_str(), plain(d->prgList).c_str(), jsonBool(d->shuffle),
            jsonBool(d->program), jsonBool(d->repeat));
        for (const TrackRecord* t : tracksOf(stored.content.tracks.get(), d->discKey))
            std::printf("track %d\t%s\t%s\t%s\n", t->number, plain(t->name).c_str(), plain(fileOf(*t)).c_str(),
                        t->play ? "play" : "skip");
    }
    return stored.troubled() ? 1 : 0;
}

std::string colourJson(Color c) {
    return "{\"red\":" + std::to_string(c.r) + ",\"green\":" + std::to_string(c.g) +
           ",\"blue\":" + std::to_string(c.b) + "}";
}
std::string colourPlain(Color c) {
    return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b);
}

int settings(const std::string& dir, const Args& args) {
    if (!args.operands.empty()) return std::fputs(kUsage, stderr), 2;
    // The record is printed whatever the state of the file. A damaged or unopenable file shows in
    // the warning and in exit status 1, not in the fields.
    SettingsFileContent content = readSettingsFile(systemFileSystem(), findFileIgnoringCase(dir, kSettingsFileName));
    warn(content.file);
    const SettingsRecord& r = content.record;
    std::string heights;
    // The separator stands before each height but the first: 10, 20 and 30 become 10,20,30 for
    // JSON and "10 20 30" for plain output.
    for (int i = 0; i < kWindowHeightCount; ++i)
        heights += (i ? (args.json ? "," : " ") : "") + std::to_string(r.windowHeights[i]);
    // Each row carries both renderings of a field, so a field added to the table appears in both
    // outputs, in the same order. The name is put into JSON unescaped and must need no escaping.
    struct Field {
        const char* name;
        std::string json;
        std::string text;
    };
    const Field fields[] = {
        {"windowLeft", std::to_string(r.windowLeft), std::to_string(r.windowLeft)},
        {"windowTop", std::to_string(r.windowTop), std::to_string(r.windowTop)},
        {"windowRight", std::to_string(r.windowRight), std::to_string(r.windowRight)},
        {"windowBottom", std::to_string(r.windowBottom), std::to_string(r.windowBottom)},
        {"windowHeights", "[" + heights + "]", heights},
        {"sliderSplit", number(r.sliderSplit), number(r.sliderSplit)},
        {"lyricMark", number(r.lyricMark), number(r.lyricMark)},
        {"oddDuetColor", colourJson(r.oddDuetColor), colourPlain(r.oddDuetColor)},
        {"evenDuetColor", colourJson(r.evenDuetColor), colourPlain(r.evenDuetColor)},
        {"scrollBarColor", colourJson(r.scrollBarColor), colourPlain(r.scrollBarColor)},
        {"lyricFontFace", jsonString(r.lyricFontFace), plain(r.lyricFontFace)},
        {"lineSpacing", std::to_string(r.lineSpacing), std::to_string(r.lineSpacing)},
        {"reshuffleAtEnd", jsonBool(r.reshuffleAtEnd), jsonBool(r.reshuffleAtEnd)},
        {"autoplayUnrecognized", jsonBool(r.autoplayUnrecognized), jsonBool(r.autoplayUnrecognized)},
        {"skipDetectionOff", jsonBool(r.skip.skipDetectionOff), jsonBool(r.skip.skipDetectionOff)},
        {"forwardSkipAction", std::to_string(static_cast<int>(r.skip.forwardSkipAction)),
         std::to_string(static_cast<int>(r.skip.forwardSkipAction))},
        {"circularSkipAction", std::to_string(static_cast<int>(r.skip.circularSkipAction)),
         std::to_string(static_cast<int>(r.skip.circularSkipAction))},
        {"forwardSkipCount", std::to_string(r.skip.forwardSkipCount), std::to_string(r.skip.forwardSkipCount)},
        {"circularSkipCount", std::to_string(r.skip.circularSkipCount), std::to_string(r.skip.circularSkipCount)},
    };
    if (args.json) {
        std::string s = "{";
        // The string starts as "{" with size 1, so the first field gets no comma and the later
        // ones do.
        for (const Field& f : fields) s += (s.size() > 1 ? ",\"" : "\"") + std::string(f.name) + "\":" + f.json;
        std::printf("%s}\n", s.c_str());
    } else {
        for (const Field& f : fields) std::printf("%s: %s\n", f.name, f.text.c_str());
    }
    return troubled(content.file) ? 1 : 0;
}

// Reads the files without readStored(), because damage is the result here and belongs on stdout
// with the rest of the report. --json is refused, not ignored.
int check(const std::string& dir, const Args& args) {
    if (!args.operands.empty() || args.json) return std::fputs(kUsage, stderr), 2;
    FileSystem& fs = systemFileSystem();
    DatabaseContent content = readDatabaseFiles(fs, dir, OpenMode::ReadOnly);
    SettingsFileContent settings = readSettingsFile(fs, findFileIgnoringCase(dir, kSettingsFileName));
    auto line = [](const FileReading& f, const std::string& detail) {
        std::string name = std::filesystem::path(f.path).filename().string();
        // This case has to come before the plain Read case, which matches such a file too and
        // would call it ok.
        if (f.state == FileState::Read && f.trailingData)
            std::printf("%s: damaged: bytes after the collection%s\n", name.c_str(), detail.c_str());
        else if (f.state == FileState::Read)
            std::printf("%s: ok%s\n", name.c_str(), detail.c_str());
        else if (f.state == FileState::Missing)
            std::printf("%s: missing\n", name.c_str());
        else
            std::printf("%s: %s: %s\n", name.c_str(), stateText(f.state), f.reason.c_str());
    };
    // Each file with the records it holds; a list's total follows its main file.
    bool bad = troubled(settings.file);
    // The auto* parameter lets one lambda serve both collection types. It also updates `bad`, so
    // both calls must run before the exit status is formed.
    auto lines = [&](const std::vector<FileReading>& files, auto* collection, const char* what) {
        for (const FileReading& f : files) {
            const int n = collection ? collection->shelfCount(f.shelf) : 0;
            line(f, " (" + std::to_string(n) + " " + what + ")");
            bad = bad || troubled(f) || f.trailingData;
        }
        // A total is printed when a list spans several files; with a single file it would repeat
        // the count on the line above.
        if (files.size() > 1)
            std::printf("  %d %s in all\n", collection ? collection->count() : 0, what);
    };
    lines(content.discFiles, content.discs.get(), "discs");
    lines(content.trackFiles, content.tracks.get(), "tracks");
    line(settings.file, "");
    return bad ? 1 : 0;
}

int run(int argc, char** argv) {
    bool missingValue = false;
    // Has to run before the loop below, which answers an unknown word starting with "--" with the
    // usage text.
    std::optional<std::string> option = takeDataDirOption(argc, argv, &missingValue);
    if (missingValue) return std::fputs(kUsage, stderr), 2;
    Args args;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--json") {
            args.json = true;
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a.starts_with("--")) {
            return std::fputs(kUsage, stderr), 2;
        } else if (args.command.empty()) {
            // The first word that is no option is the command and later ones are operands: "show
            // ABC --json" gives the command show, one operand ABC and json set.
            args.command = a;
        } else {
            args.operands.emplace_back(a);
        }
    }
    std::string dir = resolveDataDir(option, processEnvironment());
    if (dir.empty() || args.command.empty()) return std::fputs(kUsage, stderr), 2;
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "karvo-db: no data directory at %s\n", dir.c_str());
        return 1;
    }
    // Stays ahead of the commands, since each of them reads data files.
    registerDatabaseTypes();
    if (args.command == "list") return list(dir, args);
    if (args.command == "show") return show(dir, args);
    if (args.command == "settings") return settings(dir, args);
    if (args.command == "check") return check(dir, args);
    // An unknown command is noticed after the directory test, so with a missing directory it ends
    // with status 1, not 2.
    return std::fputs(kUsage, stderr), 2;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
