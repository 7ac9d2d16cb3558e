// One disc as rippers keep it (one BIN, WAV, FLAC, AIFF or big-endian file,
// one file per track with its gaps in three styles), read back through
// karvo-disc: the same tracks, key and samples every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "cd/audio_file.h"
#include "cd/drive.h"
#include "cd/image_fixture.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::ToolRun;

// The disc: track 1 from sector 0, a silent pregap of 30 sectors (INDEX 00
// at 100) before track 2 at 130, one of 20 (INDEX 00 at 250) before track 3
// at 270, which ends at 360.
constexpr int32_t kDiscSectors = 360;
// A stretch of sectors, from included and to excluded, the form sectors() takes as well: {100,
// 130} is 30 sectors long.
struct Gap {
    int32_t from, to;
};
constexpr Gap kGaps[] = {{100, 130}, {250, 270}};

// Numbers the marks through from the disc's first sample instead of starting again at each track,
// so a rip that is shifted or cut at the wrong sector gives different samples. The gaps are then
// silenced, because the gapless rip drops them from its files and its sheet can name only their
// length, not their content.
std::vector<int16_t> discSamples() {
    std::vector<int16_t> samples(size_t{kDiscSectors} * kSamplesPerSector);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = test::markSample(0, i);
    for (const Gap& g : kGaps)
        std::fill(samples.begin() + g.from * kSamplesPerSector, samples.begin() + g.to * kSamplesPerSector, 0);
    return samples;
}

// Gives a view into disc, not a copy, so the vector must outlive it, and from must not exceed to.
// Sectors 130 to 270 are 140 sectors; at 1176 samples a sector the view starts at sample 152880
// and holds 164640.
std::span<const int16_t> sectors(const std::vector<int16_t>& disc, int32_t from, int32_t to) {
    return std::span<const int16_t>(disc).subspan(size_t(from) * kSamplesPerSector, size_t(to - from) * kSamplesPerSector);
}

