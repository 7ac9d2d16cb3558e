#pragma once
#include <cstdint>

namespace karvo {

// Where shuffles and new file names get their numbers. Injected so that
// tests fix them. GUI thread only.
class Random {
public:
    virtual ~Random() = default;
    // Seeds the generator once at start-up; the program uses the time of day.
    virtual void randomize() {}
    // An integer 0..n-1; 0 when n < 1.
    virtual int nextBelow(int n) = 0;
};

// A small linear congruential generator. randomize() seeds it from the
// wall-clock time of day, so two starts rarely shuffle alike.
class TimeSeededRandom final : public Random {
public:
    explicit TimeSeededRandom(uint32_t seed = 0) : state_(seed) {}
    void randomize() override;
    int nextBelow(int n) override;

private:
    uint32_t state_;
};

// Same sequence on every run: randomize() keeps the seed given here.
class FixedRandom final : public Random {
public:
    explicit FixedRandom(uint32_t seed = 1) : generator_(seed) {}
    int nextBelow(int n) override { return generator_.nextBelow(n); }

private:
    TimeSeededRandom generator_;
};

} // namespace karvo
