/*
 * Holds a song's lyrics as indexes into one shared word table, so a text that recurs is stored
 * once. Appending looks the text up first and then adds its index to the part's list; reading goes
 * back from the index to the text.
 */
#include "lyrics/song.h"

namespace karvo {

void clearSongContents(Song& song) {
    song.wordTable.reset();
    for (auto& part : song.parts) part.reset();
}

std::optional<int16_t> wordIndexOf(Song& song, std::string_view text) {
    if (!song.wordTable) song.wordTable.emplace();
    auto& table = *song.wordTable;
    for (size_t i = 0; i < table.items.size(); ++i)
        if (table.items[i].text == text) return static_cast<int16_t>(i);
    if (!table.append(SyllableText{std::string(text)})) return std::nullopt;
    return static_cast<int16_t>(table.items.size() - 1);
}

bool appendSyllable(Song& song, int part, std::string_view text, SyllableKind kind, int32_t time) {
    if (part < 1 || part > kSongParts) return false;
    auto& list = song.part(part);
    // Tested before the word look-up, so a full part does not leave an unused text in the table.
    if (list && list->items.size() >= static_cast<size_t>(kMaxListItems)) return false;
    std::optional<int16_t> index = wordIndexOf(song, text);
    if (!index) return false;
    // Created only once the word has an index: a list made earlier would count in highestPart even
    // after a failure.
    if (!list) list.emplace();
    return list->append(Syllable{*index, kind, time < 0 ? 0 : time});
}

bool hasTimedSyllables(const Song& song) {
    const auto& first = song.part(1);
    return first && !first->items.empty() && first->items.front().time != 0;
}

int highestPart(const Song& song) {
    for (int p = kSongParts; p >= 1; --p)
        if (song.part(p)) return p;
    return 0;
}

std::string_view textOf(const Song& song, const Syllable& syllable) {
    if (!song.wordTable || syllable.wordIndex < 0 ||
        static_cast<size_t>(syllable.wordIndex) >= song.wordTable->items.size())
        return {};
    return song.wordTable->items[syllable.wordIndex].text;
}

}  // namespace karvo
