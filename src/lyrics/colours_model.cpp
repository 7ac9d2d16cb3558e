/*
 * Edits colours, font face and line spacing directly in the shared SettingsRecord and tells the
 * main window through the messenger. In ColoursModel a stored colour is loaded into positions_,
 * compose packs these into composed_, and that value is written back to the entry being edited.
 * setUp has to come first: until then composed_ is 0, and ok would store black.
 */
#include "lyrics/colours_model.h"

#include <algorithm>

#include "database/settings_record.h"
#include "lyrics/lyrics_host.h"
#include "platform/text.h"

namespace karvo {

ColoursModel::ColoursModel(SettingsRecord& settings, LyricsMessenger& messenger)
    : settings_(settings), messenger_(messenger) {}

// Returns a reference into the settings record, so callers both read and assign through it.
Color& ColoursModel::setting(Entry entry) {
    switch (entry) {
        case Entry::EvenDuets:
            return settings_.evenDuetColor;
        case Entry::ScrollBars:
            return settings_.scrollBarColor;
        case Entry::OddDuets:
            break;
    }
    return settings_.oddDuetColor;
}

void ColoursModel::loadBars() {
    const Color c = setting(entry_);
    positions_[0] = c.r;
    positions_[1] = c.g;
    positions_[2] = c.b;
}

void ColoursModel::compose() {
    composed_ = composeColor(static_cast<uint8_t>(positions_[0]), static_cast<uint8_t>(positions_[1]),
                             static_cast<uint8_t>(positions_[2]));
}

void ColoursModel::setUp() {
    entry_ = Entry::OddDuets;
    loadBars();
    compose();
}

void ColoursModel::scrolled(int bar, int position) {
    if (bar < 0 || bar > 2) return;
    positions_[bar] = std::clamp(position, 0, 255);
    compose();
    setting(entry_) = colorOf(composed_);
}

void ColoursModel::select(int entry) {
    if (entry < 0 || entry > 2) return;
    // The colour being left is stored while entry_ still names it; after the next line it would
    // land in the newly chosen entry.
    setting(entry_) = colorOf(composed_);
    entry_ = static_cast<Entry>(entry);
    loadBars();
    compose();
}

void ColoursModel::ok() {
    setting(entry_) = colorOf(composed_);
    messenger_.send(LyricsMessage::Repaint);
}

FontModel::FontModel(SettingsRecord& settings, LyricsMessenger& messenger)
    : settings_(settings), messenger_(messenger) {}

void FontModel::setUp(std::vector<std::string> faces) { faces_ = std::move(faces); }

int FontModel::spacingIndex() const { return std::clamp<int>(settings_.lineSpacing, 1, 4) - 1; }

void FontModel::selectFace(int index) {
    if (index < 0 || index >= static_cast<int>(faces_.size())) return;
    static_assert(sizeof(SettingsRecord::lyricFontFace) == kMaxFaceName + 1);
    copyBounded(settings_.lyricFontFace, faces_[index]);
    messenger_.send(LyricsMessage::RebuildLyrics);
}

void FontModel::selectSpacing(int index) {
    if (index < 0 || index > 3) return;
    settings_.lineSpacing = static_cast<uint8_t>(index + 1);
    messenger_.send(LyricsMessage::RebuildLyrics);
}

}  // namespace karvo
