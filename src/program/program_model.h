#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// The player's track table as the program window reads it (messages 5000,
// 5002, 5003). The window implements it over the message interface; tests
// fake it. GUI thread; read once, at set-up.
class ProgramTracks {
public:
    virtual ~ProgramTracks() = default;
    virtual int trackCount() = 0;                   // 0 when no disc is loaded
    virtual std::string trackName(int track) = 0;   // track 1 .. trackCount()
    virtual int32_t trackLengthSec(int track) = 0;  // track 1 .. trackCount(), whole seconds
};

// One row of either list: "7 - Name  [3:45]", at most kRowMaxBytes bytes.
struct ProgramRow {
    int track = 0;  // 1 .. track count
    std::string text;
};

// The rules of the program window: the list of all tracks, the sides of the
// program draft (PrgList form: two-digit track items, each side closed by
// "SI"), and the edits on them. The window shows rows(), sends draft() with
// 5004 on "Done" and beeps when add() answers Full. GUI thread only.
class ProgramModel {
public:
    static constexpr size_t kDraftMaxChars = 999;     // the draft buffer holds 1000 bytes
    static constexpr size_t kPrgListMaxChars = 1000;  // the player's PrgList field
    static constexpr size_t kRowMaxBytes = 125;       // longer rows are cut

    enum class AddResult {
        Added,        // the track is on the side shown
        NoSelection,  // no row of the left list is selected: nothing changed
        Full,         // the draft would pass kDraftMaxChars: nothing changed, beep
    };

    // Reads the track count, names and lengths; call setUp() next.
    explicit ProgramModel(ProgramTracks& tracks);

    // Takes the player's PrgList (message 5001; read up to its first zero and
    // at most kPrgListMaxChars) as the draft and shows side 1. Only whole
    // two-character items are kept, as many as fit the draft.
    void setUp(std::string_view prgList);

    const std::vector<ProgramRow>& leftRows() const { return leftRows_; }
    // The tracks of side currentSide() in program order. Items of a damaged
    // draft that are neither two digits naming a track of the disc nor "SI"
    // are kept in the draft but not shown.
    const std::vector<ProgramRow>& rightRows() const { return rightRows_; }
    const std::string& draft() const { return draft_; }
    int currentSide() const { return currentSide_; }
    int32_t programTotalSec() const { return programTotalSec_; }  // total of the right list
    std::string totalText() const;                                // the total as time text
    std::string sideLabel() const;                                // currentSide() in decimal
    // How full the shown side is against the time of the last fit, as
    // "44:58 of 45:00"; empty until a fit has been applied.
    std::string fillText() const;
    // Track lengths in seconds, track 1 first: the input of a fit.
    const std::vector<int32_t>& trackLengthsSec() const { return lengthsSec_; }

    // "Add >>" or a double click on the left list; -1 when no row is selected.
    AddResult add(int leftRow);
    // "<< Remove" or a double click on the right list; -1 when no row is
    // selected. Removes the item that row shows, then at most one empty side
    // (the first "SISI" loses its first "SI", else a leading "SI" goes).
    // False when nothing was selected.
    bool remove(int rightRow);
    // ">": only when the side shown has a track. False when refused.
    bool nextSide();
    // "<": only from side 2 on. False when refused.
    bool previousSide();
    // A fit made `program` (for the limit `minutes`): it replaces the draft
    // and side 1 is shown.
    void applyFit(std::string_view program, int minutes);

private:
    void showSide();
    ProgramRow makeRow(int track) const;
    bool isTrack(std::string_view item, int* track) const;

    std::vector<std::string> names_;
    std::vector<int32_t> lengthsSec_;
    std::vector<ProgramRow> leftRows_;
    std::vector<ProgramRow> rightRows_;
    std::vector<size_t> rightItems_;  // item index in draft_ of each right row
    std::string draft_;               // at most kDraftMaxChars, whole two-character items
    int currentSide_ = 1;
    int32_t programTotalSec_ = 0;
    int32_t fitLimitSec_ = -1;  // limit of the last fit; -1 before one
};

}  // namespace karvo
