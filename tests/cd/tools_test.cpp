// The command-line tools, run as built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cd/cd_driver.h"
#include "cd/image_drive.h"
#include "cd/recording_sink.h"
#include "database/current_disc.h"
#include "platform/clock.h"
#include "cd/image_fixture.h"
#include "support/local_http_server.h"
#include "support/musicbrainz_answers.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

using test::ToolRun;
using test::slurp;

// Only the tool's path is quoted here; paths inside args must already be.
ToolRun run(const std::filesystem::path& dir, const std::string& tool, const std::string& args) {
    return test::runCommand(dir, "'" + tool + "' " + args);
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Tracks of 2 s, 3.5 s (263 sectors, 3 whole seconds) and 1 s.
std::filesystem::path writeDisc(const std::filesystem::path& dir) {
    // Track 2 is given half a sector short of 263. The image holds whole sectors, so track 3
    // starts at 150 + 263 = 413.
    const std::vector<TrackSamples> tracks{test::markedTrack(1, 150 * kSamplesPerSector),
                                           test::markedTrack(2, 262 * kSamplesPerSector + kSamplesPerSector / 2),
                                           test::markedTrack(3, 75 * kSamplesPerSector)};
    const auto cue = dir / "disc.cue";
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a path.
    EXPECT_TRUE(writeCueImage(cue.string(), tracks));
    return cue;
}

TEST(KarvoDisc, InfoJsonListsTracksAndKey) {
    const auto dir = test::freshTestDir();
    const auto cue = writeDisc(dir);
    // Seconds are whole sectors divided by 75 with the rest dropped: 150, 263 and 75 sectors give
    // 2, 3 and 1, the digits of the key 231.
    const ToolRun r = run(dir, KARVO_DISC_TOOL, "info --json --drive " + quoted(cue));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"tracks\":[{\"number\":1,\"lsn\":0,\"seconds\":2},{\"number\":2,\"lsn\":150,\"seconds\":3},"
              "{\"number\":3,\"lsn\":413,\"seconds\":1}],\"key\":\"231\","
              "\"discid\":\"rVDAgO6dz89VYb78pa926gPzYto-\",\"freedb\":\"0d000603\"}\n");
    EXPECT_EQ(r.err, "");

    // The drive named in the data folder's WIN.INI.
    test::writeText(dir / "win.ini", "[CD Audio]\nDrive=" + cue.string() + "\n");
    // No --drive here, so the cue sheet can be found only through win.ini in the data folder. The
    // output must match the first run to the byte.
    const ToolRun fromIni = run(dir, KARVO_DISC_TOOL, "info --json --data-dir " + quoted(dir));
    EXPECT_EQ(fromIni.status, 0) << fromIni.err;
    EXPECT_EQ(fromIni.out, r.out);

    // Also covers the --drive=VALUE spelling; the other runs give the value as a separate word.
    const ToolRun text = run(dir, KARVO_DISC_TOOL, "info --drive=" + quoted(cue));
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("tracks  3\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("track  2  first sector    150     3 s\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("key     231\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("discid  rVDAgO6dz89VYb78pa926gPzYto-\nfreedb  0d000603\n"), std::string::npos) << text.out;
}

TEST(KarvoDisc, LookupPrintsWhatTheServiceKnows) {
    const auto dir = test::freshTestDir();
    const auto cue = writeDisc(dir);
    const std::string discId = "rVDAgO6dz89VYb78pa926gPzYto-";
    // Answers for the one disc id and gives 404 to any other request, so the unknown disc further
    // down is refused twice. The handler refers to discId, which is declared before the server and
    // so outlives it.
    test::LocalHttpServer server([&](const test::LocalHttpServer::Request& r) {
        if (r.target.starts_with("/ws/2/discid/" + discId))
            return test::LocalHttpServer::Reply::json(
                200, test::discAnswer(test::releaseJson("The Band", "Album", "1992-05-26", "GB", discId)));
        return test::LocalHttpServer::Reply::json(404, test::kNotFoundAnswer);
    });
    // The tool is a child process and inherits this variable, which is how its requests reach the
    // local server.
    setenv("KARVO_MUSICBRAINZ_URL", server.baseUrl().c_str(), 1);
    const ToolRun json = run(dir, KARVO_DISC_TOOL, "lookup --json --drive " + quoted(cue));
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"discid\":\"" + discId +
                  "\",\"releases\":[{\"artist\":\"The Band\",\"title\":\"Album\",\"date\":\"1992-05-26\","
                  "\"country\":\"GB\",\"tracks\":[{\"number\":1,\"title\":\"First\"},{\"number\":2,\"title\":"
                  "\"Second\"},{\"number\":3,\"title\":\"Third\"}]}]}\n");
    const ToolRun text = run(dir, KARVO_DISC_TOOL, "lookup --drive " + quoted(cue));
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("The Band - Album\n1992-05-26 GB\n 1  First\n"), std::string::npos) << text.out;
    // Two lookups, two requests: a disc found by its id is not asked for again by its table of
    // contents. It is an ASSERT because the requests are indexed next.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].header("User-Agent").rfind("KarvoCD/", 0), 0u);

    // A disc the service does not know: id, then table of contents.
    const std::vector<TrackSamples> other{test::markedTrack(1, 75 * kSamplesPerSector)};
    ASSERT_TRUE(writeCueImage((dir / "other.cue").string(), other));
    const ToolRun unknown = run(dir, KARVO_DISC_TOOL, "lookup --drive " + quoted(dir / "other.cue"));
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("karvo-disc: MusicBrainz knows no release of disc "), std::string::npos) << unknown.err;
    // Two more for the unknown disc, the id first and the table of contents after the 404.
    EXPECT_EQ(server.requests().size(), 4u);
    // The numbers are the first track, the last track, the end of the disc and the start of track
    // 1. Both positions count the 150 sectors before sector 0, so the 75-sector disc ends at 225
    // and its track starts at 150.
    EXPECT_EQ(server.requests()[3].target.rfind("/ws/2/discid/-?toc=1+1+225+150&", 0), 0u) << server.requests()[3].target;

    // Nobody listens at the address.
    setenv("KARVO_MUSICBRAINZ_URL", "http://127.0.0.1:1", 1);
    const ToolRun unreachable = run(dir, KARVO_DISC_TOOL, "lookup --drive " + quoted(cue));
    unsetenv("KARVO_MUSICBRAINZ_URL");
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_NE(unreachable.err.find("karvo-disc: cannot reach the MusicBrainz service at http://127.0.0.1:1: "),
              std::string::npos)
        << unreachable.err;
}

