// karvo-song as built, on a disc image and a data folder the test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cd/cue_image.h"
#include "cd/disc_position.h"
#include "cd/drive.h"
#include "demo_songs.h"
#include "platform/data_dir.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::ToolRun;

// Runs the built tool as a process of its own for each command, against a disc image and data
// folder made afresh for every test. What a test learns comes from the exit status, the two output
// streams and the files left behind.
class SongTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::freshTestDir();
        data = dir / "data";
        // Four tracks of 10, 20, 10 and 12 s; songs on 1, 2 (a duet) and 4.
        std::vector<DemoTrack> demo = {{10, {1.0, 1.5, 2.0, 2.5}}, {20, {}}, {10, {}}, {12, {1.2, 2.0}}};
        // Track 2 gets 30 note starts, half a second apart from 1.0 to 15.5 s, which fits into its
        // 20 s.
        for (int i = 0; i < 30; ++i) demo[1].noteStartsS.push_back(1.0 + 0.5 * i);
        std::vector<TrackSamples> tracks;
        // The lengths also show in the disc id: 10201012 reads as 10, 20, 10 and 12. Changing a
        // length here means checking the ids expected in the tests below.
        for (const DemoTrack& t : demo) tracks.emplace_back(size_t(t.seconds) * kFramesPerSecond * kSamplesPerSector);
        ASSERT_TRUE(writeCueImage((dir / "disc.cue").string(), tracks));
        std::string error;
        ASSERT_TRUE(writeDemoSongs(data, demo, &error)) << error;
    }
    // No test reaches the internet: without a server of the test's own the
    // library's address is a closed port.
    ToolRun song(const std::string& args, const std::string& lrclib = "http://127.0.0.1:1") {
        // The library address is passed as an environment variable for this one command. The
        // arguments are pasted in as they stand, so callers put quotes around paths themselves.
        return test::runCommand(dir, "KARVO_LRCLIB_URL='" + lrclib + "' '" + std::string(KARVO_SONG_TOOL) + "' --data-dir '" + data.string() +
                                         "' --drive '" + (dir / "disc.cue").string() + "' " + args);
    }
    // Maps each file's path below the data folder to its contents. Comparing two such maps shows a
    // file that was added, removed or changed.
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data))
            if (e.is_regular_file()) out[fs::relative(e.path(), data).string()] = test::slurp(e.path());
        return out;
    }

    fs::path dir, data;
};

TEST_F(SongTool, ShowsASongWithTimesFromTheTrackStart) {
    // The second syllable is the last of its line and has kind 2. The demo's starts of 1.2 and 2.0
    // s come out as 1200 and 2000 ms.
    const ToolRun run = song("show --track 4 --json");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"disc\":\"10201012\",\"track\":4,\"parts\":[{\"part\":1,\"syllables\":[{\"text\":\"Ring\",\"kind\":1,"
              "\"timeMs\":1200},{\"text\":\"the\",\"kind\":2,\"timeMs\":2000}]}]}\n");
}

TEST_F(SongTool, ExportImportGivesTheSameSongOnAnotherTrack) {
    for (const char* format : {"elrc", "ultrastar"}) {
        SCOPED_TRACE(format);
        const auto out = dir / (std::string("duet.") + format);
        ASSERT_EQ(song(std::string("export --track 2 --format ") + format + " --output '" + out.string() + "'").status, 0);
        // In the second round track 3 already has the song from the first, and without --replace
        // the import would be refused.
        const ToolRun imported = song("import --track 3 --replace '" + out.string() + "'");
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Track 3 starts 20 s after track 2 on the disc: the same times from each track's start.
        const std::string two = song("show --track 2 --json").out, three = song("show --track 3 --json").out;
        // The text before "parts" names the track and so differs. Only the parts are compared.
        EXPECT_EQ(three.substr(three.find("\"parts\"")), two.substr(two.find("\"parts\"")));
    }
    // The second import replaced the first: its file went.
    size_t songFiles = 0;
    // Three demo songs, for tracks 1, 2 and 4, and one for track 3 make four. A file left over
    // from the first import would make five.
    for (const auto& e : fs::directory_iterator(data / "SONGS")) songFiles += e.is_regular_file();
    EXPECT_EQ(songFiles, 4u);
}

