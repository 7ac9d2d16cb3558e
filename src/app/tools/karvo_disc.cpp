// karvo-disc: what is in the drive, and playing or copying a track of it, from a shell.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cd/alsa_sink.h"
#include "cd/sound_output.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "cd/disc_id.h"
#include "cd/drive_choice.h"
#include "cd/file_sink.h"
#include "cd/null_sink.h"
#include "cd/track_extract.h"
#include "database/current_disc.h"
#include "database/musicbrainz.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/file_names.h"
#include "platform/own_settings.h"
#include "program/fit_input.h"
#include "program/fit_search.h"
#include "tool_disc.h"

namespace karvo {
namespace {

// Handed to helpAsked() before options are taken or a drive is opened, so help needs no disc.
constexpr const char* kUsage =
    "usage: karvo-disc info [--drive D] [--json] [--data-dir DIR]\n"
    "       karvo-disc play [--drive D] --track N [--seconds S] [--wav FILE] [--data-dir DIR]\n"
    "       karvo-disc extract [--drive D] --track N (--wav FILE | --flac FILE) [--data-dir DIR]\n"
    "       karvo-disc fit [--drive D] --minutes M --sides S [--data-dir DIR]\n"
    "       karvo-disc lookup [--drive D] [--json] [--data-dir DIR]\n"
    "\n"
    "info   prints the audio tracks (first sector, length in seconds), the disc key,\n"
    "       the MusicBrainz and freedb ids and the disc's CD-Text\n"
    "play   plays from track N on to the end of the disc, or for S seconds, to the\n"
    "       sound device or, with --wav, into a WAV file, in real time\n"
    "extract\n"
    "       copies track N into a WAV or FLAC file as fast as the drive reads\n"
    "       (de-emphasised when the track is flagged pre-emphasised)\n"
    "fit    prints the program that fills S sides of M minutes each with the disc's\n"
    "       tracks, as Fit To Time makes it, for example 0103SI0204SI\n"
    "lookup asks the MusicBrainz web service ($KARVO_MUSICBRAINZ_URL, else\n"
    "       https://musicbrainz.org) for the releases of the disc\n"
    "\n"
    "--drive D     a disc image (.cue with its BIN, WAV, AIFF or FLAC files, .toc,\n"
    "              .nrg) or a device such as /dev/sr0;\n"
    "              else WIN.INI [CD Audio] Drive=, else the first CD drive found\n"
    "--data-dir D  where WIN.INI is; else $KARVO_HOME, $XDG_DATA_HOME/karvo, ~/.local/share/karvo\n";

// Used for both waits in play(), so a signal is noticed after about 50 ms at the latest while the
// track plays.
constexpr int kPollMs = 50;
// After the engine stops, the sound device still holds up to its buffer.
constexpr int kDrainWaitMs = 3000;
// The progress line of extract changes ten times a second: readable, and cheap.
constexpr int kProgressEveryMs = 100;

// Set by the signal handler and polled by play(). volatile std::sig_atomic_t is a type that a
// handler may write while the program reads it.
volatile std::sig_atomic_t interrupted = 0;

// Sets the flag and does nothing else, because very little is allowed inside a signal handler.
// Stopping the drive and finishing the file is left to play().
void onInterrupt(int) { interrupted = 1; }

// Returns the exit status 1, so a caller can report and leave in one statement: return fail(...).
int fail(const std::string& message) {
    std::fprintf(stderr, "karvo-disc: %s\n", message.c_str());
    return 1;
}

std::optional<int> parseNumber(std::string_view text, int low, int high) {
    // Nine digits make at most 999999999, which fits an int, so the sum below cannot overflow and
    // needs no check of its own.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The optional numbers keep "not given" apart from a value. An empty wavPath sends play to the
// sound device.
struct Options {
    std::string command;
    bool json = false;
    std::optional<int> track;
    std::optional<int> seconds;
    std::string wavPath;
    std::string flacPath;  // extract only
};

// Fills `options` from the arguments left after --drive and --data-dir;
// an error text when they do not make a command.
std::string parse(int argc, char** argv, Options& options) {
    if (argc < 2) return "no command given (try --help)";
    options.command = argv[1];
    // "fit" is not in this list because run() hands it to fit(), which reads its own options,
    // before parse() is called.
    if (options.command != "info" && options.command != "play" && options.command != "extract" &&
        options.command != "lookup")
        return "unknown command \"" + options.command + "\" (try --help)";
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option. At the end of the line it gives nothing and leaves i alone.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // Options are tied to their commands: "info --track 3" matches no branch below and ends as
        // an unknown option for info.
        const bool playOrExtract = options.command == "play" || options.command == "extract";
        if (arg == "--json" && (options.command == "info" || options.command == "lookup")) {
            options.json = true;
        } else if ((arg == "--track" && playOrExtract) || (arg == "--seconds" && options.command == "play")) {
            const auto text = value();
            if (!text) return std::string(arg) + " needs a number";
            // A track number has at most two digits on a disc, hence 1 to 99; the seconds may go
            // up to 86400, one day.
            const auto number = arg == "--track" ? parseNumber(*text, 1, 99) : parseNumber(*text, 1, 24 * 3600);
            if (!number)
                return std::string(arg) + " takes " + (arg == "--track" ? "a track number 1 to 99" : "whole seconds") +
                       ", not \"" + std::string(*text) + "\"";
            (arg == "--track" ? options.track : options.seconds) = number;
        } else if ((arg == "--wav" && playOrExtract) || (arg == "--flac" && options.command == "extract")) {
            const auto text = value();
            if (!text || text->empty()) return std::string(arg) + " needs a file name";
            (arg == "--wav" ? options.wavPath : options.flacPath) = std::string(*text);
        } else {
            return "unknown option \"" + std::string(arg) + "\" for " + options.command + " (try --help)";
        }
    }
    if ((options.command == "play" || options.command == "extract") && !options.track)
        return options.command + " needs --track N";
    // The two tests are equal when both files or neither are given, so exactly one of them passes.
    if (options.command == "extract" && options.wavPath.empty() == options.flacPath.empty())
        return "extract needs one of --wav FILE and --flac FILE";
    // An empty text means success; run() goes on when it gets one.
    return {};
}

using Json = nlohmann::ordered_json;

// JSON text of a value; texts that are not UTF-8 are mended, never refused.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Json is the ordered variant of the library, so the members come out in the order written here. A
// list of name and value pairs becomes an object.
Json cdTextJson(const CdText& text) {
    Json tracks = Json::array();
    for (const CdText::Track& t : text.tracks) tracks.push_back({{"number", t.number}, {"artist", t.artist}, {"title", t.title}});
    return {{"artist", text.artist}, {"title", text.title}, {"tracks", tracks}};
}

// The lengths the player reads for its track table and key: audio tracks
// 1..count in disc order, whatever the disc numbers them.
std::vector<int32_t> playerTrackLengths(CdDriver& cd) {
    // The clamp keeps a negative count from turning into a huge vector size. Parentheses are
    // needed: braces would make a vector with the count as its single element.
    std::vector<int32_t> lengths(std::clamp<int>(cd.cdTrackCount(), 0, kMaxTracks));
    // The driver counts tracks from 1, so index 0 holds the length of track 1.
    for (size_t t = 0; t < lengths.size(); ++t) lengths[t] = cd.cdTrackLength(static_cast<int16_t>(t + 1));
    return lengths;
}

int info(CdDriver& cd, bool json) {
    const std::vector<TrackInfo> tracks = cd.drive().tracks();
    const std::vector<int32_t> lengths = playerTrackLengths(cd);
    const std::string key = makeDiscKey(lengths);
    const std::optional<DiscIds> ids = computeDiscIds(tracks);
    const std::optional<CdText> text = cd.drive().cdText();
    // Numbers and sectors come from the drive, lengths from the driver. The two lists may differ
    // in size, and the loops below index both, so they stop at the shorter.
    const size_t shown = std::min(tracks.size(), lengths.size());
    if (json) {
        std::string out = "{\"tracks\":[";
        for (size_t i = 0; i < shown; ++i) {
            if (i) out += ",";
            out += "{\"number\":" + std::to_string(tracks[i].number) +
                   ",\"lsn\":" + std::to_string(tracks[i].firstSector) + ",\"seconds\":" + std::to_string(lengths[i]) +
                   "}";
        }
        out += "],\"key\":\"" + key + "\"";
        // Members without a value are left out instead of written as null. dumped() supplies the
        // quotes and escapes for these texts.
        if (ids) out += ",\"discid\":" + dumped(ids->musicBrainz) + ",\"freedb\":" + dumped(ids->freedb);
        if (text) out += ",\"cdtext\":" + dumped(cdTextJson(*text));
        out += "}\n";
        std::fputs(out.c_str(), stdout);
        return 0;
    }
    std::printf("drive   %s\ntracks  %d\n", cd.drive().name().c_str(), cd.cdTrackCount());
    for (size_t i = 0; i < shown; ++i)
        std::printf("track %2d  first sector %6d  %4d s\n", tracks[i].number, tracks[i].firstSector, lengths[i]);
    std::printf("key     %s\n", key.c_str());
    if (ids) std::printf("discid  %s\nfreedb  %s\n", ids->musicBrainz.c_str(), ids->freedb.c_str());
    if (text) {
        std::printf("artist  %s\ntitle   %s\n", text->artist.c_str(), text->title.c_str());
        for (const CdText::Track& t : text->tracks)
            std::printf("text %2d  %s%s%s\n", t.number, t.artist.c_str(), t.artist.empty() ? "" : " - ", t.title.c_str());
    }
    return 0;
}

// "lookup": what the MusicBrainz web service knows of the disc.
int lookup(Drive& drive, bool json) {
    const std::vector<TrackInfo> tracks = drive.tracks();
    const std::optional<DiscIds> ids = computeDiscIds(tracks);
    // Without ids there is nothing to ask for, so this ends before a request is made.
    if (!ids) return fail("drive \"" + drive.name() + "\": the disc's tracks make no table of contents for an id");
    MusicBrainzLookup service(makeCurlHttpClient(), musicBrainzBaseUrl(), systemClock());
    const LookupResult result = service.lookUp(ids->musicBrainz, ids->toc, static_cast<int>(tracks.size()));
    // Every status but Found ends here with the service's message and exit status 1, so the code
    // below can rely on a result.
    if (result.status != LookupStatus::Found) return fail(result.message);
    if (json) {
        Json releases = Json::array();
        for (const OnlineRelease& r : result.releases) {
            Json list = Json::array();
            for (const OnlineRelease::Track& t : r.tracks) list.push_back({{"number", t.number}, {"title", t.title}});
            releases.push_back({{"artist", r.artist}, {"title", r.title}, {"date", r.date}, {"country", r.country}, {"tracks", list}});
        }
        std::printf("%s\n", dumped(Json{{"discid", result.discId}, {"releases", releases}}).c_str());
        return 0;
    }
    std::printf("discid  %s\n", result.discId.c_str());
    for (const OnlineRelease& r : result.releases) {
        std::printf("\n%s - %s\n", r.artist.c_str(), r.title.c_str());
        // The line is skipped when both date and country are empty; one of them is enough to print
        // it.
        if (!r.date.empty() || !r.country.empty()) std::printf("%s %s\n", r.date.c_str(), r.country.c_str());
        for (const OnlineRelease::Track& t : r.tracks) std::printf("%2d  %s\n", t.number, t.title.c_str());
    }
    return 0;
}

// `track` as the disc numbers it; `playerTrack` its number among the audio tracks.
int play(CdDriver& cd, AudioSink& sink, FileSink* recording, const Options& options, const TrackInfo& track,
         int playerTrack) {
    // The braces clear the flags and the rest of the structure. The handlers are set before
    // playing starts, so an early Ctrl-C already takes the orderly way out below.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    if (options.seconds) {
        // The first whole millisecond of the track: a sector is 13 1/3 ms.
        const int64_t fromMs = (int64_t{track.firstSector} * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
        // Rounding the start up keeps it inside the track: sector 182 begins at 2426.67 ms, so
        // play starts at 2427, whereas 2426 still lies in sector 181. With 10 seconds the range
        // ends at 12427. The sums are made in 64 bits and then narrowed.
        cd.cdPlayRange(static_cast<int32_t>(fromMs), static_cast<int32_t>(fromMs + int64_t{*options.seconds} * 1000));
    } else {
        // Takes the position among the audio tracks, not the number printed on the disc.
        cd.cdPlayTrack(static_cast<int16_t>(playerTrack));
    }
    std::fprintf(stderr, "karvo-disc: playing track %d of \"%s\" to %s\n", track.number, cd.drive().name().c_str(),
                 options.wavPath.empty() ? sink.name().c_str() : options.wavPath.c_str());
    while (!interrupted && cd.cdIsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    if (interrupted) cd.cdStop();
    // Lets the sound device play out what it still holds, for at most 60 rounds of 50 ms. A
    // recording has no device to wait for, and after an interrupt the rest is not wanted.
    for (int waited = 0; !interrupted && !recording && sink.pendingFrames() > 0 && waited < kDrainWaitMs;
         waited += kPollMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    cd.cdClose();

    // An interrupted recording is finished too. `recording` points to the sink that cd owns, so
    // this must happen while cd is alive. A failure here gives status 1 even after an interrupt.
    if (recording) {
        std::string error;
        if (!recording->finish(&error)) return fail(error);
    }
    // 130 is the shell's convention for a program ended by SIGINT, 128 + 2. SIGTERM gives the same
    // status here.
    return interrupted ? 130 : 0;
}

// "extract": the track into a file as fast as the drive reads, with a
// progress line when a person watches.
int extract(Drive& drive, const TrackInfo& track, const Options& options) {
    // parse() has made sure that exactly one of the two paths is set, so one test decides both
    // format and path.
    const bool flac = !options.flacPath.empty();
    const std::string& path = flac ? options.flacPath : options.wavPath;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    auto progress = [&](int64_t done, int64_t total) {
        const auto now = std::chrono::steady_clock::now();
        // Nothing is printed when stderr is no terminal. Otherwise calls within 100 ms of the last
        // line are dropped, except the final one, so the line does end at 100%.
        if (!terminal || (done < total && now - last < std::chrono::milliseconds(kProgressEveryMs))) return;
        last = now;
        const double seconds = std::chrono::duration<double>(now - start).count();
        // `done` counts sectors: 7500 of them are 100 s of sound, and copied in 5 s they make 20x.
        // The test avoids dividing by zero when no time has passed yet.
        const double speed = seconds > 0 ? double(done) / kFramesPerSecond / seconds : 0;
        std::fprintf(stderr, "\rkarvo-disc: track %d: %3d%% (%lld of %lld s), %.0fx real time ", track.number,
                     static_cast<int>(done * 100 / total), static_cast<long long>(done / kFramesPerSecond),
                     static_cast<long long>(total / kFramesPerSecond), speed);
        if (done == total) std::fputc('\n', stderr);
    };
    std::string error;
    if (!extractTrack(drive, track, path, flac ? AudioFileWriter::Format::Flac : AudioFileWriter::Format::Wav,
                      progress, &error)) {
        // Leaves the progress line, which has no newline until the copy is complete, so the error
        // starts on a line of its own.
        if (terminal) std::fputc('\n', stderr);
        return fail(error);
    }
    return 0;
}

// "fit": the program Fit To Time makes for the disc in the drive.
int fit(int argc, char** argv, const std::optional<std::string>& drivePath, const std::optional<std::string>& dataDir) {
    std::optional<int> minutes, sides;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--minutes" && arg != "--sides") return fail("unknown option \"" + std::string(arg) + "\" for fit");
        const FitQuestion& question = arg == "--minutes" ? kFitMinutesQuestion : kFitSidesQuestion;
        // The next argument is read only if there is one. A missing value and a bad number both
        // give no value and share the message below.
        const std::optional<int> value =
            i + 1 < argc ? parseNumber(argv[++i], question.min, question.max) : std::nullopt;
        if (!value)
            return fail(std::string(arg) + " takes a whole number " + std::to_string(question.min) + " to " +
                        std::to_string(question.max));
        (arg == "--minutes" ? minutes : sides) = value;
    }
    if (!minutes || !sides) return fail("fit needs --minutes M and --sides S");

    Clock& clock = systemClock();
    std::string error;
    std::unique_ptr<Drive> drive = openToolDisc(drivePath, dataDir, clock, &error);
    if (!drive) return fail(error);
    // The driver needs a sink, but fit plays nothing, so it gets a NullSink.
    CdDriver cd(std::move(drive), std::make_unique<NullSink>(clock), clock);
    if (!cd.cdOpen()) return fail("cannot use drive " + cd.lastError());
    // The lengths the player reads for its track table.
    const std::vector<int32_t> lengths = playerTrackLengths(cd);
    // The lengths are already copied, so the drive can be closed before the search starts.
    cd.cdClose();
    const std::optional<FitResult> result = runFitSearch(lengths, *minutes, *sides);
    // When the search finds no program an empty line is printed, and the exit status is still 0.
    std::printf("%s\n", result ? result->program.c_str() : "");
    return 0;
}

int run(int argc, char** argv) {
    if (helpAsked(argc, argv, kUsage)) return 0;
    std::string missing;
    // Runs before the command is looked at, so the options may stand in front of it: after
    // "--drive X info" is taken apart, argv[1] is info.
    const auto [drivePath, dataDir] = takeDiscOptions(argc, argv, &missing);
    if (!missing.empty()) return fail(missing);
    if (argc >= 2 && std::string_view(argv[1]) == "fit") return fit(argc, argv, drivePath, dataDir);
    Options options;
    if (const std::string error = parse(argc, argv, options); !error.empty()) return fail(error);

    Clock& clock = systemClock();
    std::string error;
    std::unique_ptr<Drive> drive = openToolDisc(drivePath, dataDir, clock, &error);
    if (!drive) return fail(error);

    // lookup needs only the track table, so it leaves before a sink or a driver is made.
    if (options.command == "lookup") return lookup(*drive, options.json);

    TrackInfo track;
    int playerTrack = 0;
    if (options.command == "play" || options.command == "extract") {
        const std::vector<TrackInfo> tracks = drive->tracks();
        // Looks for the number the disc gives the track; the position found gives the player's
        // number. With audio tracks numbered 2, 3, 4, "--track 3" is at index 1 and becomes player
        // track 2. A wrong number ends here, before an output file is created.
        const auto found =
            std::find_if(tracks.begin(), tracks.end(), [&](const TrackInfo& t) { return t.number == *options.track; });
        if (found == tracks.end())
            return fail("drive \"" + drive->name() + "\" has no audio track " + std::to_string(*options.track));
        track = *found;
        playerTrack = static_cast<int>(found - tracks.begin()) + 1;
    }

    std::unique_ptr<AudioSink> sink;
    FileSink* recording = nullptr;
    if (options.command == "extract") {
        return extract(*drive, track, options);
    } else if (options.command == "info") {
        sink = std::make_unique<NullSink>(clock);
    } else if (!options.wavPath.empty()) {
        auto file = AudioFileWriter::create(options.wavPath, AudioFileWriter::Format::Wav, &error);
        if (!file) return fail(error);
        auto recorder = std::make_unique<FileSink>(clock, std::move(file));
        // Taken before the sink is moved away, because play() needs the FileSink itself to call
        // finish().
        recording = recorder.get();
        sink = std::move(recorder);
    } else {
        silenceAlsaErrors();
        sink = openSoundSink(clock);
    }
    // The driver takes over the sink below and `sink` is then empty, so play() reaches it through
    // this reference, which is valid as long as cd lives.
    AudioSink& sinkRef = *sink;
    const std::string winIni = winIniOf(dataDir);
    CdDriver cd(std::move(drive), std::move(sink), clock, CdDriverConfig{winIni, readOwnSettings(winIni).quietSpeed});
    if (!cd.cdOpen()) return fail("cannot use drive " + cd.lastError());
    return options.command == "info" ? info(cd, options.json)
                                     : play(cd, sinkRef, recording, options, track, playerTrack);
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
