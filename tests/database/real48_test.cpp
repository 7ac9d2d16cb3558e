/*
 * Checks the conversion between double and the six-byte Real48, in both directions. The first byte
 * is the exponent with 129 added, the next five hold 39 fraction bits from low to high, and the
 * top bit of the last byte is the sign. Fixed tables cover rounding and both ends of the range,
 * and a final walk checks that decoding and encoding again changes no byte.
 */
#include "database/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace karvo {
namespace {

std::string hex(const Real48& r) {
    std::string s;
    char b[4];
    for (uint8_t v : r) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    return s;
}

// All 39 fraction bits set with exponent 126, which is stored as 255, the highest the byte can
// hold.
const double kLargest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);

TEST(Real48, EncodeTable) {
    struct Case {
        double value;
        Real48 bytes;
    };
    // As an example, -0.75 is -1.5 times 2 to the power -1. The exponent byte is -1 + 129 = 0x80,
    // the half sets 0x40 in the last byte, and the sign adds 0x80, giving 0xC0.
    const Case cases[] = {
        {0.75, {0x80, 0, 0, 0, 0, 0x40}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {-0.75, {0x80, 0, 0, 0, 0, 0xC0}},
        {0.0, {0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0}},
        {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},              // rounded up in the last bit
        {1.0 + std::ldexp(1.0, -40), {0x81, 0, 0, 0, 0, 0}},      // a tie rounds to even
        {1.0 + 3 * std::ldexp(1.0, -40), {0x81, 2, 0, 0, 0, 0}},  // a tie rounds to even, upwards
        {2.0 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}},      // rounding carries into the exponent
        {std::ldexp(1.0, -128), {1, 0, 0, 0, 0, 0}},              // the smallest
        {std::ldexp(1.0, -129), {0, 0, 0, 0, 0, 0}},              // below it: 0
        {kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        auto got = encodeReal48(c.value);
        ASSERT_TRUE(got) << c.value;
        EXPECT_EQ(*got, c.bytes) << "value " << c.value << ": got " << hex(*got) << "want " << hex(c.bytes);
    }
}

TEST(Real48, EncodeRefusesWhatItCannotHold) {
    // 2 to the power 127 would need an exponent byte of 256. The last value is half a unit above
    // kLargest, a tie that rounds up to that same power.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::ldexp(1.0, 127),
                            -1e39,
                            kLargest + std::ldexp(1.0, 126 - 40)};  // rounds up past the largest
    for (double v : cases) EXPECT_FALSE(encodeReal48(v)) << v;
}

TEST(Real48, DecodeTable) {
    struct Case {
        Real48 bytes;
        double value;
    };
    // For 10.0 the exponent byte 0x84 means 132 - 129 = 3, and 0x20 is a quarter, so the value is
    // 1.25 times 8. Doubles hold 39 fraction bits exactly, so plain equality is enough.
    const Case cases[] = {
        {{0x80, 0, 0, 0, 0, 0x40}, 0.75},
        {{0x80, 0, 0, 0, 0, 0}, 0.5},
        {{0x81, 0, 0, 0, 0, 0x80}, -1.0},
        {{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},  // exponent 0 is 0 whatever follows
        {{0x84, 0, 0, 0, 0, 0x20}, 10.0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -kLargest},
        {{1, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeReal48(c.bytes), c.value) << hex(c.bytes);
}

// The walk starts at exponent 1, because exponent 0 decodes to 0 and would lose its fraction and
// sign bits on the way back.
TEST(Real48, EveryDecodedValueEncodesToTheSameBytes) {
    // A walk through exponents, signs and fraction patterns.
    for (int e = 1; e <= 255; e += 7) {
        for (uint64_t f : {uint64_t{0}, uint64_t{1}, uint64_t{0x5555555555}, uint64_t{0x7FFFFFFFFF}}) {
            for (uint64_t sign : {uint64_t{0}, uint64_t{1} << 39}) {
                Real48 r{static_cast<uint8_t>(e)};
                uint64_t bits = f | sign;
                // Takes the low byte first, so r[1] gets the lowest bits and the sign at bit 39
                // ends up as 0x80 in r[5].
                for (int i = 1; i <= 5; ++i, bits >>= 8) r[i] = static_cast<uint8_t>(bits);
                auto back = encodeReal48(decodeReal48(r));
                ASSERT_TRUE(back) << hex(r);
                EXPECT_EQ(*back, r) << hex(r);
            }
        }
    }
}

}  // namespace
}  // namespace karvo
