#pragma once
// Numbers the labyrinth's server sends, checked for range before the client converts or shows them: a value out
// of range (NaN, infinity, beyond the field's meaning) is logged once where it arrives and replaced by a safe one.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/Logger.h"

namespace labyrinth {

// A percentage (health, anger): 0..100; NaN gives 0, anything else is clamped.
inline float ServerRate(float value, std::string_view what) {
    if (value >= 0.0f && value <= 100.0f) return value;
    const float safe = std::isnan(value) ? 0.0f : value < 0.0f ? 0.0f : 100.0f;
    core::Logger::LogError("labyrinth: the server's {0} {1} is outside 0..100; {2} is used", what, value, safe);
    return safe;
}

// A fighter's attribute: a finite value of the int range, else `fallback`.
inline int32_t ServerAttribute(double value, std::string_view what, int32_t fallback) {
    if (std::isfinite(value) && value >= 0.0 && value <= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return static_cast<int32_t>(value);
    core::Logger::LogError("labyrinth: the server's {0} {1} is no attribute value; {2} is used", what, value, fallback);
    return fallback;
}

}  // namespace labyrinth