// Writes headerless 16-bit samples in either byte order: 0x1234 becomes 34 12, or 12 34 with
// bigEndian.
void writeRaw(const fs::path& path, std::span<const int16_t> samples, bool bigEndian) {
    std::string bytes;
    for (int16_t s : samples) {
        // Made unsigned first so that the shift brings down plain bits without a sign: -2 is
        // 0xFFFE, giving lo 0xFE and hi 0xFF.
        const auto v = static_cast<uint16_t>(s);
        const char lo = static_cast<char>(v & 0xFF), hi = static_cast<char>(v >> 8);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    // The unnamed stream is closed at the end of this statement, so a tool started next finds all
    // the bytes on disk.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs on.
void writeSound(const fs::path& path, std::span<const int16_t> samples, AudioFileWriter::Format format) {
    fs::create_directories(path.parent_path());
    std::string error;
    auto file = AudioFileWriter::create(path.string(), format, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->write(samples));
    ASSERT_TRUE(file->finish(&error)) << error;
}

// The tool's path is quoted here, but args goes into the command as it stands, so callers pass
// paths through quoted() first.
ToolRun karvoDisc(const fs::path& dir, const std::string& args) {
    return test::runCommand(dir, std::string("'") + KARVO_DISC_TOOL + "' " + args);
}

ToolRun sox(const fs::path& dir, const std::string& args) { return test::runCommand(dir, "sox " + args); }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Times are minutes:seconds:frames with 75 frames a second, so 00:01:25 is sector 100, 00:01:55 is
// 130, 00:03:25 is 250 and 00:03:45 is 270, the numbers in kGaps. The text has no FILE line; each
// sheet puts its own in front.
const char* const kOneFileTracks =
    "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n    INDEX 00 00:01:25\n    INDEX 01 00:01:55\n"
    "  TRACK 03 AUDIO\n    INDEX 00 00:03:25\n    INDEX 01 00:03:45\n";

// Builds eight rips from one sample vector, then asks the tool for the table of contents and the
// three tracks of each. The expected values are made once, outside the loop, so the rips are held
// to one answer and not merely to each other.
TEST(Rips, EveryWayOfRippingADiscPlaysTheSameDisc) {
    const fs::path dir = test::freshTestDir();
    const std::vector<int16_t> disc = discSamples();
    const auto all = sectors(disc, 0, kDiscSectors);
    using F = AudioFileWriter::Format;

    writeRaw(dir / "My Album (2001).bin", all, false);
    test::writeText(dir / "bin.cue", std::string("FILE \"My Album (2001).bin\" BINARY\n") + kOneFileTracks);
    // The same samples with their bytes swapped; reading them right depends on the MOTOROLA word
    // in the sheet.
    writeRaw(dir / "album.raw", all, true);
    test::writeText(dir / "motorola.cue", std::string("FILE \"album.raw\" MOTOROLA\n") + kOneFileTracks);
    // Found ignoring case, as rips copied from Windows need.
    writeSound(dir / "My Album (2001).wav", all, F::Wav);
    test::writeText(dir / "wav.cue", std::string("FILE \"my album (2001).WAV\" WAVE\n") + kOneFileTracks);
    writeSound(dir / "Disc One" / "Album – Live.flac", all, F::Flac);
    // The sheet differs from the disk in two ways: the folder's case, and a backslash between
    // folder and file.
    test::writeText(dir / "flac.cue", std::string("FILE \"disc one\\Album – Live.flac\" WAVE\n") + kOneFileTracks);
    // sox makes the AIFF from the WAV above, so that file has to be written first.
    ASSERT_EQ(sox(dir, quoted(dir / "My Album (2001).wav") + " " + quoted(dir / "album.aiff")).status, 0);
    test::writeText(dir / "aiff.cue", std::string("FILE album.aiff AIFF\n") + kOneFileTracks);

    // One file per track: the disc's stretches [from, to) into files of a folder, with a sheet.
    struct Piece {
        const char* name;
        int32_t from, to;
    };
    // The pieces go first because writeSound creates the folder that the sheet is then written
    // into. The sheet is named after the folder, which the list of cues below relies on. INDEX
    // times count from the start of the file they fall in: in the appended rip 02 Zweite.wav
    // begins at disc sector 130, so its INDEX 00 at 00:01:45, sector 120, is disc sector 250.
    auto writeRip = [&](const char* folder, std::initializer_list<Piece> pieces, F format, const std::string& sheet) {
        for (const Piece& p : pieces) writeSound(dir / folder / p.name, sectors(disc, p.from, p.to), format);
        test::writeText(dir / folder / (std::string(folder) + ".cue"), sheet);
    };
    // The gaps at the end of the track before.
    writeRip("appended", {{"01 Först.wav", 0, 130}, {"02 Zweite.wav", 130, 270}, {"03.wav", 270, 360}}, F::Wav,
             "FILE \"01 Först.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
             "  TRACK 02 AUDIO\n    INDEX 00 00:01:25\nFILE \"02 Zweite.wav\" WAVE\n    INDEX 01 00:00:00\n"
             "  TRACK 03 AUDIO\n    INDEX 00 00:01:45\nFILE \"03.wav\" WAVE\n    INDEX 01 00:00:00\n");
    // The gaps at the start of their own track.
    writeRip("prepended", {{"01.flac", 0, 100}, {"02.flac", 100, 250}, {"03.flac", 250, 360}}, F::Flac,
             "FILE \"01.flac\" FLAC\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
             "FILE \"02.flac\" FLAC\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:30\n"
             "FILE \"03.flac\" FLAC\n  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:20\n");
    // The silent gaps left out of the files and named as PREGAP and POSTGAP.
    writeRip("gapless", {{"01.wav", 0, 100}, {"02.wav", 130, 250}, {"03.wav", 270, 360}}, F::Wav,
             "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
             "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    PREGAP 00:00:30\n    INDEX 01 00:00:00\n"
             "    POSTGAP 00:00:20\nFILE \"03.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n");

    // What every rip must give: the tracks' starts, lengths, key, disc ids and samples.
    const std::string wantInfo =
        "{\"tracks\":[{\"number\":1,\"lsn\":0,\"seconds\":1},{\"number\":2,\"lsn\":130,\"seconds\":1},"
        "{\"number\":3,\"lsn\":270,\"seconds\":1}],\"key\":\"111\",\"discid\":\"A3J.ACuxy96O1QPx7CeHbTunNPQ-\","
        "\"freedb\":\"0a000403\"}\n";
    // One entry more than there are tracks, so that track t ends where t + 1 starts. A track
    // therefore keeps the gap that follows it: track 1 is sectors 0 to 130, with the last 30
    // silent. The lengths of 130, 140 and 90 sectors are each one whole second, which gives the
    // key 111.
    constexpr int32_t kStarts[] = {0, 130, 270, kDiscSectors};
    std::vector<std::string> wantTracks;
    for (int t = 0; t < 3; ++t) {
        // Written by the same AudioFileWriter format as the tool is asked for, so whole files can
        // be compared, header included.
        const fs::path want = dir / ("want" + std::to_string(t + 1) + ".wav");
        writeSound(want, sectors(disc, kStarts[t], kStarts[t + 1]), F::Wav);
        wantTracks.push_back(test::slurp(want));
    }

    const fs::path cues[] = {dir / "bin.cue",  dir / "motorola.cue", dir / "wav.cue",
                             dir / "flac.cue", dir / "aiff.cue",     dir / "appended" / "appended.cue",
                             dir / "prepended" / "prepended.cue",    dir / "gapless" / "gapless.cue"};
    for (const fs::path& cue : cues) {
        SCOPED_TRACE(cue.filename().string());
        const ToolRun info = karvoDisc(dir, "info --json --drive " + quoted(cue));
        EXPECT_EQ(info.out, wantInfo) << info.err;
        for (int t = 1; t <= 3; ++t) {
            const fs::path out = dir / "out.wav";
            const ToolRun r =
                karvoDisc(dir, "extract --track " + std::to_string(t) + " --wav " + quoted(out) + " --drive " + quoted(cue));
            // out.wav is reused for all tracks and rips, so a failed run must stop the test here,
            // before an older file is compared.
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "") << "no progress line off a terminal";
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole WAV files.
            EXPECT_TRUE(test::slurp(out) == wantTracks[size_t(t - 1)]) << "track " << t << " differs";
        }
    }

    // FLAC out holds the same samples.
    const ToolRun r = karvoDisc(dir, "extract --track 2 --flac " + quoted(dir / "2.flac") + " --drive " + quoted(cues[0]));
    ASSERT_EQ(r.status, 0) << r.err;
    // Both sides pass through sox, so their WAV headers come from one writer and a difference can
    // only lie in the samples.
    ASSERT_EQ(sox(dir, quoted(dir / "2.flac") + " " + quoted(dir / "2.wav")).status, 0);
    ASSERT_EQ(sox(dir, quoted(dir / "want2.wav") + " " + quoted(dir / "want2-sox.wav")).status, 0);
    EXPECT_TRUE(test::slurp(dir / "2.wav") == test::slurp(dir / "want2-sox.wav"));
}

TEST(Rips, FilesThatCannotBeADiscAreNamedWithWhatTheyAre) {
    const fs::path dir = test::freshTestDir();
    const std::vector<int16_t> disc = discSamples();
    const auto all = sectors(disc, 0, kDiscSectors);
    writeSound(dir / "good.wav", all, AudioFileWriter::Format::Wav);
    writeSound(dir / "good.flac", all, AudioFileWriter::Format::Flac);
    const std::string good = quoted(dir / "good.wav");
    // Each of these three changes one property of a good file, the rate, the depth or the channel
    // count, so the message can be tied to that property.
    ASSERT_EQ(sox(dir, good + " -r 48000 " + quoted(dir / "rate48.wav")).status, 0);
    ASSERT_EQ(sox(dir, good + " -b 24 " + quoted(dir / "deep.flac")).status, 0);
    ASSERT_EQ(sox(dir, good + " -c 1 " + quoted(dir / "mono.aiff")).status, 0);
    const std::string wav = test::slurp(dir / "good.wav"), flac = test::slurp(dir / "good.flac");
    // Half the file keeps the header at the front, which still promises the full length.
    test::writeText(dir / "cut.wav", wav.substr(0, wav.size() / 2));
    test::writeText(dir / "cut.flac", flac.substr(0, flac.size() / 2));
    test::writeText(dir / "notes.wav", "not audio at all\n");

    struct Case {
        std::string file;  // the sheet's FILE name, type WAVE
        std::string message;
    };
    // All sheets say WAVE, yet the messages for deep.flac and mono.aiff name FLAC and AIFF, so the
    // format has to come from the content. Messages are matched as parts of the output; the
    // semicolon after "1 channel" pins the singular.
    const Case cases[] = {
        {"gone.wav", "gone.wav is missing (line 1 of the cue sheet)"},
        {"rate48.wav", "rate48.wav is WAVE, 16-bit, 48000 Hz, 2 channels; a disc image needs 44100 Hz, 16-bit, 2 channels"},
        {"deep.flac", "deep.flac is FLAC, 24-bit, 44100 Hz, 2 channels"},
        {"mono.aiff", "mono.aiff is AIFF, 16-bit, 44100 Hz, 1 channel;"},
        {"cut.wav", "cut.wav is truncated"},
        {"cut.flac", "cut.flac is truncated"},
        {"notes.wav", "cannot read notes.wav as WAVE, AIFF or FLAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path cue = dir / "sheet.cue";
        // FILE is on the sheet's first line, the line number that the message for gone.wav gives.
        test::writeText(cue, "FILE \"" + c.file + "\" WAVE\n" + kOneFileTracks);
        const ToolRun r = karvoDisc(dir, "info --drive " + quoted(cue));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "wanted \"" << c.message << "\", got \"" << r.err << "\"";
    }
}

// The samples of a 16-bit WAV file, from its data chunk.
std::vector<int16_t> wavSamples(const fs::path& path) {
    const std::string bytes = test::slurp(path);
    // The search starts past the 12 bytes of RIFF, size and WAVE. The samples begin 8 bytes after
    // the match, behind the chunk's name and length.
    const size_t data = bytes.find("data", 12);
    std::vector<int16_t> out;
    // Without a data chunk the loop starts at the end and the result is empty. The chunk's length
    // is not read: everything up to the end of the file counts as samples, so data must be the
    // last chunk.
    for (size_t i = data == std::string::npos ? bytes.size() : data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// Energy of the difference against the reference's, in dB.
double differenceDb(const std::vector<int16_t>& got, const std::vector<int16_t>& want) {
    // Samples missing from got count as 0 and surplus ones are ignored, so callers compare the
    // sizes themselves. An error of a hundredth of the signal in every sample gives 10 *
    // log10(0.0001) = -40 dB. The floor of 1e-9 keeps equal inputs from taking the logarithm of 0;
    // want needs at least one sample that is not 0.
    double diff = 0, signal = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const double d = (i < got.size() ? got[i] : 0) - double(want[i]);
        diff += d * d;
        signal += double(want[i]) * want[i];
    }
    return 10 * std::log10(std::max(diff, 1e-9) / signal);
}

// Tracks flagged FLAGS PRE come out as sox's "deemph" makes them, played
// (through the engine, in real time) and extracted.
TEST(Rips, PreEmphasisedTracksAreDeemphasisedLikeSoxDoes) {
    const fs::path dir = test::freshTestDir();
    constexpr int32_t kTrack1 = 10, kTrack2 = 75;  // sectors
    std::vector<int16_t> disc(size_t(kTrack1 + kTrack2) * kSamplesPerSector);
    // A fixed seed and wrapping 32-bit arithmetic give the same noise on each run. The upper 16
    // bits are used, as the low bits of such a generator repeat quickly; the remainder keeps
    // samples within 0 to 7999.
    uint32_t seed = 12345;
    for (int16_t& s : disc) {
        seed = seed * 1664525 + 1013904223;
        s = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) % 8000);
    }
    writeRaw(dir / "noise.bin", disc, false);
    test::writeText(dir / "noise.cue", "FILE noise.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                       "  TRACK 02 AUDIO\n    FLAGS PRE\n    INDEX 01 00:00:10\n");
    // Track 2 alone, still with its emphasis, so sox's filter starts at the track's first sample
    // with nothing of track 1 in it.
    writeSound(dir / "track2.wav", sectors(disc, kTrack1, kTrack1 + kTrack2), AudioFileWriter::Format::Wav);
    // -D turns off sox's dither, whose added noise would count as a difference.
    ASSERT_EQ(sox(dir, "-D " + quoted(dir / "track2.wav") + " " + quoted(dir / "sox.wav") + " deemph").status, 0);
    const std::vector<int16_t> want = wavSamples(dir / "sox.wav");
    // Also guards differenceDb below, which divides by the energy of want.
    ASSERT_EQ(want.size(), size_t(kTrack2) * kSamplesPerSector);

    const std::string drive = " --drive " + quoted(dir / "noise.cue");
    ASSERT_EQ(karvoDisc(dir, "extract --track 2 --wav " + quoted(dir / "extracted.wav") + drive).status, 0);
    ASSERT_EQ(karvoDisc(dir, "play --track 2 --wav " + quoted(dir / "played.wav") + drive).status, 0);
    for (const char* name : {"extracted.wav", "played.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> got = wavSamples(dir / name);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_LT(differenceDb(got, want), -80.0);
        // Output passed through unfiltered would equal track2.wav and land far below -40 dB, so
        // this bound catches a filter that never ran.
        EXPECT_GT(differenceDb(got, wavSamples(dir / "track2.wav")), -40.0) << "the filter did something";
    }
}

}  // namespace
}  // namespace karvo
