/*
 * Edits the syllable at current_ in the part part_, in place in the host's song. Moves and time
 * steps run one cycle: apply() copies the controls into the current syllable, then the position,
 * list or time changes, and show() loads the controls from what is current now. setUp() has to run
 * first, since it reads openClock_, from which chooseStart() picks the entry syllable of each
 * part. update() saves the song, and closed() ends the session by reloading it.
 */
#include "lyrics/syllable_editor_model.h"

#include <algorithm>
#include <limits>

#include "cd/cd_driver.h"
#include "database/current_disc.h"
#include "lyrics/lyrics_host.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

// Takes 64 bits so that a sum near the 32-bit limit cannot overflow before the clamp; -600 becomes
// 0.
int32_t clampTime(int64_t ms) {
    return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

SyllableEditorModel::SyllableEditorModel(int track, LyricsHost& host, CdDriver& cd, Prompts& prompts,
                                         SyllableEditorView& view)
    : track_(track), host_(host), cd_(cd), prompts_(prompts), view_(view) {}

SongList<Syllable>* SyllableEditorModel::list() {
    auto& p = host_.song().part(part_);
    return p ? &*p : nullptr;
}

// The range check also covers the -1 of an empty part, so callers need only test for null. Fetch
// the pointer again after an insert or erase, which can move the items.
Syllable* SyllableEditorModel::syllable() {
    SongList<Syllable>* l = list();
    if (!l || current_ < 0 || current_ >= static_cast<int>(l->items.size())) return nullptr;
    return &l->items[current_];
}

bool SyllableEditorModel::hasSyllables(int part) {
    const auto& p = host_.song().part(part);
    return p && !p->items.empty();
}

void SyllableEditorModel::setUp() {
    view_.setCaption(trackName(host_.disc(), track_));
    openClock_ = cd_.cdGetMilliseconds();
    cd_.cdPause();
    view_.showPartNumber(part_);
    chooseStart();
    show();
}

void SyllableEditorModel::chooseStart() {
    // The syllable about to be sung when the editor opened, else the last.
    current_ = -1;
    SongList<Syllable>* l = list();
    if (!l || l->items.empty()) return;
    // With times 1000, 2000 and 3000, a clock of 1500 picks index 1 and one of 3500 falls back to
    // index 2.
    auto it = std::find_if(l->items.begin(), l->items.end(), [&](const Syllable& s) { return s.time >= openClock_; });
    current_ = it == l->items.end() ? static_cast<int>(l->items.size()) - 1 : static_cast<int>(it - l->items.begin());
}

void SyllableEditorModel::show() {
    const Syllable* s = syllable();
    if (!s) return;
    shownTime_ = s->time;
    view_.showTime(std::to_string(s->time));
    // Other stored kinds check no button, and without a checked kind apply() leaves the stored one
    // alone.
    std::optional<SyllableKind> kind;
    if (s->kind == SyllableKind::Syllable || s->kind == SyllableKind::EndWord || s->kind == SyllableKind::EndLine)
        kind = s->kind;
    view_.checkKind(kind);
    view_.setSyllableText(textOf(host_.song(), *s));
}

void SyllableEditorModel::apply() {
    Syllable* s = syllable();
    if (!s) return;
    // The time comes from shownTime_, not from the view, so a time changed without a show() after
    // it would be undone here.
    s->time = shownTime_;
    if (std::optional<SyllableKind> kind = view_.checkedKind()) s->kind = *kind;
    std::string text(utf8Prefix(view_.syllableText(), kMaxAppliedText));
    if (text.empty()) text.push_back(' ');
    // A full word table keeps the old text.
    if (std::optional<int16_t> index = wordIndexOf(host_.song(), text)) s->wordIndex = *index;
}

// Returns false with the list untouched when it is full or the word table gives no index; an index
// equal to the size appends.
bool SyllableEditorModel::insertNew(size_t index, int32_t time) {
    SongList<Syllable>* l = list();
    if (!l || l->items.size() >= static_cast<size_t>(kMaxListItems)) return false;
    std::optional<int16_t> word = wordIndexOf(host_.song(), kNewText);
    if (!word) return false;
    // Raises the stored limit before the insert: 100 with a delta of 10 becomes 110, capped at
    // kMaxListItems.
    if (l->items.size() >= static_cast<size_t>(l->limit)) {
        const int step = l->delta > 0 ? l->delta : kListDelta;
        l->limit = static_cast<int16_t>(std::min<int>(kMaxListItems, l->limit + step));
    }
    l->items.insert(l->items.begin() + static_cast<std::ptrdiff_t>(index),
                    Syllable{*word, SyllableKind::Syllable, clampTime(time)});
    return true;
}

void SyllableEditorModel::next() {
    SongList<Syllable>* l = list();
    if (!syllable() || current_ + 1 >= static_cast<int>(l->items.size())) return;
    apply();
    ++current_;
    show();
}

void SyllableEditorModel::prev() {
    if (!syllable()) return;
    if (current_ > 0) {
        apply();
        --current_;
        show();
        return;
    }
    if (prompts_.messageBox(KARVO_TEXT("karvo", "Do you want to insert a new syllable at the beginning of the song?"),
                            KARVO_TEXT("karvo", "Beginning of Song"), MessageIcon::Question,
                            MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // Must precede the insert, which moves the shown syllable from index 0 to 1. A first time of
    // 400 then asks for -600, which insertNew() stores as 0.
    apply();
    if (!insertNew(0, int64_t{list()->items[0].time} - kNewGapMs)) return;
    current_ = 0;
    show();
}

void SyllableEditorModel::add() {
    if (!syllable()) return;
    apply();
    const auto& items = list()->items;
    const int64_t here = items[current_].time;
    // Halfway to the next syllable: 2000 and 3000 give 2500. After a last syllable at 3000 the new
    // one gets 4000.
    const int64_t time =
        current_ + 1 < static_cast<int>(items.size()) ? (here + items[current_ + 1].time) / 2 : here + kNewGapMs;
    if (!insertNew(static_cast<size_t>(current_) + 1, clampTime(time))) return;
    ++current_;
    show();
}

void SyllableEditorModel::remove() {
    SongList<Syllable>* l = list();
    if (!syllable()) return;
    if (l->items.size() < 2) {
        prompts_.messageBox(
            "Last remaining syllable.  To completely delete song, erase all words from the Lyrics Window and select "
            "Save.",
            KARVO_TEXT("karvo", "Can't Delete"), MessageIcon::Exclamation);
        return;
    }
    // No apply() before this, as the controls describe the syllable being erased.
    l->items.erase(l->items.begin() + current_);
    // The erase leaves current_ on the following syllable; only removing the last one needs a step
    // back.
    if (current_ >= static_cast<int>(l->items.size())) --current_;
    show();
}

void SyllableEditorModel::earlier() {
    Syllable* s = syllable();
    if (!s) return;
    apply();
    // 11 becomes 1 but 10 stays, so a step never produces 0, which means untimed.
    if (s->time > kStepMs) s->time -= kStepMs;
    show();
}

void SyllableEditorModel::later() {
    Syllable* s = syllable();
    if (!s) return;
    apply();
    // Untimed syllables (0, and 1 as well) stay where they are.
    if (s->time > 1) s->time = clampTime(int64_t{s->time} + kStepMs);
    show();
}

void SyllableEditorModel::sample() {
    if (!syllable()) return;
    apply();
    const auto& items = list()->items;
    const int32_t from = items[current_].time;
    const int32_t to =
        current_ + 1 < static_cast<int>(items.size()) ? items[current_ + 1].time : clampTime(int64_t{from} + kNewGapMs);
    cd_.cdPlayRange(from, to);
}

void SyllableEditorModel::stepPart(int direction, int last) {
    // Parts without syllables have nothing to show: step over them.
    for (int p = part_ + direction; p >= 1 && p <= last; p += direction) {
        if (!hasSyllables(p)) continue;
        // Goes before part_ changes, because syllable() looks in the part that part_ names. If no
        // part qualifies, nothing is applied or changed.
        apply();
        part_ = p;
        view_.showPartNumber(part_);
        chooseStart();
        show();
        return;
    }
}

void SyllableEditorModel::prevPart() { stepPart(-1, kSongParts); }

void SyllableEditorModel::nextPart() { stepPart(+1, std::min(trackPartCount(host_.disc(), track_), kSongParts)); }

void SyllableEditorModel::update() {
    if (closed_) return;
    apply();
    // Has to come before closed(), whose reload would drop the edits.
    host_.saveSong(track_);
    host_.refreshLyrics();
    view_.closeDialog();
    closed();
}

void SyllableEditorModel::closed() {
    if (closed_) return;
    // Set before the host calls, so a nested or second call returns at once.
    closed_ = true;
    host_.resumeAtLastPosition();
    host_.reloadSong();
    host_.setSecondaryWindowOpen(false);
}

}  // namespace karvo
