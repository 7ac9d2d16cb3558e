/*
 * Turns CD-Text parsed by libcdio into the player's CdText. Raw packs are first parsed into a
 * temporary cdtext_t, which then takes the same path as one libcdio already holds. The language
 * block has to be selected before a field is read, since libcdio answers from the current block.
 * The disc's own fields are read as track 0.
 */
#include "cd/cdio_cd_text.h"

#include <cdio/cdtext.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/stored_text.h"

namespace karvo {
namespace {

constexpr int kLanguageBlocks = 8;  // a disc holds at most eight language blocks

// libcdio converts to UTF-8 when it was built with iconv; a build without it
// passes ISO-8859-1 bytes through.
std::string asUtf8(const char* text) {
    if (!text) return {};
    std::string_view in(text);
    if (isValidUtf8(in)) return std::string(in);
    std::string out;
    // Each ISO-8859-1 byte equals its code point, so bytes from 0x80 up become two: 0xE9 gives
    // 0xC3 0xA9.
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void selectBlock(cdtext_t* text) {
    const cdtext_lang_t* languages = cdtext_list_languages_v2(text);
    if (!languages) return;
    int chosen = -1;
    for (int i = 0; i < kLanguageBlocks; ++i) {
        if (languages[i] == CDTEXT_LANGUAGE_BLOCK_UNUSED || languages[i] == CDTEXT_LANGUAGE_INVALID) continue;
        // The first usable block is only a fallback: with German in block 0 and English in block
        // 2, chosen goes from 0 to 2.
        if (chosen < 0 || languages[i] == CDTEXT_LANGUAGE_ENGLISH) chosen = i;
        if (languages[i] == CDTEXT_LANGUAGE_ENGLISH) break;
    }
    if (chosen >= 0) cdtext_set_language_index(text, chosen);
}

}  // namespace

std::optional<CdText> cdTextFromCdio(cdtext_s* text, int firstTrack, int lastTrack) {
    if (!text) return std::nullopt;
    selectBlock(text);
    auto field = [&](cdtext_field_t f, int track) {
        return asUtf8(cdtext_get_const(text, f, static_cast<track_t>(track)));
    };
    CdText result;
    result.artist = field(CDTEXT_FIELD_PERFORMER, 0);
    result.title = field(CDTEXT_FIELD_TITLE, 0);
    result.songwriter = field(CDTEXT_FIELD_SONGWRITER, 0);
    // Track 0 would return the disc's own fields as a track, so the loop starts at 1 or later.
    for (int t = std::max(firstTrack, 1); t <= lastTrack && t <= 99; ++t) {
        CdText::Track track{t, field(CDTEXT_FIELD_PERFORMER, t), field(CDTEXT_FIELD_TITLE, t),
                            field(CDTEXT_FIELD_SONGWRITER, t)};
        if (!track.artist.empty() || !track.title.empty() || !track.songwriter.empty())
            result.tracks.push_back(std::move(track));
    }
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<CdText> cdTextFromPacks(std::span<const uint8_t> packs, int firstTrack, int lastTrack) {
    std::unique_ptr<cdtext_t, void (*)(cdtext_t*)> text(cdtext_init(), cdtext_destroy);
    if (!text || packs.empty()) return std::nullopt;
    std::vector<uint8_t> data(packs.begin(), packs.end());  // libcdio takes a writable buffer
    if (cdtext_data_init(text.get(), data.data(), data.size()) != 0) return std::nullopt;
    return cdTextFromCdio(text.get(), firstTrack, lastTrack);
}

}  // namespace karvo
