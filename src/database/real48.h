#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace karvo {

// The 6-byte real of the settings file: byte 0 the exponent with a bias of
// 129 (0 means the value 0), bytes 1 to 5 a 39-bit fraction least significant
// byte first, the top bit of byte 5 the sign.
using Real48 = std::array<uint8_t, 6>;

// Exact: every 6-byte real is a double. An exponent byte of 0 is 0 whatever
// the other bytes hold.
double decodeReal48(std::span<const uint8_t, 6> bytes);

// The nearest 6-byte real (ties to even). Magnitudes below the smallest one
// (2^-128) become 0, and -0 is 0. Nothing for NaN, the infinities and
// magnitudes that round above the largest one (about 1.7e38).
std::optional<Real48> encodeReal48(double value);

}  // namespace karvo
