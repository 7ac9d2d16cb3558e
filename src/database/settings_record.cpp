/*
 * Packs the settings into an 85-byte record and reads them back. encodeSettingsRecord and
 * decodeSettingsRecord step through the same fields in the same order, one with a Writer, the
 * other with a Reader. Both helpers keep a running position, so a field's offset follows from the
 * calls before it, and a change of order or width in one function needs the same change in the
 * other. Integers are range-checked on decoding, not on encoding.
 */
#include "database/settings_record.h"

#include <cstring>
#include <string_view>

#include "database/real48.h"
#include "platform/text.h"

namespace karvo {

namespace {

constexpr size_t kFontFaceSize = 21;

// Nothing tests pos_ against the end of the array, so the calls on one Writer may add up to 85
// bytes at most.
class Writer {
public:
    explicit Writer(SettingsBytes& out) : out_(out) {}
    void integer(int16_t v) {
        // Shifting the unsigned form gives a high byte without sign trouble: -2 becomes 0xFFFE and
        // goes out as FE, FF.
        auto u = static_cast<uint16_t>(v);
        byte(static_cast<uint8_t>(u & 0xFF));
        byte(static_cast<uint8_t>(u >> 8));
    }
    void byte(uint8_t v) { out_[pos_++] = v; }
    void real(double v, double fallback) {
        // The fallback is encoded on every call and dereferenced unchecked, so it must be a value
        // that a 6-byte real can hold.
        Real48 r = encodeReal48(v).value_or(*encodeReal48(fallback));
        for (uint8_t b : r) byte(b);
    }
    void colour(Color c) {
        byte(c.r);
        byte(c.g);
        byte(c.b);
        byte(0);
    }
    // size must not exceed kFontFaceSize, the length of field. The field starts zeroed, so bytes
    // the copy leaves alone go out as zeros, and strnlen stays within size when s has no
    // terminator.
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
    // Counts go out unchecked: 40 is written as 40, and skipCount turns it into the default on
    // reading.
    w.integer(static_cast<int16_t>(r.skip.forwardSkipCount));
    w.integer(static_cast<int16_t>(r.skip.circularSkipCount));
    return out;
}

namespace {

// A fraction of the client width: 0..1; anything else (a foreign or damaged
// file) would put a slider or the now line off the window.
double fraction(double value, double fallback) { return value >= 0.0 && value <= 1.0 ? value : fallback; }

// Relies on None being the highest enumerator: a value past it becomes Auto, not the field's own
// default.
SkipAction skipAction(uint8_t value) {
    return value <= static_cast<uint8_t>(SkipAction::None) ? static_cast<SkipAction>(value) : SkipAction::Auto;
}

// The counts the setup dialog accepts.
constexpr int kMinSkipCount = 1;
constexpr int kMaxSkipCount = 30;

// Both limits are accepted. The value is signed, so the bytes FF, FF arrive as -1 and fail the
// lower limit.
uint16_t skipCount(int16_t value, uint16_t fallback) {
    return value >= kMinSkipCount && value <= kMaxSkipCount ? static_cast<uint16_t>(value) : fallback;
}

}  // namespace

SettingsRecord decodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize> bytes) {
    const SettingsRecord defaults;
    SettingsRecord r;
    Reader in(bytes);
    r.windowLeft = in.integer();
    r.windowTop = in.integer();
    r.windowRight = in.integer();
    r.windowBottom = in.integer();
    // A window of no size or less cannot be placed: the default one is.
    if (r.windowRight <= r.windowLeft || r.windowBottom <= r.windowTop) {
        // All four edges are replaced together, because a mix of stored and default edges could
        // again be empty: left 600 with the default right of 560, for example.
        r.windowLeft = defaults.windowLeft;
        r.windowTop = defaults.windowTop;
        r.windowRight = defaults.windowRight;
        r.windowBottom = defaults.windowBottom;
    }
    for (int16_t& h : r.windowHeights) {
        h = in.integer();
        if (h <= 0) h = defaults.windowHeights[0];
    }
    r.sliderSplit = fraction(in.real(), defaults.sliderSplit);
    r.lyricMark = fraction(in.real(), defaults.lyricMark);
    r.oddDuetColor = in.colour();
    r.evenDuetColor = in.colour();
    r.scrollBarColor = in.colour();
    in.text(r.lyricFontFace, kFontFaceSize);
    // Read once into a local, since every in.byte() moves on by a byte. Both 0 and 5 become 3.
    uint8_t spacing = in.byte();
    r.lineSpacing = (spacing >= 1 && spacing <= 4) ? spacing : SettingsRecord{}.lineSpacing;
    r.reshuffleAtEnd = in.byte() != 0;
    r.autoplayUnrecognized = in.byte() != 0;
    r.skip.skipDetectionOff = in.byte() != 0;
    r.skip.forwardSkipAction = skipAction(in.byte());
    r.skip.circularSkipAction = skipAction(in.byte());
    r.skip.forwardSkipCount = skipCount(in.integer(), defaults.skip.forwardSkipCount);
    r.skip.circularSkipCount = skipCount(in.integer(), defaults.skip.circularSkipCount);
    return r;
}

}  // namespace karvo