// Holds the tool to one form of failure: status 1, nothing on stdout and exactly one line on
// stderr, so that scripts can tell a result from an error.
TEST(KarvoDisc, ErrorsGoToStderrWithStatusOne) {
    const auto dir = test::freshTestDir();
    const auto cue = writeDisc(dir);
    test::writeText(dir / "corrupt.cue", "FILE \"corrupt.bin\" BINARY\n  TRACK 00 AUDIO\n");
    struct Case {
        std::string args;
        std::string message;  // part of the one line on stderr
    };
    // Rows that test a bad option still name a usable disc where the command needs one, so the
    // complaint is about the option. Both --wav with --flac and neither of them are refused.
    // --track belongs to play and extract, and info rejects it as unknown.
    const Case cases[] = {
        {"", "no command given"},
        {"eject", "unknown command \"eject\""},
        {"info --drive " + quoted(dir / "missing.cue"),
         "cannot use drive \"" + (dir / "missing.cue").string() + "\": no such file"},
        {"info --drive " + quoted(dir / "corrupt.cue"), "track \"00\""},
        {"info --drive", "--drive needs"},
        {"info --track 1", "unknown option \"--track\""},
        {"play --drive " + quoted(cue), "play needs --track N"},
        {"play --track 100 --drive " + quoted(cue), "--track takes a track number 1 to 99, not \"100\""},
        {"play --track 4 --drive " + quoted(cue), "has no audio track 4"},
        {"play --track 1 --seconds -3 --drive " + quoted(cue), "--seconds takes whole seconds"},
        {"extract --track 1 --drive " + quoted(cue), "extract needs one of --wav FILE and --flac FILE"},
        {"extract --track 1 --wav a.wav --flac a.flac --drive " + quoted(cue), "extract needs one of"},
        {"extract --wav a.wav --drive " + quoted(cue), "extract needs --track N"},
        {"extract --track 1 --wav " + quoted(dir / "no-such-dir" / "a.wav") + " --drive " + quoted(cue),
         "cannot write " + (dir / "no-such-dir" / "a.wav").string()},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(dir, KARVO_DISC_TOOL, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << c.args << ": wanted \"" << c.message << "\" in \"" << r.err << "\"";
        // Counts line ends, so a second message or a usage text after the error fails the row.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
    // Help that was asked for is a result: it goes to stdout with status 0, while running with no
    // command at all is an error.
    const ToolRun help = run(dir, KARVO_DISC_TOOL, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: karvo-disc info", 0), 0u) << help.out;
}

TEST(KarvoDisc, PlayIntoWavHoldsTheTrackSampleForSample) {
    const auto dir = test::freshTestDir();
    const auto cue = writeDisc(dir);
    const auto wav = dir / "out.wav";
    // One second of a track that lasts 3.5 s, so the size check also shows that --seconds ends the
    // playing.
    const ToolRun r =
        run(dir, KARVO_DISC_TOOL, "play --track 2 --seconds 1 --wav " + quoted(wav) + " --drive " + quoted(cue));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = slurp(wav);
    // The RIFF part is 12 bytes, the format chunk 24 and the data chunk's name and length 8. With
    // 44100 frames of 4 bytes the whole file is 176444 bytes.
    constexpr size_t kHeader = 44;
    ASSERT_EQ(bytes.size(), kHeader + size_t{kSampleRate} * 4);
    // i counts single samples, left and right in turn, so a second has twice as many as it has
    // frames.
    for (size_t i = 0; i < size_t{kSampleRate} * 2; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[kHeader + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[kHeader + 2 * i + 1]);
        // Marks are compared from sample 0 of track 2, so playing that starts early, late or with
        // silence in front fails at the first wrong sample.
        ASSERT_EQ(static_cast<int16_t>(lo | hi << 8), test::markSample(2, i)) << "sample " << i;
    }
}

TEST(KarvoDemoImage, FourDistinctTunesOfTwentyFiveToSixtySeconds) {
    const auto dir = test::freshTestDir() / "demo";
    const ToolRun r = run(dir.parent_path(), KARVO_DEMO_IMAGE_TOOL, quoted(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    ImageDrive drive;
    std::string error;
    ASSERT_TRUE(drive.load((dir / "demo.cue").string(), &error)) << error;
    const auto tracks = drive.tracks();
    ASSERT_EQ(tracks.size(), 4u);
    std::vector<std::vector<int16_t>> openings;
    for (const TrackInfo& t : tracks) {
        // At 75 sectors a second the bounds are 1875 and 4500 sectors.
        EXPECT_GE(t.sectors, 25 * 75) << "track " << t.number;
        EXPECT_LE(t.sectors, 60 * 75) << "track " << t.number;
        // Five seconds in, every tune is sounding.
        std::vector<int16_t> samples(75 * kSamplesPerSector);
        // Reads the sixth second, sectors 375 to 449 of the track, which lies well inside the 1875
        // sectors expected above.
        ASSERT_EQ(drive.readSectors(t.firstSector + 5 * 75, 75, samples), ReadStatus::Ok);
        // The element with the largest magnitude may be negative, so the outer abs is needed too.
        // The arithmetic is done in int, where even -32768 has a positive counterpart.
        const int peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                    [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 3000) << "track " << t.number;
        // Compares with the tracks before it, so each pair is compared once, and before samples is
        // moved away.
        for (const auto& other : openings) EXPECT_NE(other, samples) << "track " << t.number;
        openings.push_back(std::move(samples));
    }
}

// A disc mixing raw data tracks with audio: one data file, one track after
// another. Data sectors are filled with 0x55, which no audio sample here is.
struct ImageTrack {
    const char* mode;  // cue sheet word: AUDIO, MODE1/2352, MODE2/2352
    int sectors;
};

// Lays the tracks end to end in mixed.bin and builds both the cue sheet and the TOC text as it
// goes, then writes the one that toc selects. The sector counter ties them together: it is the
// start given to a track in the text and the number of sectors already in the file.
std::filesystem::path writeMixedDisc(const std::filesystem::path& dir, const std::vector<ImageTrack>& layout,
                                     bool toc) {
    // Closed when the function returns, so the caller must not read the image before then.
    std::ofstream bin(dir / "mixed.bin", std::ios::binary);
    std::string cue = "FILE \"mixed.bin\" BINARY\n";
    std::string tocText = "CD_ROM\n";
    int sector = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Decides both the content and the wording: audio gets marks over the 0x55 filling, data
        // keeps it.
        const bool audio = std::string_view(layout[i].mode) == "AUDIO";
        std::string bytes(static_cast<size_t>(layout[i].sectors) * kBytesPerSector, '\x55');
        if (audio)
            for (size_t s = 0; s < bytes.size() / 2; ++s) {
                // Marks use the track's place in the layout, counting data tracks. With data
                // first, the two audio tracks carry marks 2 and 3.
                const auto v = static_cast<uint16_t>(test::markSample(number, s));
                bytes[2 * s] = static_cast<char>(v & 0xFF);
                bytes[2 * s + 1] = static_cast<char>(v >> 8);
            }
        bin << bytes;
        char line[128];
        // 4500 is the sectors in a minute, so sector 375 becomes 00:05:00.
        std::snprintf(line, sizeof line, "  TRACK %02d %s\n    INDEX 01 %02d:%02d:%02d\n", number, layout[i].mode,
                      sector / 4500, sector / 75 % 60, sector % 75);
        cue += line;
        // cdrdao: a data track reads from the file's start, an audio track names its start.
        const auto msfText = [](int sectors) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", sectors / 4500, sectors / 75 % 60, sectors % 75);
            return std::string(text);
        };
        const std::string_view mode = layout[i].mode;
        const std::string tocMode = audio ? "AUDIO" : mode == "MODE1/2352" ? "MODE1_RAW" : "MODE2_RAW";
        // After 300 data sectors, a 150-sector audio track reads FILE "mixed.bin" 00:04:00
        // 00:02:00, start and length, while the data track gives just its length. The temporary
        // strings last until snprintf has returned, so their pointers stay valid for the call.
        std::snprintf(line, sizeof line, "TRACK %s\n%s \"mixed.bin\" %s%s\n", tocMode.c_str(),
                      audio ? "FILE" : "DATAFILE", audio ? (msfText(sector) + " ").c_str() : "",
                      msfText(layout[i].sectors).c_str());
        tocText += line;
        // Moves on only after both texts have used it as this track's start.
        sector += layout[i].sectors;
    }
    const auto path = dir / (toc ? "mixed.toc" : "mixed.cue");
    test::writeText(path, toc ? tocText : cue);
    return path;
}

// Each layout is taken through the driver, the info and fit commands and a full playing, so a data
// track counted in any one of them shows up as a different key or as 0x55 samples.
TEST(DiscLayouts, OnlyAudioTracksAreTracksAndTheKeyIsTheSameEverywhere) {
    // Audio of 2 s and 3 s beside a 4 s data track, first or last.
    struct Case {
        std::vector<ImageTrack> layout;
        bool toc;
    };
    // Comes to six: for each of the two data modes, data first in both file types and data last as
    // a cue sheet.
    std::vector<Case> cases;
    for (const char* data : {"MODE1/2352", "MODE2/2352"})
        for (bool toc : {false, true}) {
            cases.push_back({{{data, 300}, {"AUDIO", 150}, {"AUDIO", 225}}, toc});
            // libcdio's TOC reader places a data track after audio tracks
            // at the last audio track's start, so that layout is a cue sheet's alone.
            if (!toc) cases.push_back({{{"AUDIO", 150}, {"AUDIO", 225}, {data, 300}}, toc});
        }
    for (const Case& c : cases) {
        const bool dataFirst = std::string_view(c.layout[0].mode) != "AUDIO";
        SCOPED_TRACE(std::string(dataFirst ? c.layout[0].mode : c.layout[2].mode) + (dataFirst ? " first" : " last") +
                     (c.toc ? ", TOC file" : ", cue sheet"));
        const auto dir = test::freshTestDir();
        const auto image = writeMixedDisc(dir, c.layout, c.toc);

        // The key as the player builds it for its window.
        ManualClock clock;
        auto drive = std::make_unique<ImageDrive>(clock);
        std::string error;
        ASSERT_TRUE(drive->load(image.string(), &error)) << error;
        auto recording = std::make_unique<RecordingSink>(clock);
        // The driver takes ownership of the sink, so this reference is taken before the move. It
        // holds as long as cd does, which is why the samples are read while cd is still in scope.
        RecordingSink& sink = *recording;
        CdDriver cd(std::move(drive), std::move(recording), clock);
        ASSERT_EQ(cd.cdTrackCount(), 2);
        std::vector<int16_t> lengths{cd.cdTrackLength(1), cd.cdTrackLength(2)};
        CurrentDisc disc;
        readNewDisc(disc, lengths);
        // 150 and 225 sectors are 2 and 3 seconds. A counted data track would have added a 4.
        EXPECT_STREQ(disc.discKey, "23");

        const ToolRun info = run(dir, KARVO_DISC_TOOL, "info --drive " + quoted(image));
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("key     " + std::string(disc.discKey) + "\n"), std::string::npos) << info.out;
        const ToolRun fit = run(dir, KARVO_DISC_TOOL, "fit --minutes 1 --sides 1 --drive " + quoted(image));
        EXPECT_EQ(fit.out, "0102SI\n") << fit.err;

        // Played from the first track to the end: the audio and nothing else.
        cd.cdPlayTrack(1);
        // Nothing moves the clock but this loop. Eight steps of a second cover the five seconds of
        // audio with room to spare, and settle comes before each step and once more after the
        // last.
        for (int i = 0; i < 8; ++i) {
            cd.settle();
            clock.advanceMs(1000);
        }
        cd.settle();
        EXPECT_FALSE(cd.cdIsPlaying());
        const std::vector<int16_t> heard = sink.playedSamples();
        // 150 + 225 sectors, exactly: a data track played along, or silence added at the end,
        // would make it longer.
        ASSERT_EQ(heard.size(), size_t{375} * kSamplesPerSector);
        // Driver track 1 is the first audio track, whose mark is 2 when the data track comes
        // before it.
        const int first = dataFirst ? 2 : 1;
        for (size_t i = 0; i < heard.size(); ++i) {
            const size_t track2 = size_t{150} * kSamplesPerSector;
            const int16_t want = i < track2 ? test::markSample(first, i) : test::markSample(first + 1, i - track2);
            // Stops at the first wrong sample; an EXPECT could report each of the 441000.
            ASSERT_EQ(heard[i], want) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace karvo
