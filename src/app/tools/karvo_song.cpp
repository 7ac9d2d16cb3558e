// karvo-song: the song of a track in and out of LRC, enhanced LRC and
// UltraStar TXT, and from the LRCLIB library, from a shell. Song times are on
// the disc's clock, so the tool reads the disc's table of contents first.
// Exit status: 0 done, 1 nothing written (the message says what and where),
// 2 a usage error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/drive_choice.h"
#include "cd/null_sink.h"
#include "database/current_disc.h"
#include "database/database.h"
#include "database/database_files.h"
#include "database/ini_import.h"
#include "lyrics/cd_calibration.h"
#include "lyrics/lrclib.h"
#include "lyrics/lyrics_exchange.h"
#include "lyrics/song.h"
#include "lyrics/song_files.h"
#include "lyrics/song_format.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "platform/stored_text.h"
#include "stderr_prompts.h"
#include "tool_disc.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// run() hands this to helpAsked(). A usage error prints one line that points to --help instead.
// What it promises per command has to match the tests in parse(), except for --drive and
// --data-dir, which takeDiscOptions() handles.
constexpr const char* kUsage =
    "usage: karvo-song [--data-dir D] [--drive D] show --track N [--json]\n"
    "       karvo-song [--data-dir D] [--drive D] import --track N FILE [--replace]\n"
    "       karvo-song [--data-dir D] [--drive D] export --track N --format lrc|elrc|ultrastar [--output FILE]\n"
    "       karvo-song [--data-dir D] [--drive D] fetch --track N [--replace]\n"
    "\n"
    "show    the track's song: per part, each syllable's time from the start of the track (ms),\n"
    "        its kind (0 the word goes on, 1 word end, 2 line end) and text\n"
    "import  an LRC, enhanced LRC or UltraStar TXT file as the track's song (a new song file)\n"
    "export  the track's song as LRC (line times), enhanced LRC (syllable times) or UltraStar TXT\n"
    "fetch   synced lyrics from LRCLIB by the disc's artist and title and the track's name and\n"
    "        length; KARVO_LRCLIB_URL sets the address (default https://lrclib.net)\n"
    "\n"
    "--replace     a track that already has a song gets the new one; its old file is removed\n"
    "--drive D     a disc image (.cue, .toc, .nrg) or a device such as /dev/sr0;\n"
    "              else WIN.INI [CD Audio] Drive=, else the first CD drive found\n"
    "--data-dir D  the data folder; else $KARVO_HOME, $XDG_DATA_HOME/karvo, ~/.local/share/karvo\n";

// Returns the exit status so that a caller can write "return fail(...)". The message goes to
// stderr because show and export put their result on stdout, which may be a pipe or a file.
int fail(const std::string& message) {
    std::fprintf(stderr, "karvo-song: %s\n", message.c_str());
    return 1;
}

// As fail(), but with status 2, so that a script can tell a mistyped command from one that could
// not be carried out.
int usage(const std::string& message) {
    std::fprintf(stderr, "karvo-song: %s (try --help)\n", message.c_str());
    return 2;
}

// What parse() makes of the arguments. The drive and the data folder are not here: run() takes
// them out first.
struct Options {
    std::string command;
    // 0 means not given. parse() refuses a number below 1, so a 0 left after its loop can have no
    // other cause.
    int track = 0;
    bool json = false;
    bool replace = false;
    std::string file;
    // Set for every export that gets past parse(), which is why exportSong() dereferences it
    // without a test.
    std::optional<ExportFormat> format;
    // Empty means stdout; parse() refuses an empty name after --output, so the two cannot be
    // confused.
    std::string output;
};

