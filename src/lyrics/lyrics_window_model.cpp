/*
 * Runs the lyrics window: the view shows one part of the song as text, and edits go back into the
 * song when the user changes part or saves. Only save has the host write the song; closing without
 * it drops the editor's unsaved text. The drive's pause is tracked alongside, so that destroyed
 * can resume play and hand the drive back, whichever way the window closes.
 */
#include "lyrics/lyrics_window_model.h"

#include <algorithm>

#include "cd/cd_driver.h"
#include "database/current_disc.h"
#include "lyrics/lyric_text.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/song.h"

namespace karvo {

LyricsWindowModel::LyricsWindowModel(int track, LyricsHost& host, CdDriver& cd, LyricsWindowView& view)
    : track_(track), host_(host), cd_(cd), view_(view) {}

void LyricsWindowModel::setUp() {
    view_.setCaption(trackName(host_.disc(), track_));
    view_.setEditorText("");
    view_.showPartNumber(part_);
    if (host_.song().part(1)) fillEditor();
    // A drive that is not playing at the start counts as paused here, so closing the window starts
    // it from this position.
    if (!cd_.cdIsPlaying()) {
        paused_ = true;
        resumePosition_ = cd_.cdGetPosition();
    }
    view_.focusEditor();
}

void LyricsWindowModel::fillEditor() {
    view_.setEditorText(partToText(host_.song(), part_));
    // The scroll is relative: a text of 40 lines moves down 24 to show its last 16, and a short
    // one gives a negative count.
    view_.scrollEditor(view_.editorLineCount() - kVisibleLines);
}

void LyricsWindowModel::takeEditorText() {
    // Untouched text keeps the part's syllables and their times.
    if (!view_.editorModified()) return;
    textToPart(host_.song(), part_, view_.editorText());
}

void LyricsWindowModel::reload() {
    // The editor's text is not taken first, as that would overwrite the newly loaded part with the
    // old words.
    part_ = 1;
    fillEditor();
    view_.showPartNumber(part_);
}

void LyricsWindowModel::prevPart() {
    if (part_ == 1) return;
    // Must come before part_ changes, or this text would be stored in the neighbouring part.
    takeEditorText();
    --part_;
    fillEditor();
    view_.showPartNumber(part_);
}

void LyricsWindowModel::nextPart() {
    if (part_ == kSongParts) return;
    takeEditorText();
    ++part_;
    fillEditor();
    view_.showPartNumber(part_);
}

void LyricsWindowModel::pause() {
    if (paused_) {
        cd_.cdPlayFrom(resumePosition_);
        paused_ = false;
    } else {
        resumePosition_ = cd_.cdGetPosition();
        paused_ = true;
        cd_.cdPause();
    }
    view_.focusEditor();
}

void LyricsWindowModel::stepBack() {
    // Play restarts below, so closing must not jump back to the old pause position.
    paused_ = false;
    const DiscPosition at = cd_.cdGetPosition();
    // Counts in whole seconds so that minutes borrow correctly: 1:01 becomes 59 s, or 0:59. Near
    // the start it stops at 0.
    const int32_t seconds = std::max(0, at.minutes() * 60 + at.seconds() - kStepBackSeconds);
    // Frame 1, not 0: the start of the second lands a frame in.
    cd_.cdPlayFrom(makePosition(at.track(), seconds / 60, seconds % 60, 1));
    view_.focusEditor();
}

void LyricsWindowModel::save() {
    if (destroyed_) return;
    takeEditorText();
    host_.saveSong(track_);
    host_.refreshLyrics();
    view_.closeWindow();
    destroyed();  // resumes a pause of this window and gives the drive back
}

void LyricsWindowModel::destroyed() {
    if (destroyed_) return;
    // Set before anything else, so that a second call, such as the one closing the window brings
    // on, does not resume or release the drive again.
    destroyed_ = true;
    if (paused_) {
        cd_.cdPlayFrom(resumePosition_);
        paused_ = false;
    }
    host_.setSecondaryWindowOpen(false);
}

}  // namespace karvo
