/*
 * Filters 16-bit stereo samples in place through one fixed second-order shelf, whose coefficients
 * are computed once and shared, while each object holds its own history per channel.
 */
#include "cd/deemphasis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cd/drive.h"

namespace karvo {
namespace {

// A high shelf fitted to the 50/15 us response at 44.1 kHz: corner 5283 Hz,
// slope 0.4845, gain -9.477 dB (Audio EQ Cookbook form).
constexpr double kCornerHz = 5283;
constexpr double kSlope = 0.4845;
constexpr double kGainDb = -9.477;
constexpr double kRateHz = kSampleRate;

struct Coefficients {
    double b0, b1, b2, a1, a2;  // normalised by a0
};

Coefficients design() {
    // The square root of the shelf's gain: 10^(-9.477 / 40) is about 0.58, and its square, about
    // 0.336, is -9.477 dB.
    const double a = std::pow(10.0, kGainDb / 40);
    const double w0 = 2 * std::numbers::pi * kCornerHz / kRateHz;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / kSlope - 1) + 2);
    const double root = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * cosw + root;
    return {a * ((a + 1) + (a - 1) * cosw + root) / a0, -2 * a * ((a - 1) + (a + 1) * cosw) / a0,
            a * ((a + 1) + (a - 1) * cosw - root) / a0, 2 * ((a - 1) - (a + 1) * cosw) / a0,
            ((a + 1) - (a - 1) * cosw - root) / a0};
}

const Coefficients kFilter = design();

}  // namespace

void Deemphasis::reset() {
    std::fill(std::begin(in1_), std::end(in1_), 0.0);
    std::fill(std::begin(in2_), std::end(in2_), 0.0);
    std::fill(std::begin(out1_), std::end(out1_), 0.0);
    std::fill(std::begin(out2_), std::end(out2_), 0.0);
}

void Deemphasis::process(std::span<int16_t> interleaved) {
    const Coefficients& c = kFilter;
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // Even positions are left and odd ones right, so each call must start on a left sample.
        const size_t ch = i & 1;
        const double x = interleaved[i];
        const double y = c.b0 * x + c.b1 * in1_[ch] + c.b2 * in2_[ch] - c.a1 * out1_[ch] - c.a2 * out2_[ch];
        // The older value is saved before the newer one replaces it.
        in2_[ch] = in1_[ch];
        in1_[ch] = x;
        out2_[ch] = out1_[ch];
        // History keeps the unrounded result, so rounding and clipping do not feed back into later
        // samples.
        out1_[ch] = y;
        interleaved[i] = static_cast<int16_t>(std::clamp(std::lround(y), -32768L, 32767L));
    }
}

}  // namespace karvo
