#pragma once
// The engine's random source, for what is only seen or heard (effects, idle picks) and for seeding.
// Lock-step logic uses the game's own seeded generator, never this one.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // An int in [min, max); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float value();
};

}  // namespace engine
