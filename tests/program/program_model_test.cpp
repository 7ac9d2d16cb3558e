/*
 * Drives the program model without a window, feeding it program strings and edits and comparing
 * the draft string, the current side and the rows it derives. A program string is a run of
 * two-character items, where digits name a track and SI ends a side. A fake disc with predictable
 * names and lengths stands behind each model, so the expected times can be worked out by hand.
 * Each model gets its string through setUp before it is edited.
 */
#include "program/program_model.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// A disc of `count` tracks named "Track t", each 60 x t + 5 seconds long.
class FakeTracks : public ProgramTracks {
public:
    explicit FakeTracks(int count) : count_(count) {}
    int trackCount() override { return count_; }
    std::string trackName(int track) override {
        // Tracks count from 1 and names from 0. Once names is filled it needs an entry for each
        // track, as at() throws beyond the end.
        return names.empty() ? "Track " + std::to_string(track) : names.at(track - 1);
    }
    // Track 1 lasts 65 s and shows as 1:05, track 2 lasts 125 s and shows as 2:05.
    int32_t trackLengthSec(int track) override { return 60 * track + 5; }
    std::vector<std::string> names;

private:
    int count_;
};

std::vector<int> rowTracks(const ProgramModel& model) {
    std::vector<int> tracks;
    for (const auto& row : model.rightRows()) tracks.push_back(row.track);
    return tracks;
}

struct Op {
    char kind;  // 'a' add track, 'r' remove right row, '>' next side, '<' previous side
    // For 'a' a track number from 1, with 0 for no selection; for 'r' a row from 0, with -1 for no
    // selection. The side moves ignore it.
    int arg = 0;
};

// The draft, side and rows are those expected after the last op, with rows holding only the tracks
// shown for that side.
struct EditCase {
    const char* what;
    const char* prgList;
    std::vector<Op> ops;
    const char* draft;
    int side;
    std::vector<int> rows;
};

TEST(ProgramModel, Edits) {
    // A row index counts shown rows, not items: in 01xx02SI row 1 is track 2, so removing it
    // leaves 01xxSI. In 050705SI row 2 is the second 05, and the first one stays. When a removal
    // empties a side, that side's SI goes too and the next side moves up, keeping the same side
    // number.
    const EditCase cases[] = {
        {"add to an empty program", "", {{'a', 5}}, "05SI", 1, {5}},
        {"add on side 2", "0102SI", {{'>'}, {'a', 3}}, "0102SI03SI", 2, {3}},
        {"add closes missing sides", "0102", {{'>'}, {'a', 3}}, "0102SI03SI", 2, {3}},
        {"add to a side without its SI", "0102", {{'a', 3}}, "010203SI", 1, {1, 2, 3}},
        {"remove the last track of side 1", "05SI0607SI", {{'r', 0}}, "0607SI", 1, {6, 7}},
        {"remove the only track of side 2", "0102SI05SI0607SI", {{'>'}, {'r', 0}}, "0102SI0607SI", 2, {6, 7}},
        {"remove works on whole items", "123423SI", {{'r', 2}}, "1234SI", 1, {12, 34}},
        {"remove takes the row's own item", "050705SI", {{'r', 2}}, "0507SI", 1, {5, 7}},
        {"remove drops a leading empty side", "SI05SI", {{'a', 3}, {'r', 0}}, "05SI", 1, {5}},
        {"remove drops one empty side only", "0102SISISI03SI", {{'r', 0}}, "02SISI03SI", 1, {2}},
        {"remove without a selection", "0102SI", {{'r', -1}, {'r', 2}}, "0102SI", 1, {1, 2}},
        {"add without a selection", "0102SI", {{'a', 0}}, "0102SI", 1, {1, 2}},
        {"> on an empty side", "", {{'>'}}, "", 1, {}},
        {"> past the last side, then add", "05SI", {{'>'}, {'>'}, {'a', 7}}, "05SI07SI", 2, {7}},
        {"< back, and not below side 1", "05SI06SI", {{'>'}, {'<'}, {'<'}}, "05SI06SI", 1, {5}},
        {"damaged items are kept but not shown", "01xx02SI0x03SI", {{'>'}}, "01xx02SI0x03SI", 2, {3}},
        {"tracks not on the disc are not shown", "0100SI41SI", {}, "0100SI41SI", 1, {1}},
        {"remove in a damaged side", "01xx02SI", {{'r', 1}}, "01xxSI", 1, {1}},
    };
    for (const auto& c : cases) {
        // Forty tracks leave 41 as a well-formed number that is not on the disc.
        FakeTracks tracks(40);
        ProgramModel model(tracks);
        model.setUp(c.prgList);
        for (const Op& op : c.ops) {
            switch (op.kind) {
                case 'a':
                    // The left rows count from 0, so track 5 is row 4 and an arg of 0 becomes -1,
                    // no selection.
                    model.add(op.arg - 1);
                    break;
                case 'r':
                    model.remove(op.arg);
                    break;
                case '>':
                    model.nextSide();
                    break;
                case '<':
                    model.previousSide();
                    break;
            }
        }
        EXPECT_EQ(model.draft(), c.draft) << c.what;
        EXPECT_EQ(model.currentSide(), c.side) << c.what;
        EXPECT_EQ(rowTracks(model), c.rows) << c.what;
        EXPECT_EQ(model.sideLabel(), std::to_string(c.side)) << c.what;
    }
}