// Fills `o`; an error text when the arguments do not make a command.
std::string parse(int argc, char** argv, Options& o) {
    if (argc < 2) return "no command given";
    // The command has to be the first argument left, since the loop below judges each option by
    // it.
    o.command = argv[1];
    if (o.command != "show" && o.command != "import" && o.command != "export" && o.command != "fetch")
        return "unknown command \"" + o.command + "\"";
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. At the end of the arguments it gives nothing and leaves i alone.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // An option is matched together with the commands that know it, so "import --json" falls
        // through to the last branch and is refused rather than ignored.
        if (arg == "--track") {
            const auto v = value();
            int n = 0;
            // Reads one or two digits. "07" gives 0, then 7; "1x" gives 1, then -1, and once
            // negative n stays so. An empty or longer value leaves n at 0. Both -1 and 0 fail the
            // range test below.
            if (v && !v->empty() && v->size() <= 2)
                for (char c : *v) n = c >= '0' && c <= '9' && n >= 0 ? n * 10 + (c - '0') : -1;
            if (!v || n < 1 || n > kMaxTracks) return "--track takes a track number 1 to 99";
            o.track = n;
        } else if (arg == "--json" && o.command == "show") {
            o.json = true;
        } else if (arg == "--replace" && (o.command == "import" || o.command == "fetch")) {
            o.replace = true;
        } else if (arg == "--format" && o.command == "export") {
            const auto v = value();
            // A missing value and an unknown name both leave the format empty, so one test and one
            // message serve for both.
            o.format = v ? exportFormatNamed(*v) : std::nullopt;
            if (!o.format) return "--format takes lrc, elrc or ultrastar";
        } else if (arg == "--output" && o.command == "export") {
            const auto v = value();
            if (!v || v->empty()) return "--output needs a file name";
            o.output = *v;
        } else if (o.command == "import" && o.file.empty() && !arg.starts_with("--")) {
            // The first argument without a leading "--" is the file; a second one finds the name
            // already set and is refused as unknown. A file whose name begins with "--" can be
            // given as "./--name".
            o.file = arg;
        } else {
            return "unknown option \"" + std::string(arg) + "\" for " + o.command;
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (o.track == 0) return o.command + " needs --track N";
    if (o.command == "import" && o.file.empty()) return "import needs a FILE";
    if (o.command == "export" && !o.format) return "export needs --format lrc|elrc|ultrastar";
    return {};
}

// What the song files ask of their host: storing the disc into the database
// in memory; the tool writes the files once at the end.
class ToolSongHost final : public SongHost {
public:
    ToolSongHost(Database& db, CurrentDisc& disc) : db_(db), disc_(disc) {}
    // The tool runs straight through without a poll timer, so there is nothing to stop or start.
    void stopPollTimer() override {}
    void startPollTimer() override {}
    // Changes the database in memory and leaves the files alone; DiscSession::import() saves them
    // afterwards and can still undo the new song file if that fails.
    void storeCurrentDisc() override { storeDiscRecord(db_, disc_, true); }
    std::string caption() override { return {}; }
    void setCaption(std::string_view) override {}

private:
    // Both belong to the DiscSession that owns this host and are declared before it there, so they
    // outlive it.
    Database& db_;
    CurrentDisc& disc_;
};

// The disc in the drive with its database record, as the player reads it.
class DiscSession {
public:
    // The driver gets a NullSink because the tool reads the disc and plays nothing. Nothing is
    // read here: open() does that and must succeed before the other methods are used.
    DiscSession(std::unique_ptr<Drive> drive, const std::string& dataDir)
        : cd_(std::move(drive), std::make_unique<NullSink>(systemClock()), systemClock()),
          files_(dataDir),
          calibration_(cd_),
          host_(db_, disc_),
          songFiles_(fs::path(dataDir) / std::string(kSongsDirName), host_, prompts_, calibration_, systemClock(),
                     random_) {}

    // The table of contents and the database, every list file of it; an
    // error text when either cannot be read, or when `writes` and the data
    // folder cannot be written.
    std::string open(bool writes) {
        // The track count and the lengths below come from the opened disc, so a drive that fails
        // ends the command here.
        if (!cd_.cdOpen()) return "cannot use drive " + cd_.lastError();
        registerSongTypes();
        // A damaged file is only reported: the program sets it aside, the tool changes nothing.
        DatabaseContent content = readDatabaseFiles(systemFileSystem(), files_.dataDir(), OpenMode::ReadOnly);
        // The first damaged or unopenable file stops show and export as well as the writing
        // commands, so no answer is given from half a database.
        for (const auto* list : {&content.discFiles, &content.trackFiles})
            for (const FileReading& f : *list)
                if (f.state == FileState::Damaged || f.state == FileState::Unopenable)
                    return f.path + ": " + f.reason + " (karvo-db check tells more)";
        if (writes) {
            // Loaded as the program loads it, so that a save keeps every list file in its place.
            const DatabaseLoad load = files_.load(db_);
            // Asked before the disc record is touched, so a folder that cannot be written is
            // reported before a song file is made.
            if (files_.readOnly()) return files_.readOnlyReason();
            // load() makes its own reading of the files, so its report is checked too, besides the
            // check above.
            if (!load.damaged.empty()) return load.notice();
        } else {
            // For show and export the lists just read are enough. files_ has loaded nothing on
            // this path, so files_.save() must not follow it; import() is reached only with
            // `writes` set.
            db_.discs = std::move(content.discs);
            db_.tracks = std::move(content.tracks);
        }
        // The count becomes a vector size and a loop bound: a negative one turns into 0 instead of
        // a huge size, and one above kMaxTracks is cut to it.
        const int count = std::clamp<int>(cd_.cdTrackCount(), 0, kMaxTracks);
        std::vector<int16_t> lengths(count);
        // The driver counts tracks from 1 and the vector from 0, so lengths[0] is the length of
        // track 1.
        for (int i = 0; i < count; ++i) lengths[i] = cd_.cdTrackLength(static_cast<int16_t>(i + 1));
        // Fills disc_ from the lengths, the disc key among the rest; the lookup on the next line
        // needs that key.
        readNewDisc(disc_, lengths);
        const bool stored = db_.disc(disc_.discKey) != nullptr;
        // With show and export a disc that is not stored keeps just what readNewDisc() gave it,
        // and the old database is not consulted.
        if (stored || writes) {
            // As the player does: a disc not stored yet may come from the old database.
            IniOldDatabase old(files_.pathOf("KARVO.INI"));
            // The database holds a plain pointer to this local object, so it is set back to null
            // before the block ends and the object goes.
            db_.setOldDatabase(&old);
            recallStoredDisc(db_, disc_, true);
            db_.setOldDatabase(nullptr);
        }
        return {};
    }

    // An error text when the disc lacks the track.
    std::string checkTrack(int track) {
        // parse() has checked the number against the highest a disc can have; this checks it
        // against the disc in the drive. It must come after open(), which sets trackCount, and
        // before anything asks disc_ for the track.
        if (track > disc_.trackCount)
            return "drive \"" + cd_.drive().name() + "\" has no audio track " + std::to_string(track);
        return {};
    }

    // Where the track begins on the disc's clock. Song files keep times on that clock while lyrics
    // files and the output of show count from the start of the track, so this value is handed to
    // each conversion between the two.
    int32_t trackStartMs(int track) {
        const std::vector<TrackInfo> tracks = cd_.drive().tracks();
        // Track 1 is at index 0. A number the drive does not list gives 0 instead of reading past
        // the end.
        return track >= 1 && static_cast<size_t>(track) <= tracks.size() ? sectorStartMs(tracks[track - 1].firstSector)
                                                                          : 0;
    }

    // The track's song; an error text when it has none or it cannot be read.
    std::string loadSong(int track, Song& song) {
        // A track without a song holds the marker kNoFile where the file name would be. It gets
        // its own message, apart from a song file that is named but does not load.
        if (std::string_view(disc_.track(track).file) == kNoFile)
            return "track " + std::to_string(track) + " of disc " + disc_.discKey + " has no song";
        if (!songFiles_.loadSong(song, disc_, track)) return "the song file of track " + std::to_string(track) + " cannot be read";
        return {};
    }

    // The new song into the track, then the database files, then the old
    // song file goes; on failure the new song file goes again.
    std::string import(int track, const Song& song, bool replace) {
        // From here on disc_ names the new file, and result.replaced keeps the name of the one
        // before it for the clean-up below.
        const ExchangeResult result = importSongIntoTrack(songFiles_, disc_, track, song, replace);
        if (!result.ok) return result.error;
        const SaveFailures saved = files_.save(db_);
        if (!saved.ok()) {
            // The stored record still names the old file: the new one goes.
            removeReplacedSong(songFiles_, disc_.track(track).file);
            return saved.lines.front();
        }
        // Comes after the save, when the stored record names the new file. Were the order turned
        // round, a failed save would leave a record that names a deleted file; this way an
        // interruption leaves at worst a file nobody uses.
        removeReplacedSong(songFiles_, result.replaced);
        return {};
    }

    // Filled by open(); before that it holds no disc.
    CurrentDisc& disc() { return disc_; }

private:
    // The order of these members matters. C++ builds them from top to bottom, whatever the
    // constructor's list says, and the last three take references to the ones above. Moving
    // songFiles_ or host_ up would hand them members that do not exist yet.
    CdDriver cd_;
    DatabaseFiles files_;
    Database db_;
    CurrentDisc disc_;
    StderrPrompts prompts_{"karvo-song"};
    TimeSeededRandom random_;
    CdCalibrationDrive calibration_;
    ToolSongHost host_;
    SongFiles songFiles_;
};

// Prints the song as text or, with --json, as one line of JSON. Both take the same TimedLyrics,
// whose times have been moved from the disc's clock to the start of the track.
int show(DiscSession& session, const Options& o) {
    Song song;
    if (std::string error = session.loadSong(o.track, song); !error.empty()) return fail(error);
    const TimedLyrics lyrics = timedFromSong(song, session.trackStartMs(o.track));
    if (o.json) {
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        for (size_t p = 0; p < lyrics.parts.size(); ++p) {
            // Part numbers start at 1 and the index at 0. A part the song lacks is left out, so
            // the numbers printed may have gaps: a song with just part 2 prints "part 2" alone.
            if (!song.part(static_cast<int>(p) + 1)) continue;
            nlohmann::ordered_json syllables = nlohmann::ordered_json::array();
            for (const TimedSyllable& s : lyrics.parts[p])
                syllables.push_back({{"text", storedTextAsUtf8(s.text)}, {"kind", static_cast<int>(s.kind)}, {"timeMs", s.ms}});
            parts.push_back({{"part", p + 1}, {"syllables", std::move(syllables)}});
        }
        // ordered_json keeps the keys in the order written here; the plain json type would sort
        // them by name.
        const nlohmann::ordered_json out = {{"disc", session.disc().discKey}, {"track", o.track}, {"parts", std::move(parts)}};
        // The -1 puts everything on one line. The replace handler turns bytes that are not valid
        // UTF-8 into the replacement character; with the default handler dump() would throw on
        // them.
        std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        return 0;
    }
    std::printf("disc %s track %d\n", session.disc().discKey, o.track);
    for (size_t p = 0; p < lyrics.parts.size(); ++p) {
        if (!song.part(static_cast<int>(p) + 1)) continue;
        std::printf("part %zu\n", p + 1);
        for (const TimedSyllable& s : lyrics.parts[p])
            std::printf("%8d %d %s\n", s.ms, static_cast<int>(s.kind), storedTextAsUtf8(s.text).c_str());
    }
    return 0;
}

int exportSong(DiscSession& session, const Options& o) {
    Song song;
    if (std::string error = session.loadSong(o.track, song); !error.empty()) return fail(error);
    const std::string text = songAsLyricsText(song, session.disc(), o.track, session.trackStartMs(o.track), *o.format);
    if (o.output.empty()) {
        // fputs adds no line end of its own, so a redirected stdout gets the same text as --output
        // writes.
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // Binary mode keeps the line ends as songAsLyricsText() made them. A file already there is
    // emptied and overwritten without a question.
    std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because the last bytes are written on closing: a full disk may show
    // up only then. The same test catches a file that could not be opened.
    out.close();
    if (!out) return fail(o.output + ": cannot be written");
    return 0;
}

// An error text when the track has a song and --replace was not given. importFile() and fetch()
// ask this first, so a refused command reads no lyrics file and sends no request.
std::string refuseExisting(DiscSession& session, const Options& o) {
    const char* file = session.disc().track(o.track).file;
    if (!o.replace && std::string_view(file) != kNoFile)
        return "track " + std::to_string(o.track) + " already has a song (" + file + "); --replace replaces it";
    return {};
}

int importFile(DiscSession& session, const Options& o) {
    if (std::string error = refuseExisting(session, o); !error.empty()) return fail(error);
    // The start of the track is passed along because the file counts from there and the song needs
    // times on the disc's clock.
    const SongFromFile read = readLyricsFile(o.file, session.trackStartMs(o.track));
    if (!read.song) return fail(read.error);
    if (std::string error = session.import(o.track, *read.song, o.replace); !error.empty()) return fail(error);
    // Goes to stderr like the errors. The track is read again here, after the import, so the name
    // shown is that of the new song file.
    std::fprintf(stderr, "karvo-song: track %d now has the song of %s (%s)\n", o.track, o.file.c_str(),
                 session.disc().track(o.track).file);
    return 0;
}

int fetch(DiscSession& session, const Options& o) {
    if (std::string error = refuseExisting(session, o); !error.empty()) return fail(error);
    std::string why;
    // The query is built from the disc record, so a disc without the names it needs ends here with
    // the reason in `why`, before any connection is made.
    const auto query = lrclibQueryFor(session.disc(), o.track, &why);
    if (!query) return fail(why);
    const auto http = makeCurlHttpClient();
    const LrclibAnswer answer = fetchFromLrclib(*http, lrclibBaseUrl(), *query);
    const std::string what = "\"" + query->track + "\" by " + query->artist;
    // Synced is the one answer that goes on to the import; the others end the command with status
    // 1 and leave the track as it was.
    switch (answer.found) {
        case LrclibFound::Failed:
            return fail(answer.error);
        case LrclibFound::None:
            return fail("LRCLIB has no lyrics for " + what);
        case LrclibFound::Instrumental:
            return fail("LRCLIB knows " + what + " as an instrumental");
        case LrclibFound::PlainOnly:
            // The words go to stdout and the message to stderr, so a shell can catch the text in a
            // file although the status says that no song was stored.
            std::fputs(answer.text.c_str(), stdout);
            return fail("LRCLIB has only untimed lyrics for " + what +
                        " (printed): time them in the program's lyrics window");
        case LrclibFound::Synced:
            break;
    }
    const SongFromFile read = songFromLyricsText(answer.text, session.trackStartMs(o.track), "LRCLIB's lyrics");
    if (!read.song) return fail(read.error);
    if (std::string error = session.import(o.track, *read.song, o.replace); !error.empty()) return fail(error);
    std::fprintf(stderr, "karvo-song: track %d now has the lyrics of %s from LRCLIB\n", o.track, what.c_str());
    return 0;
}

int run(int argc, char** argv) {
    // Comes first, so that help needs no drive, data folder or valid command.
    if (helpAsked(argc, argv, kUsage)) return 0;
    std::string missing;
    // The disc options are taken out before parse() runs, since they stand in front of the command
    // and parse() expects the command at argv[1].
    const auto [drivePath, dataDirOption] = takeDiscOptions(argc, argv, &missing);
    if (!missing.empty()) return usage(missing);
    Options o;
    if (const std::string error = parse(argc, argv, o); !error.empty()) return usage(error);

    const std::string dataDir = resolveDataDir(dataDirOption, processEnvironment());
    if (dataDir.empty()) return fail("no data folder: give --data-dir, or set KARVO_HOME or HOME");
    std::error_code ec;
    // The form with an error code returns false for a path that cannot be examined instead of
    // throwing. A missing folder is an error, not something to create, so a mistyped name does not
    // start an empty database.
    if (!fs::is_directory(dataDir, ec)) return fail("data folder " + dataDir + " does not exist");
    std::string error;
    std::unique_ptr<Drive> drive = openToolDisc(drivePath, dataDir, systemClock(), &error);
    if (!drive) return fail(error);
    const bool writes = o.command == "import" || o.command == "fetch";
    // The player keeps the database in memory and saves it soon after each
    // change: a record written under it now would be saved over.
    const DataDirHold hold(dataDir);
    // show and export may run beside the player, as they change nothing. `hold` lives until run()
    // returns and so spans the reading, the change and the save.
    if (writes && hold.heldElsewhere())
        return fail("the player is running on " + dataDir +
                    ": import from its menu (Lyrics, Import Lyrics...) or quit it first; nothing was written");
    DiscSession session(std::move(drive), dataDir);
    // open() before checkTrack(): the track count is not known until the disc has been read.
    if (error = session.open(writes); !error.empty()) return fail(error);
    if (error = session.checkTrack(o.track); !error.empty()) return fail(error);
    if (o.command == "show") return show(session, o);
    if (o.command == "export") return exportSong(session, o);
    if (o.command == "import") return importFile(session, o);
    // parse() lets four commands through and three are handled above, so this one is fetch.
    return fetch(session, o);
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
