#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lyrics/song.h"

namespace karvo {

class CdDriver;
class LyricsHost;
class Prompts;

// The syllable editor's controls. Implemented by the Qt dialog and, in tests,
// by a fake whose fields stand for what the user typed. GUI thread.
class SyllableEditorView {
public:
    virtual ~SyllableEditorView() = default;
    virtual void setCaption(std::string_view text) = 0;
    virtual void showPartNumber(int part) = 0;         // label 148
    virtual void showTime(std::string_view text) = 0;  // label 127, milliseconds
    // Checks the radio button of `kind` (135, 136, 137) and unchecks the
    // others; none is checked for nullopt.
    virtual void checkKind(std::optional<SyllableKind> kind) = 0;
    virtual std::optional<SyllableKind> checkedKind() = 0;
    virtual void setSyllableText(std::string_view text) = 0;  // edit 128
    virtual std::string syllableText() = 0;
    // Destroys the dialog; the dialog then calls SyllableEditorModel::closed().
    virtual void closeDialog() = 0;
};

// Editing a timed song one syllable at a time. Every move first applies the
// controls to the syllable shown; only "Update" writes the file, and closing
// reloads it, so unsaved changes are dropped. GUI thread.
class SyllableEditorModel {
public:
    static constexpr int32_t kStepMs = 10;         // "<" and ">"
    static constexpr int32_t kNewGapMs = 1000;     // a syllable added at either end lies this far out
    static constexpr size_t kMaxTypedText = 19;    // characters the edit takes
    static constexpr size_t kMaxAppliedText = 98;  // bytes read back from it
    static constexpr std::string_view kNewText = "-NEW-";

    SyllableEditorModel(int track, LyricsHost& host, CdDriver& cd, Prompts& prompts, SyllableEditorView& view);

    void setUp();
    void next();      // 130 "Next"
    void prev();      // 129 "Prev"
    void add();       // 143 "Add"
    void remove();    // 144 "Remove"
    void earlier();   // 132 "<"
    void later();     // 133 ">"
    void sample();    // 131 "Sample"
    void prevPart();  // 149 "<<"
    void nextPart();  // 150 ">>"
    void update();    // 134 "Update"
    // The dialog is going away: resumes play and reloads the song file,
    // dropping what was not saved. Only the first call acts.
    void closed();

    int part() const { return part_; }
    int current() const { return current_; }
    int32_t openClock() const { return openClock_; }

private:
    // To the nearest part with syllables in `direction` (-1 or +1), up to `last`.
    void stepPart(int direction, int last);
    SongList<Syllable>* list();
    Syllable* syllable();
    bool hasSyllables(int part);
    void chooseStart();
    void show();
    void apply();
    bool insertNew(size_t index, int32_t time);

    int track_;
    LyricsHost& host_;
    CdDriver& cd_;
    Prompts& prompts_;
    SyllableEditorView& view_;
    int part_ = 1;
    int current_ = -1;       // the syllable shown; -1 while the part has none
    int32_t openClock_ = 0;  // cdGetMilliseconds at opening: picks the starting syllable of each part
    int32_t shownTime_ = 0;  // the time label's value
    bool closed_ = false;
};

}  // namespace karvo
