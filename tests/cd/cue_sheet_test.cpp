#include "cd/cue_sheet.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cd/drive.h"

namespace karvo {
namespace {

// The laid-out disc in one line: "tracks@start+length ... /sectors", with
// "P" after a pre-emphasised track and "!" after a data track.
std::string describe(const CueLayout& layout) {
    std::ostringstream out;
    for (const CueLayout::Track& t : layout.tracks)
        out << t.number << "@" << t.firstSector << "+" << t.sectors << (t.preEmphasis ? "P" : "")
            << (t.audio ? "" : "!") << " ";
    out << "/" << layout.sectors;
    return out.str();
}

constexpr int64_t kSector = kBytesPerSector;  // raw file lengths are in bytes
constexpr int64_t kFrames = kFramesPerSector;  // sound file lengths in frames

TEST(CueSheet, ParsesAndLaysOutRipsAndRefusesWhatCannotBeADisc) {
    struct Case {
        const char* what;
        std::string sheet;
        std::vector<int64_t> lengths;  // per FILE line
        std::string layout;            // describe() of the result, or part of the error
    };
    const std::string one = "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    const Case cases[] = {
        {"one file, index 00 pregaps",
         "FILE \"My Album (2001).bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
         "  INDEX 00 00:01:25\n  INDEX 01 00:01:55\n TRACK 03 AUDIO\n  INDEX 01 00:03:00\n",
         {300 * kSector},
         "1@0+130 2@130+95 3@225+75 /300"},
        {"gaps appended to the previous file",
         "FILE \"1.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 00 00:01:25\n"
         "FILE \"2.wav\" WAVE\n  INDEX 01 00:00:00\n",
         {130 * kFrames, 95 * kFrames},
         "1@0+130 2@130+95 /225"},
        {"gaps prepended to their own file",
         "FILE \"1.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE \"2.flac\" WAVE\n TRACK 02 AUDIO\n"
         "  INDEX 00 00:00:00\n  INDEX 01 00:00:30\n",
         {100 * kFrames, 125 * kFrames},
         "1@0+130 2@130+95 /225"},
        {"PREGAP and POSTGAP are silence in no file; track 1's PREGAP lies before sector 0",
         "FILE \"1.wav\" WAVE\n TRACK 01 AUDIO\n  PREGAP 00:02:00\n  INDEX 01 00:00:00\n  POSTGAP 00:00:10\n"
         "FILE \"2.wav\" WAVE\n TRACK 02 AUDIO\n  PREGAP 00:00:20\n  INDEX 01 00:00:00\n",
         {100 * kFrames, 95 * kFrames},
         "1@0+130 2@130+95 /225"},
        {"a file that ends inside a sector is padded to the next",
         "FILE \"1.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE \"2.wav\" WAVE\n TRACK 02 AUDIO\n"
         "  INDEX 01 00:00:00\n",
         {10 * kFrames + 1, 5 * kFrames},
         "1@0+11 2@11+5 /16"},
        {"FLAGS PRE, a data track, CD-Text and comments",
         "\xEF\xBB\xBFREM GENRE Pop\r\nCATALOG 0000000000000\r\nPERFORMER \"Band\"\r\nFILE \"a.bin\" BINARY\r\n"
         "  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    FLAGS DCP PRE\r\n"
         "    ISRC ABCDE1234567\r\n    INDEX 01 00:00:10\r\n",
         {10 * 2048 + 5 * kSector},
         "1@0+10! 2@10+5P /15"},
        {"a track of a later file starts past the earlier one's end",
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE \"b.bin\" MOTOROLA\n TRACK 02 AUDIO\n"
         "  INDEX 01 00:00:02\n",
         {4 * kSector, 6 * kSector},
         "1@0+6 2@6+4 /10"},
        {"the first index in the file may stand after its start", one.substr(0, one.size() - 3) + "05\n",
         {10 * kSector}, "1@5+5 /10"},

        {"no tracks", "REM nothing\nFILE \"a.bin\" BINARY\n", {kSector}, "names no tracks"},
        {"TRACK before FILE", "TRACK 01 AUDIO\n", {}, "line 1 of the cue sheet: TRACK before any FILE"},
        {"track 0", "FILE a.bin BINARY\nTRACK 0 AUDIO\n", {kSector}, "track \"0\"; tracks are numbered 1 to 99"},
        {"falling track numbers", one + "TRACK 01 AUDIO\n", {kSector}, "line 4 of the cue sheet: track 01 comes after"},
        {"unknown mode", "FILE a.bin BINARY\nTRACK 01 VIDEO\n", {kSector}, "unknown track mode \"VIDEO\""},
        {"unknown file type", "FILE \"a.ogg\" VORBIS\n", {}, "unknown file type \"VORBIS\" for a.ogg"},
        {"MP3", "FILE \"a b.mp3\" MP3\n", {}, "a b.mp3 is an MP3 file"},
        {"unclosed quote", "FILE \"a.bin BINARY\n", {}, "no closing quote"},
        {"INDEX before TRACK", "FILE a.bin BINARY\nINDEX 01 00:00:00\n", {kSector}, "INDEX before any TRACK"},
        {"75 frames a second", "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n", {kSector},
         "bad time \"00:00:75\""},
        {"sixty seconds a minute", "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", {kSector}, "bad time"},
        {"indexes in order", "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 02 00:00:00\n", {kSector},
         "INDEX 02 of track 01 out of order"},
        {"no INDEX 01", "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\n", {kSector},
         "line 2 of the cue sheet: track 01 has no INDEX 01"},
        {"index going back in its file",
         "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:05\nTRACK 02 AUDIO\nINDEX 01 00:00:02\n", {9 * kSector},
         "line 5 of the cue sheet: INDEX at 00:00:02 lies before the previous index 00:00:05"},
        {"PREGAP after INDEX", one + "PREGAP 00:02:00\n", {kSector}, "PREGAP after an INDEX"},
        {"track past the file", one + "TRACK 02 AUDIO\nINDEX 01 00:00:40\n", {10 * kSector},
         "track 2 lies beyond the end of a.bin"},
        {"empty file", one, {0}, "track 1 lies beyond the end of a.bin"},
        {"data in a sound file", "FILE a.wav WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", {kFrames},
         "track 1 is a data track in the sound file a.wav"},
        {"two tracks at one place", one + "TRACK 02 AUDIO\nINDEX 01 00:00:00\n", {2 * kSector},
         "track 1 has no length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::optional<CueSheet> sheet = parseCueSheet(c.sheet, &error);
        std::string got = error;
        if (sheet) {
            const std::optional<CueLayout> layout = layOutCueSheet(*sheet, c.lengths, &error);
            got = layout ? describe(*layout) : error;
        }
        if (c.layout.find('@') != std::string::npos)
            EXPECT_EQ(got, c.layout) << "sheet:\n" << c.sheet;
        else
            EXPECT_NE(got.find(c.layout), std::string::npos) << "wanted \"" << c.layout << "\", got \"" << got << "\"";
    }
}

TEST(CueSheet, FileNamesAndCdTextAsWritten) {
    // UTF-8 stays; Latin-1 (an 8-bit Windows sheet) and UTF-16 become UTF-8.
    const std::string body = "PERFORMER \"Björk\"\nTITLE Greatest Hits\nFILE \"01 (Live) Ä.flac\" WAVE\n"
                             "  TRACK 01 AUDIO\n    TITLE \"Jóga\"\n    SONGWRITER \"B. G.\"\n    INDEX 01 00:00:00\n"
                             "FILE 02 Live Take.wav WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
    std::string latin1;
    for (size_t i = 0; i < body.size(); ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c == 0xC3) latin1 += static_cast<char>(0x40 + static_cast<unsigned char>(body[++i]));
        else latin1 += body[i];
    }
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < latin1.size(); ++i) utf16 += std::string{latin1[i], '\0'};
    for (const std::string& text : {body, latin1, utf16}) {
        SCOPED_TRACE(text.size());
        std::string error;
        const auto sheet = parseCueSheet(text, &error);
        ASSERT_TRUE(sheet) << error;
        ASSERT_EQ(sheet->files.size(), 2u);
        EXPECT_EQ(sheet->files[0].name, "01 (Live) Ä.flac");
        EXPECT_EQ(sheet->files[1].name, "02 Live Take.wav");
        const auto names = sheet->cdText();
        ASSERT_TRUE(names);
        EXPECT_EQ(names->artist, "Björk");
        EXPECT_EQ(names->title, "Greatest Hits");
        ASSERT_EQ(names->tracks.size(), 1u);
        EXPECT_EQ(names->tracks[0].number, 1);
        EXPECT_EQ(names->tracks[0].title, "Jóga");
        EXPECT_EQ(names->tracks[0].songwriter, "B. G.");
        EXPECT_EQ(names->tracks[0].artist, "");
    }
    std::string error;
    EXPECT_FALSE(parseCueSheet("FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", &error)->cdText());
}

}  // namespace
}  // namespace karvo
