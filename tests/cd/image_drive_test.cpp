/*
 * Tests ImageDrive, a virtual tray that serves disc images, alone and behind a CdDriver. Helpers
 * write images whose samples are marked by track and position, so a read can be checked for the
 * exact place it came from. The tests load cue sheets and cdrdao TOC files, read inside and
 * outside the disc, move the tray through its states and load damaged images. Where a change of
 * disc needs time to settle, a manual clock passes that time. The last tests check track flags,
 * CD-Text and the driver's error for an image that cannot be read.
 */
#include "cd/image_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "cd/cd_driver.h"
#include "cd/image_fixture.h"
#include "cd/recording_sink.h"
#include "support/temp_dir.h"

namespace karvo {
namespace {

using test::markedTrack;
using test::markSample;
using test::writeText;

// Track 2 ends inside its last sector, which the image pads with silence.
constexpr size_t kTrackSamples[] = {150 * kSamplesPerSector, 112 * kSamplesPerSector + 100, 75 * kSamplesPerSector};

// Writes a cue sheet and its data file for three tracks of 150, 113 and 75 sectors. The second has
// only 100 samples in its last sector, which still counts as a whole one. Returns the path of the
// sheet.
std::string writeDisc(const std::filesystem::path& dir, const std::string& name = "disc") {
    std::vector<TrackSamples> tracks;
    for (size_t i = 0; i < std::size(kTrackSamples); ++i) tracks.push_back(markedTrack(int(i) + 1, kTrackSamples[i]));
    const std::string cue = (dir / (name + ".cue")).string();
    std::string error;
    EXPECT_TRUE(writeCueImage(cue, tracks, &error)) << error;
    return cue;
}

std::vector<int16_t> read(Drive& drive, int32_t lsn, int count, ReadStatus* status) {
    // Filled with 1 beforehand, so zeros in the result were written by the drive and are not left
    // over from the buffer.
    std::vector<int16_t> out(static_cast<size_t>(count) * kSamplesPerSector, 1);
    *status = drive.readSectors(lsn, count, out);
    return out;
}

TEST(ImageDrive, WrittenImageHasItsTracksAndSampleExactAudio) {
    const auto dir = test::freshTestDir();
    const std::string cue = writeDisc(dir);
    // The same data file described as a cdrdao TOC.
    const std::string toc = (dir / "disc.toc").string();
    const std::string bin = "FILE \"" + cueDataPath(cue) + "\" ";
    // Each FILE line gives a start and a length as minutes, seconds and sectors. 00:01:38 is 75 +
    // 38 = 113 sectors and 00:03:38 is sector 263, so the TOC describes the same tracks as the cue
    // sheet.
    writeText(toc, "CD_DA\nTRACK AUDIO\n" + bin + "00:00:00 00:02:00\nTRACK AUDIO\n" + bin +
                       "00:02:00 00:01:38\nTRACK AUDIO\n" + bin + "00:03:38 00:01:00\n");

    // An upper-case sheet finds an upper-case data file.
    const std::string upper = (dir / "UPPER.CUE").string();
    std::filesystem::copy_file(cue, upper);
    std::filesystem::copy_file(cueDataPath(cue), dir / "UPPER.BIN");

    // The three descriptions must give the same tracks and the same samples, so one set of checks
    // serves them all.
    for (const std::string& image : {cue, toc, upper}) {
        SCOPED_TRACE(image);
        ImageDrive drive;
        std::string error;
        ASSERT_TRUE(drive.load(image, &error)) << error;
        EXPECT_EQ(drive.trayState(), TrayState::Loaded);

        const auto tracks = drive.tracks();
        const TrackInfo want[] = {{1, 0, 150}, {2, 150, 113}, {3, 263, 75}};
        ASSERT_EQ(tracks.size(), std::size(want));
        for (size_t i = 0; i < tracks.size(); ++i) {
            EXPECT_EQ(tracks[i].number, want[i].number) << "track " << i + 1;
            EXPECT_EQ(tracks[i].firstSector, want[i].firstSector) << "track " << i + 1;
            EXPECT_EQ(tracks[i].sectors, want[i].sectors) << "track " << i + 1;
        }

        // Whole tracks, read in blocks that cross no track boundary.
        for (size_t t = 0; t < tracks.size(); ++t) {
            ReadStatus status;
            const auto samples = read(drive, tracks[t].firstSector, tracks[t].sectors, &status);
            ASSERT_EQ(status, ReadStatus::Ok) << "track " << t + 1;
            for (size_t i = 0; i < samples.size(); ++i) {
                // Silence is expected only past a track's own samples. That happens in track 2,
                // after 112 sectors and 100 samples; the other tracks fill their last sector.
                const int16_t expected = i < kTrackSamples[t] ? markSample(int(t) + 1, i) : 0;
                ASSERT_EQ(samples[i], expected) << "track " << t + 1 << " sample " << i;
            }
        }
        // A block across a track boundary.
        ReadStatus status;
        // Sector 149 is the last of track 1 and 150 the first of track 2. One read has to join
        // them without a gap or a shift.
        const auto across = read(drive, 149, 2, &status);
        EXPECT_EQ(status, ReadStatus::Ok);
        EXPECT_EQ(across[0], markSample(1, 149 * kSamplesPerSector));
        EXPECT_EQ(across[kSamplesPerSector], markSample(2, 0));
    }
}

TEST(ImageDrive, TocFilesLoadFromAnyWorkingDirectory) {
    // The data file beside the TOC file, named without a folder; the working
    // directory elsewhere. Folder names with '$' and spaces stay as they are.
    for (const char* folder : {"plain", "with $1 and spaces"}) {
        SCOPED_TRACE(folder);
        const auto dir = test::freshTestDir() / folder;
        std::filesystem::create_directories(dir);
        const std::string cue = writeDisc(dir);
        // The new name means that only the TOC file's own FILE entries can lead to the audio; the
        // cue sheet no longer describes an existing file.
        std::filesystem::rename(dir / "disc.bin", dir / "audio.raw");
        writeText(dir / "disc.toc",
                  "CD_DA\nTRACK AUDIO\nFILE \"audio.raw\" 00:00:00 00:02:00\nTRACK AUDIO\nFILE \"audio.raw\" "
                  "00:02:00 00:01:37\n");
        // If the tests ran from inside this folder, a bare file name would be found anyway and the
        // test would prove nothing.
        ASSERT_NE(std::filesystem::current_path(), dir);
        ImageDrive drive;
        std::string error;
        ASSERT_TRUE(drive.load((dir / "disc.toc").string(), &error)) << error;
        ASSERT_EQ(drive.tracks().size(), 2u);
        ReadStatus status;
        const auto samples = read(drive, drive.tracks()[1].firstSector, 1, &status);
        EXPECT_EQ(status, ReadStatus::Ok);
        EXPECT_EQ(samples[0], markSample(2, 0));
    }
}

TEST(ImageDrive, ReadsOutsideTheDiscAreSilentAndUnreadable) {
    const auto dir = test::freshTestDir();
    ImageDrive drive;
    ASSERT_TRUE(drive.load(writeDisc(dir), nullptr));
    // 150 + 113 + 75 sectors.
    constexpr int32_t kEnd = 338;  // one past the last sector of track 3

    struct Case {
        int32_t lsn;
        int count;
        ReadStatus status;
        int goodSectors;  // leading sectors that hold audio
    };
    // A read that runs over the end keeps its good part: three sectors from 337 give one of audio
    // and two of silence, with the status Unreadable for the whole read. A read of no sectors is
    // Ok.
    const Case cases[] = {
        {kEnd - 1, 1, ReadStatus::Ok, 1},     {kEnd - 1, 3, ReadStatus::Unreadable, 1},
        {kEnd, 1, ReadStatus::Unreadable, 0}, {kEnd + 1000, 2, ReadStatus::Unreadable, 0},
        {-1, 1, ReadStatus::Unreadable, 0},   {0, 0, ReadStatus::Ok, 0},
    };
    for (const Case& c : cases) {
        ReadStatus status;
        const auto samples = read(drive, c.lsn, c.count, &status);
        EXPECT_EQ(status, c.status) << "lsn " << c.lsn << " count " << c.count;
        for (int s = 0; s < c.count; ++s) {
            const int16_t first = samples[static_cast<size_t>(s) * kSamplesPerSector];
            // The good sectors in this table lie in track 3, which starts at 263, so sector 337 is
            // its sector 74. For the others the mark is not computed, which keeps a negative
            // offset from being used.
            const int16_t expected = s < c.goodSectors ? markSample(3, size_t(c.lsn + s - 263) * kSamplesPerSector) : 0;
            EXPECT_EQ(first, expected) << "lsn " << c.lsn << " sector " << s;
        }
    }
    // The drive must check the count against the buffer's size before it writes, and must refuse a
    // negative count.
    std::vector<int16_t> small(kSamplesPerSector);
    EXPECT_EQ(drive.readSectors(0, 2, small), ReadStatus::Unreadable) << "buffer for one sector, two asked";
    EXPECT_EQ(drive.readSectors(0, -1, small), ReadStatus::Unreadable) << "negative count";
}

TEST(ImageDrive, VirtualTrayOpensClosesAndLoads) {
    const auto dir = test::freshTestDir();
    const std::string first = writeDisc(dir, "first");
    const std::string second = writeDisc(dir, "second");
    ManualClock clock;
    // The drive takes its time from this clock, so the wait after a change of disc ends exactly
    // when the test says so.
    ImageDrive drive(clock);
    std::vector<int16_t> buffer(kSamplesPerSector);
    // Checks what has to hold together in each state: tracks are listed only when Loaded, and
    // reads give NoDisc otherwise. The reason stays empty and opening succeeds even while a change
    // settles, since NotReady is then no error.
    auto expect = [&](TrayState state, const char* step) {
        EXPECT_EQ(drive.trayState(), state) << step;
        EXPECT_EQ(drive.tracks().empty(), state != TrayState::Loaded) << step;
        if (state != TrayState::Loaded) {
            EXPECT_EQ(drive.readSectors(0, 1, buffer), ReadStatus::NoDisc) << step;
        }
        EXPECT_EQ(drive.notReadyReason(), "") << step;
        EXPECT_TRUE(drive.open(nullptr)) << step;
    };

    expect(TrayState::Empty, "new tray");
    EXPECT_EQ(drive.name(), "virtual tray");
    ASSERT_TRUE(drive.openTray());
    expect(TrayState::Open, "opened empty");
    // The tray was open, so a poller has already seen the old state end. The load closes the tray
    // and the disc is ready without a wait.
    ASSERT_TRUE(drive.load(first, nullptr));
    expect(TrayState::Loaded, "loaded into the open tray");
    EXPECT_EQ(drive.name(), first);
    ASSERT_TRUE(drive.openTray());
    expect(TrayState::Open, "opened with a disc");
    // The same disc comes back at once, for the same reason.
    ASSERT_TRUE(drive.closeTray());
    expect(TrayState::Loaded, "closed again");

    // A disc changed in a closed tray is not ready for a while, so a poller sees the change.
    ASSERT_TRUE(drive.load(second, nullptr));
    expect(TrayState::NotReady, "changed in the closed tray");
    // One microsecond short of the full time is still NotReady and the next one ends it, so the
    // wait is neither shorter nor longer than kMediaChangeUs.
    clock.advanceUs(ImageDrive::kMediaChangeUs - 1);
    expect(TrayState::NotReady, "just before the change settles");
    clock.advanceUs(1);
    expect(TrayState::Loaded, "settled");
    EXPECT_EQ(drive.name(), second);

    // Taking the image out needs no settling time; the tray is empty at once.
    drive.removeImage();
    expect(TrayState::Empty, "image taken out");
}

TEST(ImageDrive, ClosingTheTrayReadsTheImageAfresh) {
    const auto dir = test::freshTestDir();
    const std::string cue = writeDisc(dir);
    ImageDrive drive;
    ASSERT_TRUE(drive.load(cue, nullptr));
    ASSERT_TRUE(drive.openTray());
    // The data file goes while the tray is open. Closing must notice this, so a list of tracks
    // remembered from the first load is not enough.
    std::filesystem::remove(cueDataPath(cue));
    drive.closeTray();
    EXPECT_EQ(drive.trayState(), TrayState::NotReady);
    EXPECT_NE(drive.notReadyReason().find("disc.bin is missing"), std::string::npos) << drive.notReadyReason();

    ASSERT_TRUE(drive.openTray());
    // With the files back, closing the tray again is enough to recover; no new load is needed.
    writeDisc(dir);
    drive.closeTray();
    EXPECT_EQ(drive.trayState(), TrayState::Loaded);
}

// Each damaged image gives NotReady with a reason and no tracks; none ends the process.
TEST(ImageDrive, DamagedImagesAreNotReadyWithAReason) {
    const auto dir = test::freshTestDir();
    const std::string audioTrack = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    std::string hundredTracks = "FILE \"x.bin\" BINARY\n";
    // The start times are valid and rising, so the number 100 is the only thing wrong with the
    // sheet. Track 49 starts at 00:10:59, track 50 at 00:11:10 and track 100 at 00:12:10, which is
    // sector 910 and still inside the 1000 sectors written.
    for (int t = 1; t <= 100; ++t)
        hundredTracks += "  TRACK " + std::to_string(t) + " AUDIO\n    INDEX 01 00:" + std::to_string(10 + t / 50) +
                         ":" + std::to_string(10 + t % 50) + "\n";

    constexpr int kFifo = -2;
    struct Case {
        const char* file;     // image to load, in the test folder ("<fifo>" content: a named pipe)
        std::string content;  // written unless "-" (absent)
        int binSectors;       // <name>.bin written with this many sectors; -1: none; kFifo: a named pipe
        const char* reason;   // part of notReadyReason()
    };
    // Each case is meant to fail for the one reason given, which must appear in the error text. In
    // short.cue, for example, track 2 starts at 10 s, sector 750, while the data file has 10
    // sectors. In empty.cue the data file exists but holds nothing, so even track 1 lies past its
    // end.
    const Case cases[] = {
        {"absent.cue", "-", -1, "no such file"},
        {"garbage.cue", "this is not a cue sheet\n", 10, "names no tracks"},
        {"nobin.cue", "FILE \"nobin.bin\" BINARY\n" + audioTrack, -1, "nobin.bin is missing"},
        {"track0.cue", "FILE \"track0.bin\" BINARY\n  TRACK 00 AUDIO\n    INDEX 01 00:00:00\n", 10, "track \"00\""},
        {"track100.cue", "FILE \"track100.bin\" BINARY\n  TRACK 100 AUDIO\n    INDEX 01 00:00:00\n", 10,
         "track \"100\""},
        {"hundred.cue", hundredTracks, 1000, "track \"100\""},
        {"data.cue", "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", 10, "no audio tracks"},
        {"short.cue", "FILE \"short.bin\" BINARY\n" + audioTrack + "  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n", 10,
         "track 2 lies beyond the end"},
        {"empty.cue", "FILE \"empty.bin\" BINARY\n" + audioTrack, 0, "track 1 lies beyond the end"},
        {"noindex.cue", "FILE \"noindex.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n", 10,
         "line 2 of the cue sheet: track 01 has no INDEX 01"},
        {"datafirst.cue",
         "FILE \"datafirst.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
         "    INDEX 00 00:00:04\n",
         10, "track 02 has no INDEX 01"},
        {"unknown.img", std::string(5000, '\x5a'), -1, "not a readable disc image"},
        {"folder.cue", "", -1, "not a disc image file (it is a folder)"},
        {"pipe.cue", "<fifo>", -1, "not a disc image file (it is a named pipe)"},
        {"pipebin.cue", "FILE \"pipebin.bin\" BINARY\n" + audioTrack, kFifo, "pipebin.bin is not a file"},
        {"huge.cue", std::string(size_t{1} << 20, ' ') + "\nFILE \"huge.bin\" BINARY\n" + audioTrack, 10,
         "huge.cue is too large for a cue sheet"},
        {"mp3.cue", "FILE \"Song (Live).mp3\" MP3\n" + audioTrack, -1, "Song (Live).mp3 is an MP3 file"},
    };
    for (const Case& c : cases) {
        const auto path = dir / c.file;
        // Paths that are not ordinary files are made first and by name or marker; writing text to
        // them would turn them into ordinary files.
        if (std::string(c.file) == "folder.cue") {
            std::filesystem::create_directory(path);
        } else if (c.content == "<fifo>") {
            // Opening a named pipe for reading normally blocks until something writes to it. The
            // drive must therefore recognise the pipe before it opens it, or this test would hang
            // instead of failing.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else if (c.content != "-") {
            writeText(path, c.content);
        }
        if (c.binSectors == kFifo)
            ASSERT_EQ(::mkfifo(std::filesystem::path(path).replace_extension(".bin").c_str(), 0644), 0);
        // Zero still writes a file, an empty one, while both negative values write none here.
        if (c.binSectors >= 0)
            writeText(std::filesystem::path(path).replace_extension(".bin"),
                      std::string(static_cast<size_t>(c.binSectors) * kBytesPerSector, '\0'));

        // A new drive with an empty tray for each case. If a disc were already loaded, a failed
        // load would leave it in place, and the state would not be NotReady.
        ImageDrive drive;
        std::string error;
        EXPECT_FALSE(drive.load(path.string(), &error)) << c.file;
        EXPECT_EQ(drive.trayState(), TrayState::NotReady) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << c.file << ": wanted \"" << c.reason << "\", got \"" << error << "\"";
        // The reason is the same whether it comes from the load, from the drive's state or from
        // opening, so a user sees one explanation.
        EXPECT_EQ(drive.notReadyReason(), error) << c.file;
        std::string openError;
        EXPECT_FALSE(drive.open(&openError)) << c.file;
        EXPECT_EQ(openError, error) << c.file;
        EXPECT_TRUE(drive.tracks().empty()) << c.file;
    }
}

// libcdio's own log handler ends the process when a read fails this way.
TEST(ImageDrive, ReadErrorInsideLibcdioIsUnreadableNotAnExit) {
    const auto dir = test::freshTestDir();
    std::filesystem::create_directory(dir / "data");
    // The TOC names a folder as its audio file. Loading still succeeds, so the error appears only
    // when a sector is read.
    writeText(dir / "folder.toc", "CD_DA\nTRACK AUDIO\nFILE \"" + (dir / "data").string() + "\" 0\n");
    ImageDrive drive;
    std::string error;
    ASSERT_TRUE(drive.load((dir / "folder.toc").string(), &error)) << error;
    // Starts at 1, so the 0 checked below shows that the failed read filled the buffer with
    // silence.
    std::vector<int16_t> buffer(kSamplesPerSector, 1);
    EXPECT_EQ(drive.readSectors(drive.tracks().at(0).firstSector, 1, buffer), ReadStatus::Unreadable);
    EXPECT_EQ(buffer[0], 0);
}

// The tray as the player's tick sees it through the driver's status calls.
TEST(ImageDrive, DriverStatusCallsFollowTheTray) {
    const auto dir = test::freshTestDir();
    const std::string good = writeDisc(dir, "good");
    const std::string other = writeDisc(dir, "other");
    const std::string damaged = (dir / "damaged.cue").string();
    writeText(damaged, "FILE \"damaged.bin\" BINARY\n  TRACK 00 AUDIO\n");

    ManualClock clock;
    auto owned = std::make_unique<ImageDrive>(clock);
    // The driver becomes the owner of the drive, so the test keeps a reference through which to
    // work the tray behind the driver's back.
    ImageDrive& tray = *owned;
    auto sink = std::make_unique<RecordingSink>(clock);
    CdDriver cd(std::move(owned), std::move(sink), clock);
    // No disc is a normal state and must not make opening fail, unlike an image that cannot be
    // read.
    ASSERT_TRUE(cd.cdOpen()) << "an empty tray is usable";

    struct Step {
        const char* what;
        std::function<void()> act;
        bool doorOpen, notReady, discPresent;
        int trackCount;
    };
    // The steps build on each other, so their order matters. The second disc, for instance, goes
    // into a tray that is closed and loaded, which is what makes the driver report not ready until
    // the next step moves the clock. The damaged image goes into an open tray, so it shuts the
    // door but gives no disc.
    const Step steps[] = {
        {"empty tray", [] {}, false, true, false, 0},
        {"tray opened", [&] { tray.openTray(); }, true, true, false, 0},
        {"disc loaded", [&] { tray.load(good, nullptr); }, false, false, true, 3},
        {"disc changed in the closed tray", [&] { tray.load(other, nullptr); }, false, true, false, 0},
        {"change settled", [&] { clock.advanceUs(ImageDrive::kMediaChangeUs); }, false, false, true, 3},
        {"tray opened with the disc", [&] { tray.openTray(); }, true, true, false, 0},
        {"damaged image loaded", [&] { tray.load(damaged, nullptr); }, false, true, false, 0},
        {"image taken out", [&] { tray.removeImage(); }, false, true, false, 0},
    };
    for (const Step& s : steps) {
        // The status is asked directly after each action, with no settling, as these calls have to
        // look at the tray themselves.
        s.act();
        EXPECT_EQ(cd.cdDoorOpen(), s.doorOpen) << s.what;
        EXPECT_EQ(cd.cdNotReady(), s.notReady) << s.what;
        EXPECT_EQ(cd.cdDiscPresent(), s.discPresent) << s.what;
        EXPECT_EQ(cd.cdTrackCount(), s.trackCount) << s.what;
    }

    // Opening the tray ends play.
    tray.load(good, nullptr);
    cd.cdPlayTrack(2);
    cd.settle();
    ASSERT_TRUE(cd.cdIsPlaying());
    // 113 sectors is 1.5 seconds, and the length is rounded down.
    EXPECT_EQ(cd.cdTrackLength(2), 1) << "113 sectors";
    // A load that fails leaves the playing disc in the tray, playing.
    const int32_t before = cd.cdGetMilliseconds();
    std::string error;
    EXPECT_FALSE(tray.load((dir / "typo.cue").string(), &error));
    EXPECT_EQ(error, "no such file");
    // Neither a missing file nor a damaged one may replace what is playing: name, state and reason
    // all remain those of the good disc.
    EXPECT_FALSE(tray.load(damaged, &error));
    EXPECT_EQ(tray.name(), good);
    EXPECT_EQ(tray.trayState(), TrayState::Loaded);
    EXPECT_TRUE(tray.notReadyReason().empty());
    // 200 ms is well inside the 1.5 seconds of track 2, so play cannot have ended by itself when
    // it is checked.
    clock.advanceUs(200'000);
    cd.settle();
    EXPECT_TRUE(cd.cdIsPlaying());
    EXPECT_EQ(cd.cdTrackCount(), 3);
    EXPECT_GT(cd.cdGetMilliseconds(), before) << "play went on";

    tray.openTray();
    // This time the tray is opened by the user while the driver plays, and play must be over as
    // soon as the status is asked, without advancing the clock.
    EXPECT_TRUE(cd.cdDoorOpen());
    EXPECT_FALSE(cd.cdIsPlaying());
    cd.cdClose();
}

// CD-Text packs as a drive returns them: TITLE and PERFORMER of the disc
// (item 0) and of its tracks, with their CRCs and the size block.
std::string cdTextPacks(const std::vector<std::string>& titles, const std::vector<std::string>& performers) {
    std::string out;
    int sequence = 0;
    auto pack = [&](uint8_t type, uint8_t track, uint8_t position, const char* text) {
        // A pack is 18 bytes: four of header, 12 of text and two of checksum. The sequence number
        // runs on over all packs, the size block included.
        uint8_t p[18] = {type, track, static_cast<uint8_t>(sequence++), position};
        // Copies 12 bytes whatever the text, so callers have to pad their last piece.
        std::memcpy(p + 4, text, 12);
        // A 16-bit CRC with the polynomial 0x1021 over the first 16 bytes, starting from 0. It is
        // stored inverted and with the high byte first.
        uint16_t crc = 0;
        for (int i = 0; i < 16; ++i) {
            crc ^= static_cast<uint16_t>(p[i] << 8);
            for (int b = 0; b < 8; ++b) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
        }
        crc = static_cast<uint16_t>(~crc);
        p[16] = static_cast<uint8_t>(crc >> 8);
        p[17] = static_cast<uint8_t>(crc & 0xFF);
        out.append(reinterpret_cast<const char*>(p), 18);
    };
    int counts[2] = {0, 0};
    for (int kind = 0; kind < 2; ++kind) {
        std::string all;
        std::vector<int> trackAt, charAt;
        for (size_t item = 0; item < titles.size(); ++item) {
            const std::string& text = kind == 0 ? titles[item] : performers[item];
            // Runs one step past the text to add its ending zero byte, which belongs to the same
            // item.
            for (size_t i = 0; i <= text.size(); ++i) {
                all += i < text.size() ? text[i] : '\0';
                trackAt.push_back(int(item));
                // The position has only four bits in the header, so it stays at 15 for longer
                // texts.
                charAt.push_back(int(std::min<size_t>(i, 15)));
            }
        }
        // Rounds up to whole packs: 40 bytes become 48, which is four packs.
        all.resize((all.size() + 11) / 12 * 12, '\0');
        // The header tells the item and character that the pack's first byte belongs to. With the
        // titles used below, "Packed Disc" and its zero fill the first pack, and the third starts
        // at byte 24, the second character of "Packed Two", so it carries item 2 and position 1.
        for (size_t at = 0; at < all.size(); at += 12, ++counts[kind])
            pack(uint8_t(0x80 + kind), uint8_t(trackAt[std::min(at, trackAt.size() - 1)]),
                 uint8_t(charAt[std::min(at, charAt.size() - 1)]), all.data() + at);
    }
    // Bytes 1 and 2 are the first and last track; item 0 is the disc, so four titles mean last
    // track 3. The counts of title and performer packs start at byte 4.
    char size[36] = {0, 1, static_cast<char>(titles.size() - 1), 0, static_cast<char>(counts[0]),
                     static_cast<char>(counts[1])};
    // Bytes 4 to 19 count the packs of types 0x80 to 0x8F, so the last of them counts the three
    // packs of this block.
    size[19] = 3;                                        // last sequence number of block 0, below
    // Sequence numbers start at 0, so the last of n + 3 packs has the number n + 2: four title and
    // three performer packs give 9.
    size[20] = static_cast<char>(counts[0] + counts[1] + 2);
    size[28] = 9;                                        // block 0 in English
    for (int k = 0; k < 3; ++k) pack(0x8F, uint8_t(k), 0, size + 12 * k);
    return out;
}

// FLAGS PRE of a cue sheet and PRE_EMPHASIS of a cdrdao TOC (read by
// libcdio, as the TOC of a drive is) mark the tracks to de-emphasise.
TEST(ImageDrive, PreEmphasisFlagsReachTheTrackList) {
    const auto dir = test::freshTestDir();
    const std::string cue = writeDisc(dir);
    const std::string bin = "FILE \"" + cueDataPath(cue) + "\" ";
    writeText(dir / "pre.toc", "CD_DA\nTRACK AUDIO\n" + bin + "00:00:00 00:02:00\nTRACK AUDIO\nPRE_EMPHASIS\n" + bin +
                                   "00:02:00 00:01:38\nTRACK AUDIO\n" + bin + "00:03:38 00:01:00\n");
    writeText(dir / "pre.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
                               "    FLAGS DCP PRE\n    INDEX 01 00:02:00\n  TRACK 03 AUDIO\n    INDEX 01 00:03:38\n");
    // Only the middle track is marked in either format, which shows that the flag neither spreads
    // to its neighbours nor is lost.
    for (const char* image : {"pre.toc", "pre.cue"}) {
        SCOPED_TRACE(image);
        ImageDrive drive;
        std::string error;
        ASSERT_TRUE(drive.load((dir / image).string(), &error)) << error;
        const auto tracks = drive.tracks();
        ASSERT_EQ(tracks.size(), 3u);
        EXPECT_FALSE(tracks[0].preEmphasis);
        EXPECT_TRUE(tracks[1].preEmphasis);
        EXPECT_FALSE(tracks[2].preEmphasis);
    }
}

TEST(ImageDrive, CueSheetsCarryTheirCdText) {
    const auto dir = test::freshTestDir();
    writeDisc(dir);
    // The sheet's own lines win over its CDTEXTFILE, which fills the rest.
    test::writeText(dir / "names.cdt", std::string(4, '\0') + cdTextPacks({"Packed Disc", "Packed One", "Packed Two", "Three"},
                                                                          {"Packed Band", "Solo", "Guest", "Trio"}));
    // The sheet asks for NAMES.CDT while the file is names.cdt, so the name has to be found
    // without regard to case. The sheet itself names only the disc's performer and the title and
    // songwriter of track 1.
    test::writeText(dir / "named.cue",
                    "PERFORMER \"Band\"\nCDTEXTFILE \"NAMES.CDT\"\nFILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n"
                    "    TITLE \"One\"\n    SONGWRITER \"Writer\"\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
                    "    INDEX 01 00:02:00\n  TRACK 03 AUDIO\n    INDEX 01 00:03:38\n");
    ManualClock clock;
    ImageDrive drive(clock);
    ASSERT_TRUE(drive.load((dir / "named.cue").string(), nullptr));
    const std::optional<CdText> text = drive.cdText();
    ASSERT_TRUE(text);
    // The disc's artist comes from the sheet, not from the packed "Packed Band", while its title,
    // which the sheet lacks, comes from the packs. The same choice is made for each field of a
    // track: track 1 has its title from the sheet and its artist from the packs.
    EXPECT_EQ(text->artist, "Band");
    EXPECT_EQ(text->title, "Packed Disc");
    ASSERT_EQ(text->tracks.size(), 3u);
    EXPECT_EQ(text->tracks[0].number, 1);
    EXPECT_EQ(text->tracks[0].title, "One");
    EXPECT_EQ(text->tracks[0].artist, "Solo");
    EXPECT_EQ(text->tracks[0].songwriter, "Writer");
    EXPECT_EQ(text->tracks[1].number, 2);
    EXPECT_EQ(text->tracks[1].title, "Packed Two");
    EXPECT_EQ(text->tracks[1].artist, "Guest");
    EXPECT_EQ(text->tracks[2].title, "Three");

    drive.openTray();
    // The image is still in the tray, but its names count only while the disc is loaded.
    EXPECT_FALSE(drive.cdText()) << "the tray is open";
    ASSERT_TRUE(drive.load((dir / "disc.cue").string(), nullptr));
    // Passes any settling time, so the missing text below is due to the sheet and not to a disc
    // that is not ready yet.
    clock.advanceUs(ImageDrive::kMediaChangeUs);
    EXPECT_FALSE(drive.cdText()) << "a sheet without names";
}

TEST(ImageDrive, DriverRefusesAnImageThatCannotBeRead) {
    const auto dir = test::freshTestDir();
    const std::string damaged = (dir / "damaged.cue").string();
    writeText(damaged, "FILE \"damaged.bin\" BINARY\n  TRACK 100 AUDIO\n");
    ManualClock clock;
    auto drive = std::make_unique<ImageDrive>(clock);
    // The result is not needed: the failure stays in the drive as its NotReady reason, and the
    // driver must find it when it opens.
    drive->load(damaged, nullptr);
    CdDriver cd(std::move(drive), std::make_unique<RecordingSink>(clock), clock);
    EXPECT_FALSE(cd.cdOpen());
    // The message needs both parts, the image's path to tell which file is meant and the reason to
    // tell what is wrong with it.
    EXPECT_NE(cd.lastError().find(damaged), std::string::npos) << cd.lastError();
    EXPECT_NE(cd.lastError().find("track \"100\""), std::string::npos) << cd.lastError();
    cd.cdClose();
}

}  // namespace
}  // namespace karvo
