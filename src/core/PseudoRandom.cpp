/*
 * Advances a 56-bit state once per draw and scales the result to the requested range, so equal
 * seeds and an equal order of calls give equal values.
 */
#include "core/PseudoRandom.h"

#include "core/Mathd.h"
#include "core/Platform.h"

namespace core {

PseudoRandom::PseudoRandom() {
    const int v = Platform::randomRange(0, 2147483647);
    seed(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

double PseudoRandom::Step() {
    ++m_count;
    // The mask keeps the low 56 bits and the factor below is 2^-56: seed 0 steps to state 1 and
    // yields 2^-56.
    m_nSeed = (m_nSeed * 134775813ull + 1ull) & ((1ull << 56) - 1);
    return static_cast<double>(m_nSeed) * 1.3877787807814457e-17;
}

uint32_t PseudoRandom::Next(uint32_t max) { return Mathd::ToUInt32(static_cast<double>(max) * Step()); }

float PseudoRandom::Range(float min, float max) {
    const double r = Step();
    const float diff = max - min;
    return static_cast<float>(static_cast<double>(diff) * r + static_cast<double>(min));
}

double PseudoRandom::Range(double min, double max) { return (max - min) * Step() + min; }

int32_t PseudoRandom::Range(int32_t min, int32_t max) {
    const double r = Step();
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    return Mathd::ToInt32(static_cast<double>(diff) * r + static_cast<double>(min));
}

}  // namespace core
