/*
 * Times syllables by taps while the track plays. start() begins the track and shows the first
 * line; each hitMe() then stamps the syllable at nextTap_, while nextLine_ runs ahead to the line
 * to show next. oops() takes both back to lineStart_ and replays from runUpPosition_. Changing the
 * part goes through reset(), after which start() is needed again.
 */
#include "lyrics/timing_model.h"

#include "lyrics/lyrics_delay.h"

#include "cd/cd_driver.h"
#include "lyrics/lyrics_host.h"
#include "platform/text.h"

namespace karvo {

TimingModel::TimingModel(int track, LyricsHost& host, CdDriver& cd, TimingView& view)
    : track_(track), host_(host), cd_(cd), view_(view) {}

SongList<Syllable>* TimingModel::list() {
    auto& part = host_.song().part(part_);
    return part ? &*part : nullptr;
}

int TimingModel::count() {
    const SongList<Syllable>* l = list();
    return l ? static_cast<int>(l->items.size()) : 0;
}

void TimingModel::setUpcoming(std::string text) {
    upcoming_ = std::string(utf8Prefix(text, kMaxLineText));
    view_.showUpcoming(upcoming_);
}

void TimingModel::setTapped(std::string text) {
    tapped_ = std::string(utf8Prefix(text, kMaxLineText));
    view_.showTapped(tapped_);
}

void TimingModel::setUp() {
    view_.setCaption(trackName(host_.disc(), track_));
    reset();
}

void TimingModel::reset() {
    nextLine_ = 0;
    nextTap_ = 0;
    // Makes oops() do nothing until start() or a first tap sets a line.
    lineStart_ = -1;
    if (cd_.cdIsPlaying()) cd_.cdStop();
    setUpcoming("");
    setTapped("");
    view_.showPartNumber(part_);
    newLine_ = true;
}

void TimingModel::showNextLine() {
    const SongList<Syllable>* l = list();
    // With no line left the label keeps its text; hitMe() replaces it with "End" after the last
    // tap.
    if (!l || nextLine_ >= count()) return;
    std::string text;
    const Song& song = host_.song();
    while (nextLine_ < count()) {
        const Syllable& s = l->items[nextLine_++];
        text += textOf(song, s);
        if (s.kind == SyllableKind::EndLine || nextLine_ == count()) break;
        if (s.kind == SyllableKind::EndWord) text += ' ';
        if (text.size() > kMaxLineText) break;  // the rest of a long line would not show
    }
    // A long line is cut, but the next one still starts after this one's end.
    while (nextLine_ < count() && l->items[nextLine_ - 1].kind != SyllableKind::EndLine) ++nextLine_;
    setUpcoming(std::move(text));
}

void TimingModel::start() {
    if (!list()) return;
    cd_.cdPlayTrack(static_cast<int16_t>(track_));
    // Both begin at the track's start, so oops() on the first line has a position to play from.
    lineStartPosition_ = runUpPosition_ = cd_.cdGetPosition();
    nextLine_ = 0;
    nextTap_ = 0;
    lineStart_ = 0;
    showNextLine();
    setTapped("");
    view_.focusHitMe();
}

void TimingModel::hitMe() {
    SongList<Syllable>* l = list();
    if (!l || nextTap_ >= count()) return;
    Syllable& s = l->items[nextTap_];
    // Read before the label work so that this adds nothing to the time. With a delay of 200, a tap
    // at 10200 stores 10000.
    s.time = lyricClock(cd_.cdGetMilliseconds(), heardDelayMs_);
    std::string tapped = tapped_;
    if (newLine_) {
        // Saves the old start before the next line overwrites it: on the first tap of line three,
        // the run-up becomes the start of line two.
        runUpPosition_ = lineStartPosition_;
        lineStartPosition_ = cd_.cdGetPosition();
        lineStart_ = nextTap_;
        newLine_ = false;
        tapped.clear();
    }
    tapped += textOf(host_.song(), s);
    if (s.kind == SyllableKind::EndWord) tapped += ' ';
    setTapped(std::move(tapped));
    if (s.kind == SyllableKind::EndLine) {
        // The finished line stays in the tapped label until the next tap clears it.
        newLine_ = true;
        showNextLine();
    }
    ++nextTap_;
    if (nextTap_ == count()) setUpcoming("End");
}

void TimingModel::oops() {
    if (lineStart_ == -1 || !list()) return;
    setUpcoming("");
    setTapped("");
    // Once a line is finished and the next not yet tapped, lineStart_ still names the finished
    // one, so that line is redone.
    nextLine_ = lineStart_;
    nextTap_ = lineStart_;
    showNextLine();
    // The line's recorded start positions stay as they are.
    newLine_ = false;
    // Play resumes a line early as a lead-in. Another press repeats the same line, since
    // lineStart_ and both positions are unchanged.
    cd_.cdPlayFrom(runUpPosition_);
    view_.focusHitMe();
}

void TimingModel::prevPart() {
    // Parts without a list have nothing to time: step over them.
    for (int p = part_ - 1; p >= 1; --p) {
        // An empty list counts as present here; if no part is found, the current one stays as it
        // is.
        if (host_.song().part(p)) {
            part_ = p;
            reset();
            return;
        }
    }
}

void TimingModel::nextPart() {
    for (int p = part_ + 1; p <= kSongParts; ++p) {
        if (host_.song().part(p)) {
            part_ = p;
            reset();
            return;
        }
    }
}

void TimingModel::keep() {
    if (closed_) return;
    host_.saveSong(track_);
    host_.refreshLyrics();
    view_.closeDialog();
    // Does nothing when closeDialog() has already led to closed().
    closed();
}

void TimingModel::closed() {
    if (closed_) return;
    closed_ = true;
    host_.setSecondaryWindowOpen(false);
}

}  // namespace karvo
