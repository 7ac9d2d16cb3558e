#include "database/settings_record.h"

#include <cstring>
#include <string_view>

#include "database/real48.h"
#include "platform/text.h"

namespace karvo {

namespace {

constexpr size_t kFontFaceSize = 21;

class Writer {
public:
    explicit Writer(SettingsBytes& out) : out_(out) {}
    void integer(int16_t v) {
        auto u = static_cast<uint16_t>(v);
        byte(static_cast<uint8_t>(u & 0xFF));
        byte(static_cast<uint8_t>(u >> 8));
    }
    void byte(uint8_t v) { out_[pos_++] = v; }
    void real(double v, double fallback) {
        Real48 r = encodeReal48(v).value_or(*encodeReal48(fallback));
        for (uint8_t b : r) byte(b);
    }
    void colour(Color c) {
        byte(c.r);
        byte(c.g);
        byte(c.b);
        byte(0);
    }
    void text(const char* s, size_t size) {
        char field[kFontFaceSize] = {};
        copyBounded(field, sizeof field, std::string_view(s, strnlen(s, size)));
        for (size_t i = 0; i < size; ++i) byte(static_cast<uint8_t>(field[i]));
    }

private:
    SettingsBytes& out_;
    size_t pos_ = 0;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t, kSettingsRecordSize> in) : in_(in) {}
    int16_t integer() {
        uint16_t lo = in_[pos_++];
        uint16_t hi = in_[pos_++];
        return static_cast<int16_t>(lo | (hi << 8));
    }
    uint8_t byte() { return in_[pos_++]; }
    double real() {
        double v = decodeReal48(in_.subspan(pos_).first<6>());
        pos_ += 6;
        return v;
    }
    Color colour() {
        Color c{in_[pos_], in_[pos_ + 1], in_[pos_ + 2]};
        pos_ += 4;
        return c;
    }
    void text(char* dst, size_t size) {
        std::memcpy(dst, in_.data() + pos_, size);
        dst[size - 1] = '\0';
        pos_ += size;
    }

private:
    std::span<const uint8_t, kSettingsRecordSize> in_;
    size_t pos_ = 0;
};

}  // namespace

SettingsBytes encodeSettingsRecord(const SettingsRecord& r) {
    const SettingsRecord defaults;
    SettingsBytes out{};
    Writer w(out);
    w.integer(r.windowLeft);
    w.integer(r.windowTop);
    w.integer(r.windowRight);
    w.integer(r.windowBottom);
    for (int16_t h : r.windowHeights) w.integer(h);
    w.real(r.sliderSplit, defaults.sliderSplit);
    w.real(r.lyricMark, defaults.lyricMark);
    w.colour(r.oddDuetColor);
    w.colour(r.evenDuetColor);
    w.colour(r.scrollBarColor);
    w.text(r.lyricFontFace, kFontFaceSize);
    w.byte(r.lineSpacing);
    w.byte(r.reshuffleAtEnd ? 1 : 0);
    w.byte(r.autoplayUnrecognized ? 1 : 0);
    w.byte(r.skip.skipDetectionOff ? 1 : 0);
    w.byte(static_cast<uint8_t>(r.skip.forwardSkipAction));
    w.byte(static_cast<uint8_t>(r.skip.circularSkipAction));
    w.integer(static_cast<int16_t>(r.skip.forwardSkipCount));
    w.integer(static_cast<int16_t>(r.skip.circularSkipCount));
    return out;
}

SettingsRecord decodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize> bytes) {
    SettingsRecord r;
    Reader in(bytes);
    r.windowLeft = in.integer();
    r.windowTop = in.integer();
    r.windowRight = in.integer();
    r.windowBottom = in.integer();
    for (int16_t& h : r.windowHeights) h = in.integer();
    r.sliderSplit = in.real();
    r.lyricMark = in.real();
    r.oddDuetColor = in.colour();
    r.evenDuetColor = in.colour();
    r.scrollBarColor = in.colour();
    in.text(r.lyricFontFace, kFontFaceSize);
    uint8_t spacing = in.byte();
    r.lineSpacing = (spacing >= 1 && spacing <= 4) ? spacing : SettingsRecord{}.lineSpacing;
    r.reshuffleAtEnd = in.byte() != 0;
    r.autoplayUnrecognized = in.byte() != 0;
    r.skip.skipDetectionOff = in.byte() != 0;
    r.skip.forwardSkipAction = static_cast<SkipAction>(in.byte());
    r.skip.circularSkipAction = static_cast<SkipAction>(in.byte());
    r.skip.forwardSkipCount = static_cast<uint16_t>(in.integer());
    r.skip.circularSkipCount = static_cast<uint16_t>(in.integer());
    return r;
}

}  // namespace karvo
