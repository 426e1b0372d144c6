#pragma once
// The seeded generator of lock-step battles: a 56-bit linear congruential generator
// (multiplier 134775813, increment 1); every draw makes exactly one step.
#include <cstdint>

namespace core {

class PseudoRandom {
public:
    PseudoRandom();  // seeded from the engine's random source
    explicit PseudoRandom(uint64_t seed) { this->seed(seed); }

    uint64_t seed() const { return m_seed; }
    void seed(uint64_t value) {
        m_seed = value;
        m_nSeed = value;
        m_count = 0;
    }
    uint64_t nSeed() const { return m_nSeed; }
    uint32_t count() const { return m_count; }

    uint32_t Next(uint32_t max);
    double NextRange() { return Step(); }
    float Range(float min, float max);
    double Range(double min, double max);
    int32_t Range(int32_t min, int32_t max);

private:
    double Step();

    uint64_t m_seed = 0;
    uint64_t m_nSeed = 0;
    uint32_t m_count = 0;
};

}  // namespace core
