#pragma once
#include <cstdint>
#include <span>

namespace karvo {

// The de-emphasis a CD player applies to tracks mastered with 50/15 us
// pre-emphasis: a treble shelf that falls by about 10 dB above 5 kHz, as a
// biquad for 44.1 kHz (the same design as sox's "deemph" effect). Keeps the
// filter's state between calls, so a track read in pieces filters as one;
// reset() before samples that do not follow the last ones.
class Deemphasis {
public:
    Deemphasis() { reset(); }
    void reset();
    // Filters interleaved left/right samples in place, rounding to the
    // nearest value and clipping.
    void process(std::span<int16_t> interleaved);

private:
    double in1_[2], in2_[2], out1_[2], out2_[2];
};

}  // namespace karvo
