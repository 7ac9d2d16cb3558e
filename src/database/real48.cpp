/*
 * Converts between a double and the six-byte real through one 40-bit integer, whose top bit is the
 * implied leading 1 during the arithmetic and the sign in the stored bytes.
 */
#include "database/real48.h"

#include <cmath>

namespace karvo {

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kHidden = uint64_t{1} << kFractionBits;
constexpr uint64_t kSignBit = uint64_t{1} << 39;
}  // namespace

double decodeReal48(std::span<const uint8_t, 6> bytes) {
    if (bytes[0] == 0) return 0.0;
    uint64_t bits = 0;
    for (int i = 5; i >= 1; --i) bits = (bits << 8) | bytes[i];
    uint64_t fraction = bits & (kHidden - 1);
    // For 1.0 the exponent byte is 129 and the fraction 0, so this is 2^39 scaled by 2^-39.
    double magnitude = std::ldexp(static_cast<double>(kHidden | fraction), bytes[0] - kBias - kFractionBits);
    return (bits & kSignBit) ? -magnitude : magnitude;
}

std::optional<Real48> encodeReal48(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    Real48 out{};
    if (value == 0.0) return out;
    int exp2 = 0;
    double m = std::frexp(std::fabs(value), &exp2);  // value = m * 2^exp2, m in [0.5, 1)
    int exponent = exp2 - 1 + kBias;
    // 1.f scaled to an integer in [2^39, 2^40]; nearbyint rounds ties to even.
    auto mantissa = static_cast<uint64_t>(std::nearbyint(std::ldexp(m, kFractionBits + 1)));
    // Rounding can carry a value just under 2 up to 2^40. The carry has to reach the exponent
    // before the range checks below judge it.
    if (mantissa == (kHidden << 1)) {
        mantissa = kHidden;
        ++exponent;
    }
    if (exponent > 255) return std::nullopt;
    if (exponent < 1) return out;
    // The mask drops the implied 1, which frees its bit for the sign: -1.5 becomes 81 00 00 00 00
    // C0.
    uint64_t bits = (mantissa & (kHidden - 1)) | (value < 0 ? kSignBit : 0);
    out[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        out[i] = static_cast<uint8_t>(bits & 0xFF);
        bits >>= 8;
    }
    return out;
}

}  // namespace karvo
