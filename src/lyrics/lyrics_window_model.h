#pragma once
#include <string>
#include <string_view>

#include "cd/disc_position.h"

namespace karvo {

class CdDriver;
class LyricsHost;

// The lyrics window's editor and labels. Implemented by the Qt window and, in
// tests, by a recorder. GUI thread.
class LyricsWindowView {
public:
    virtual ~LyricsWindowView() = default;
    virtual void setCaption(std::string_view text) = 0;
    // Replaces the editor's whole text and clears its modified flag.
    virtual void setEditorText(std::string_view text) = 0;
    virtual std::string editorText() = 0;
    // The user changed the text since it was last set.
    virtual bool editorModified() = 0;
    virtual int editorLineCount() = 0;
    // Scrolls the editor down by `lines` (up when negative).
    virtual void scrollEditor(int lines) = 0;
    virtual void showPartNumber(int part) = 0;  // label 148
    virtual void focusEditor() = 0;
    // Destroys the window; the window then calls LyricsWindowModel::destroyed().
    virtual void closeWindow() = 0;
};

// The rules of the lyrics window: one part of the current track's song as
// text, its own pause and step back, "Save". GUI thread.
class LyricsWindowModel {
public:
    // Lines the editor shows at once: a long text opens at its end.
    static constexpr int kVisibleLines = 16;
    // "<<" steps back this far within the track.
    static constexpr int kStepBackSeconds = 2;

    LyricsWindowModel(int track, LyricsHost& host, CdDriver& cd, LyricsWindowView& view);

    void setUp();
    void prevPart();  // button 149 "<"
    void nextPart();  // button 150 ">"
    void pause();     // button 118 "Pause"
    void stepBack();  // button 119 "<<"
    void save();      // button 115 "Save"
    // The song changed under the window (a lyrics file imported): part 1 again.
    void reload();
    // The window is going away (after "Save", or closed by the user): resumes
    // a pause of its own and gives the drive back. Only the first call acts.
    void destroyed();

    int track() const { return track_; }
    int part() const { return part_; }
    bool paused() const { return paused_; }
    DiscPosition resumePosition() const { return resumePosition_; }

private:
    void fillEditor();
    void takeEditorText();

    int track_;
    LyricsHost& host_;
    CdDriver& cd_;
    LyricsWindowView& view_;
    int part_ = 1;
    bool paused_ = false;          // paused by this window (or found not playing); resumed on close
    DiscPosition resumePosition_;  // where a pause of this window resumes
    bool destroyed_ = false;
};

}  // namespace karvo
