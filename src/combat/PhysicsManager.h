#pragma once
// The 2D collision pass of the logic tick. The collider world grows here; until then the
// pass only counts the ticks it was given.
#include <cstdint>

namespace combat {

class PhysicsManager {
public:
    static void Update(int32_t diff) {
        ++ticks;
        lastDiff = diff;
    }
    static inline int64_t ticks = 0;
    static inline int32_t lastDiff = 0;
};

}  // namespace combat
