/*
 * Turns one part of a song into editable text and back, and picks out the line being sung.
 * partToText and textToPart share three separators, each standing for the kind of the syllable
 * before it; the text carries no times, so a trip through it loses them. sungLine walks the same
 * syllables by time instead, and sungLines collects its result from part after part. A part number
 * out of range gives an empty result or no change.
 */
#include "lyrics/lyric_text.h"

#include "lyrics/song.h"
#include "platform/text.h"

namespace karvo {

std::string partToText(const Song& song, int part) {
    std::string text;
    if (part < 1 || part > kSongParts || !song.part(part)) return text;
    const auto& items = song.part(part)->items;
    for (size_t i = 0; i < items.size(); ++i) {
        text += textOf(song, items[i]);
        if (i + 1 < items.size()) {
            switch (items[i].kind) {
                case SyllableKind::Syllable: text += '^'; break;
                case SyllableKind::EndWord: text += ' '; break;
                case SyllableKind::EndLine: text += '\n'; break;
                default: break;  // an unknown kind in an old file separates nothing
            }
        }
        // Stops early on a long song; the last syllable may have gone past the limit, so the
        // return still cuts, between UTF-8 characters.
        if (text.size() >= kMaxLyricText) break;
    }
    return std::string(utf8Prefix(text, kMaxLyricText));
}

std::string sungLine(const Song& song, int part, int32_t clockMs) {
    if (part < 1 || part > kSongParts || !song.part(part)) return {};
    const auto& items = song.part(part)->items;
    if (items.empty() || items.front().time == 0) return {};
    size_t lineStart = 0, sungLineStart = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // lineStart is the line being walked, sungLineStart the line of the last due syllable.
        // Untimed syllables (time 0) are passed over, so they can't move the line on.
        if (items[i].time != 0 && items[i].time <= clockMs) sungLineStart = lineStart;
        if (items[i].kind == SyllableKind::EndLine) lineStart = i + 1;
    }
    std::string line;
    for (size_t i = sungLineStart; i < items.size(); ++i) {
        line += textOf(song, items[i]);
        if (items[i].kind == SyllableKind::EndLine) break;
        if (items[i].kind != SyllableKind::Syllable && i + 1 < items.size()) line += ' ';
    }
    return line;
}

std::string sungLines(const Song& song, int32_t clockMs) {
    std::string lines;
    for (int part = 1; part <= kSongParts; ++part) {
        const std::string line = sungLine(song, part, clockMs);
        if (line.empty()) continue;
        if (!lines.empty()) lines += " / ";
        lines += line;
    }
    return lines;
}

void textToPart(Song& song, int part, std::string_view text) {
    if (part < 1 || part > kSongParts) return;
    song.part(part).reset();
    text = utf8Prefix(text, kMaxLyricText);
    std::string syllable;
    // Stores the collected bytes as one untimed syllable. With nothing collected it does nothing,
    // which is how runs of separators count once: "a ^b" ends "a" as a word and ignores the "^".
    auto flush = [&](SyllableKind kind) {
        if (syllable.empty()) return;
        appendSyllable(song, part, utf8Prefix(syllable, kMaxSyllableText), kind, 0);
        syllable.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') {
            flush(SyllableKind::EndWord);
        } else if (c == '^') {
            flush(SyllableKind::Syllable);
        } else if (c == '\r') {
            flush(SyllableKind::EndLine);
            ++i;  // the line feed of a Windows line break
        } else if (c == '\n') {
            flush(SyllableKind::EndLine);
        } else if (syllable.size() < kMaxSyllableText + 4) {
            // Bytes past the limit are dropped; a few spare ones keep a UTF-8 sequence whole for the cut.
            syllable += c;
        }
    }
    // The last syllable has no separator after it and would be lost without this: "la^li" gives
    // "la" as Syllable and "li" as EndWord.
    flush(SyllableKind::EndWord);
}

} // namespace karvo