TEST_F(SongTool, RefusalsSayWhatAndWhereAndWriteNothing) {
    // The third line has an x where a number belongs, and the message has to name that line. The
    // input files lie beside the data folder, so the snapshot does not include them.
    std::ofstream(dir / "bad.txt") << "#BPM:300\n: 0 2 0 a\n: x 2 0 b\n";
    std::ofstream(dir / "good.lrc") << "[00:01.00]fine\n";
    const auto before = files();
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // Status 2 stands for a wrong command line and 1 for a request that was understood but could
    // not be carried out. The last case gets no answer because song() points to a closed port by
    // default.
    const Case cases[] = {
        {"import --track 3 '" + (dir / "bad.txt").string() + "'", 1, "bad.txt:3: broken note"},
        {"import --track 1 '" + (dir / "good.lrc").string() + "'", 1, "track 1 already has a song"},
        {"import --track 3 '" + (dir / "none.lrc").string() + "'", 1, "none.lrc: no such file"},
        {"import --track 9 '" + (dir / "good.lrc").string() + "'", 1, "has no audio track 9"},
        {"show --track 3", 1, "track 3 of disc 10201012 has no song"},
        {"export --track 1 --format midi", 2, "--format takes lrc, elrc or ultrastar"},
        {"import --track 3", 2, "import needs a FILE"},
        {"fetch --track 1", 1, "already has a song"},
        {"fetch --track 3", 1, "LRCLIB did not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = song(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(files(), before);
}

TEST_F(SongTool, WritesNothingUnderARunningPlayer) {
    std::ofstream(dir / "good.lrc") << "[00:01.00]fine\n";
    const auto before = files();
    // Holds the data folder from the test's own process, as a running player would. It lasts to
    // the end of the test, so the final show command also runs while the folder is held.
    const DataDirHold player(data.string());
    for (const std::string& args : {"import --track 3 '" + (dir / "good.lrc").string() + "'", std::string("fetch --track 3")}) {
        SCOPED_TRACE(args);
        const ToolRun run = song(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("the player is running on"), std::string::npos) << run.err;
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(song("show --track 4 --json").status, 0) << "reading is fine";
}

TEST_F(SongTool, FetchImportsSyncedLyricsFromTheLibrary) {
    // Knows a single title and answers 404 to any other, which gives the second fetch its "no
    // lyrics" reply.
    test::LocalHttpServer server([](const test::LocalHttpServer::Request& r) {
        if (r.target.find("track_name=Quick%20Step") == std::string::npos) return test::LocalHttpServer::Reply::json(404, "{}");
        return test::LocalHttpServer::Reply::json(
            200, R"({"syncedLyrics":"[00:01.50]Hello dark\n[00:04.00]Sleep","plainLyrics":"Hello dark\nSleep"})");
    });
    // The demo disc's artist is "Karvo CD"; track 3 is "Quick Step", 10 s.
    const std::string env = server.baseUrl();
    const ToolRun fetched = song("fetch --track 3", env);
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    ASSERT_EQ(server.requests().size(), 1u);
    // Spaces are sent as %20, and the duration is the track's length in whole seconds.
    EXPECT_EQ(server.requests()[0].target,
              "/api/get?artist_name=Karvo%20CD&track_name=Quick%20Step&album_name=Demo%20Songs&duration=10");
    EXPECT_EQ(song("export --track 3 --format lrc").out, "[00:01.50]Hello dark\n[00:04.00]Sleep\n");
    // Track 1 has a song already, so without --replace the tool would refuse because of that. With
    // it, the 404 leads to a message that differs from the one for a library that does not answer.
    const ToolRun none = song("fetch --track 1 --replace", env);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("LRCLIB has no lyrics for \"Walking Song\" by Karvo CD"), std::string::npos) << none.err;
}

TEST_F(SongTool, ADamagedDatabaseFileIsToldAndLeftAsItIs) {
    std::string bytes = test::slurp(data / "KARVO.TRI");
    bytes.resize(bytes.size() / 2);  // a collection cut short reads as damaged
    std::ofstream(data / "KARVO.TRI", std::ios::binary | std::ios::trunc) << bytes;
    std::ofstream(dir / "song.lrc") << "[00:01.00]First\n";
    // Taken after the file was cut, so the comparison at the end demands that the damaged bytes
    // stay exactly as they are.
    const auto before = files();
    // One command that reads and one that writes: both must stop and name the damaged file.
    for (const std::string& args : {std::string("show --track 1"), "import --track 3 '" + (dir / "song.lrc").string() + "'"}) {
        SCOPED_TRACE(args);
        const ToolRun run = song(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("KARVO.TRI"), std::string::npos) << run.err;
    }
    EXPECT_EQ(files(), before) << "not set aside, not written";
}

TEST_F(SongTool, ADiscNotYetStoredIsStoredWithItsSong) {
    // Without these two files the tool no longer knows that track 2 had a demo song, which is why
    // the import succeeds without --replace.
    fs::remove(data / "KARVO.CDI");
    fs::remove(data / "KARVO.TRI");
    std::ofstream(dir / "song.lrc") << "[00:01.00]First\n";
    const ToolRun imported = song("import --track 2 '" + (dir / "song.lrc").string() + "'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    const ToolRun shown = song("show --track 2");
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The columns are time in ms, kind and text. The one word closes its line, so its kind is 2.
    EXPECT_EQ(shown.out, "disc 10201012 track 2\npart 1\n    1000 2 First\n");
}

// The singer's delay, stored in WIN.INI, moves every crossing of the now line.
TEST_F(SongTool, TheLyricsDelayMovesEveryCrossingInTheSyncLog) {
    // Writes the given WIN.INI, runs the sync log tool for 3 s on track 1 and returns clock minus
    // time for each syllable index.
    auto differences = [&](const char* winIni) {
        std::ofstream(data / "WIN.INI") << winIni;
        const auto log = dir / "sync.log";
        const ToolRun run = test::runCommand(dir, "'" + std::string(KARVO_SYNC_LOG_TOOL) + "' --silent --drive '" +
                                                      (dir / "disc.cue").string() + "' --data-dir '" + data.string() +
                                                      "' --track 1 --seconds 3 --log '" + log.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<int, int> out;  // syllable index: clock - time
        std::istringstream lines(test::slurp(log));
        for (std::string line; std::getline(lines, line);) {
            // Lines with # are not data. The others hold part, index, time, clock and difference,
            // of which only index and difference are kept.
            if (line.starts_with("#")) continue;
            int part, index, time, clock, difference;
            std::istringstream(line) >> part >> index >> time >> clock >> difference;
            out[index] = difference;
        }
        return out;
    };
    const auto plain = differences("");
    // The section is named after the disc's artist, since the delay belongs to a singer.
    const auto late = differences("[Karvo CD]\nLyrics Delay=200\n");
    int compared = 0;
    for (const auto& [index, difference] : late) {
        // A syllable logged in only one of the two runs has nothing to be compared with.
        if (!plain.count(index)) continue;
        // Two real-time runs start at other phases of the 60 Hz frames, and a
        // crossing is seen on the first frame after it: up to a frame apart.
        // The exact 200 +/- 5 ms is checked on a manual clock (idle_action_test).
        EXPECT_NEAR(difference - plain.at(index), 200, 20) << "syllable " << index;
        ++compared;
    }
    // Keeps the test from passing when the logs share few syllables or none. The four note starts
    // from 1.0 to 2.5 s fall within the 3 s even when 200 ms late.
    EXPECT_GE(compared, 3);
}

}  // namespace
}  // namespace karvo
