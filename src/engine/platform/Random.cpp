/*
 * Draws from one static Mersenne Twister, seeded from the system until InitState fixes the
 * sequence.
 */
#include "engine/platform/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales the 32-bit draw to the span: for 10 to 20, a draw of 2147483648 gives 5, hence 15.
    uint64_t pick = (static_cast<uint64_t>(Generator()()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Random::Range(float min, float max) {
    // Dividing by the largest draw lets unit reach exactly 1.
    double unit = static_cast<double>(Generator()()) / 4294967295.0;
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * unit);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
