#pragma once
// The level statics the frame loop and the game lifecycle use. The level framework itself
// (loading pipeline, Level_* controllers) grows here.
#include <cstdint>

namespace level {

class Level {
public:
    // Milliseconds of real (unscaled) time; the frame driver adds each frame's time.
    static inline int32_t realTime = 0;
    // Milliseconds of level time; the frame driver adds each logic tick's unscaled time.
    static inline int32_t levelTime = 0;
    // The level ID in force, or -1 when none is live.
    static inline int32_t currentLevel = -1;
};

}  // namespace level
