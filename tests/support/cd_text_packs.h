#pragma once
// Raw CD-Text as a drive returns it (READ TOC format 5, without the header):
// 18-byte packs of text per field, then the three size-information packs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace karvo::test {

struct CdTextBlock {
    uint8_t language = 0x09;  // 0x09 English, 0x08 German, ...
    uint8_t charset = 0x00;   // 0x00 ISO-8859-1, 0x01 ASCII
    // Per field, the disc's text first, then track 1, 2, ... (bytes as stored).
    std::vector<std::string> titles;
    std::vector<std::string> performers;
};

inline uint16_t cdTextCrc(const uint8_t* data, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return static_cast<uint16_t>(~crc);
}

// Packs of `blocks` (at most eight) for a disc of tracks 1..lastTrack.
inline std::vector<uint8_t> cdTextPacks(const std::vector<CdTextBlock>& blocks, int lastTrack) {
    struct Pack {
        uint8_t type, track, blockChar;
        uint8_t text[12];
    };
    // Text packs of each block first: every size-information pack tells where all blocks end.
    std::vector<std::vector<Pack>> perBlock(blocks.size());
    std::vector<std::array<int, 16>> counts(blocks.size());
    for (size_t b = 0; b < blocks.size(); ++b) {
        counts[b] = {};
        auto field = [&](uint8_t type, const std::vector<std::string>& texts) {
            // The field's texts one after the other, each ended by a zero byte,
            // cut into packs that say which track their first byte belongs to.
            std::vector<std::pair<uint8_t, int>> owner;  // track, position within its text
            std::vector<uint8_t> stream;
            for (size_t t = 0; t < texts.size(); ++t) {
                for (size_t i = 0; i <= texts[t].size(); ++i) {
                    stream.push_back(i < texts[t].size() ? static_cast<uint8_t>(texts[t][i]) : 0);
                    owner.emplace_back(static_cast<uint8_t>(t), static_cast<int>(i));
                }
            }
            for (size_t at = 0; at < stream.size(); at += 12) {
                Pack p{type, owner[at].first, static_cast<uint8_t>((b << 4) | std::min(owner[at].second, 15)), {}};
                for (size_t i = 0; i < 12 && at + i < stream.size(); ++i) p.text[i] = stream[at + i];
                perBlock[b].push_back(p);
                ++counts[b][type - 0x80];
            }
        };
        field(0x80, blocks[b].titles);
        field(0x81, blocks[b].performers);
        counts[b][0x0F] = 3;
    }
    // Sequence numbers count within a block, as libcdio reads them.
    std::vector<int> lastSeq;
    for (size_t b = 0; b < blocks.size(); ++b) lastSeq.push_back(static_cast<int>(perBlock[b].size()) + 2);
    std::vector<uint8_t> out;
    int seq = 0;
    auto emit = [&](const Pack& p) {
        uint8_t raw[18] = {p.type, p.track, static_cast<uint8_t>(seq++), p.blockChar};
        for (int i = 0; i < 12; ++i) raw[4 + i] = p.text[i];
        const uint16_t crc = cdTextCrc(raw, 16);
        raw[16] = static_cast<uint8_t>(crc >> 8);
        raw[17] = static_cast<uint8_t>(crc);
        out.insert(out.end(), raw, raw + 18);
    };
    for (size_t b = 0; b < blocks.size(); ++b) {
        seq = 0;
        for (const Pack& p : perBlock[b]) emit(p);
        uint8_t info[36] = {blocks[b].charset, 1, static_cast<uint8_t>(lastTrack), 0};
        for (int i = 0; i < 16; ++i) info[4 + i] = static_cast<uint8_t>(counts[b][i]);
        for (size_t i = 0; i < 8; ++i) info[20 + i] = i < lastSeq.size() ? static_cast<uint8_t>(lastSeq[i]) : 0;
        for (size_t i = 0; i < 8; ++i) info[28 + i] = i < blocks.size() ? blocks[i].language : 0;
        for (int i = 0; i < 3; ++i) {
            Pack p{0x8F, static_cast<uint8_t>(i), static_cast<uint8_t>(b << 4), {}};
            for (int k = 0; k < 12; ++k) p.text[k] = info[12 * i + k];
            emit(p);
        }
    }
    return out;
}

}  // namespace karvo::test