TEST(ProgramModel, RowsAndTotal) {
    FakeTracks tracks(12);
    tracks.names.assign(12, "Song");
    tracks.names[10] = std::string(150, 'x');
    // The prefix "12 - " and 119 letters make 124 bytes, so the first two-byte letter would
    // straddle the limit of 125 and is left out whole.
    tracks.names[11] = std::string(119, 'a') + "\xc3\xa9\xc3\xa9";
    ProgramModel model(tracks);
    model.setUp("0102SI03SI");
    ASSERT_EQ(model.leftRows().size(), 12u);
    EXPECT_EQ(model.leftRows()[0].text, "1 - Song  [1:05]");
    EXPECT_EQ(model.leftRows()[10].text, "11 - " + std::string(120, 'x'));
    const std::string& cut = model.leftRows()[11].text;
    EXPECT_EQ(cut.size(), 124u) << "a two-byte letter is not split at byte 125";
    EXPECT_EQ(model.rightRows()[1].text, "2 - Song  [2:05]");
    // 65 + 125 = 190 s. Adding track 11, which lasts 665 s, makes 855 s or 14:15 below.
    EXPECT_EQ(model.totalText(), "3:10");
    EXPECT_EQ(model.fillText(), "");

    EXPECT_EQ(model.add(10), ProgramModel::AddResult::Added);
    EXPECT_EQ(rowTracks(model), (std::vector<int>{1, 2, 11}));
    EXPECT_EQ(model.totalText(), "14:15");

    EXPECT_TRUE(model.nextSide());
    EXPECT_EQ(model.totalText(), "3:05");
}

TEST(ProgramModel, NoDisc) {
    FakeTracks tracks(0);
    ProgramModel model(tracks);
    model.setUp("0102SI");
    EXPECT_TRUE(model.leftRows().empty());
    EXPECT_TRUE(model.rightRows().empty());
    // Row 0 does not exist on an empty disc, so it counts as no selection.
    EXPECT_EQ(model.add(0), ProgramModel::AddResult::NoSelection);
    EXPECT_EQ(model.totalText(), "0:00");
}

TEST(ProgramModel, DraftStaysWithinItsBuffer) {
    FakeTracks tracks(12);
    std::string longList;
    for (int i = 0; i < 250; ++i) longList += "01SI";  // 1000 characters, the most the player holds
    ProgramModel model(tracks);
    model.setUp(longList);
    // Of the 1000 characters 998 are kept, which cuts the last SI and leaves the final 01 without
    // an end of side.
    EXPECT_EQ(model.draft(), longList.substr(0, 998));

    // The length is passed because the string holds a zero: 7 characters up to and including it,
    // then 4. The literal is split because \0 followed by 03 would read as one octal escape.
    model.setUp(
        std::string("0102SI\0"
                    "03SI",
                    11));
    EXPECT_EQ(model.draft(), "0102SI") << "read up to the first zero";
    model.setUp("0102S");
    EXPECT_EQ(model.draft(), "0102") << "a lone trailing character is no item";

    std::string full(996, '0');
    model.setUp(full);  // side 1 without its SI: the first add needs 4 more characters
    EXPECT_EQ(model.add(0), ProgramModel::AddResult::Full);
    EXPECT_EQ(model.draft(), full);
    // 994 + 4 = 998 just fits. Side 1 now has its SI, so the next track needs only 2 more
    // characters, but 1000 is still too long.
    full.resize(994);
    model.setUp(full);
    EXPECT_EQ(model.add(0), ProgramModel::AddResult::Added);
    EXPECT_EQ(model.draft().size(), 998u);
    EXPECT_EQ(model.add(0), ProgramModel::AddResult::Full);
    EXPECT_EQ(model.draft().size(), 998u);
}

TEST(ProgramModel, ApplyFitShowsSideOne) {
    FakeTracks tracks(12);
    ProgramModel model(tracks);
    model.setUp("01SI02SI03SI");
    model.nextSide();
    model.nextSide();
    ASSERT_EQ(model.currentSide(), 3);

    // Side 1 gets tracks 1 and 3, 65 + 185 = 250 s, which is the 4:10 below.
    model.applyFit("0103SI0204SI", 45);
    EXPECT_EQ(model.currentSide(), 1);
    EXPECT_EQ(rowTracks(model), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.fillText(), "4:10 of 45:00");

    model.nextSide();
    model.nextSide();
    // An empty fit still counts as a fit: the fill text reads 0:00 of 0:00, whereas it is empty
    // before the first fit.
    model.applyFit("", 0);
    EXPECT_EQ(model.draft(), "");
    EXPECT_EQ(model.sideLabel(), "1");
    EXPECT_TRUE(model.rightRows().empty());
    EXPECT_EQ(model.fillText(), "0:00 of 0:00");
}

}  // namespace
}  // namespace karvo
