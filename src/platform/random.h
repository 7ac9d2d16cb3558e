#pragma once
#include <cstdint>
#include <random>

namespace karvo {

// Where shuffles and new file names get their numbers. Injected so that
// tests fix them. GUI thread only.
class Random {
public:
    virtual ~Random() = default;
    // Uniform in 0..bound-1; 0 when bound is 1 or less.
    virtual int32_t below(int32_t bound) = 0;
};

// The program's generator, seeded once at start-up.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    int32_t below(int32_t bound) override {
        if (bound <= 1) return 0;
        return std::uniform_int_distribution<int32_t>(0, bound - 1)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

} // namespace karvo
