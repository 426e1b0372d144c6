/*
 * Interpolates Euler angles along the shorter turn of each axis and remaps values linearly; the
 * quaternion Lerp converts to Euler angles first.
 */
#include "util/Merge.h"

#include <cmath>

#include "util/UtilLog.h"

namespace util {

namespace detail {
void LogMergeFailure(const char* what) { log::Error(what); }
}  // namespace detail

namespace {

float ShorterTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    // fmod keeps the dividend's sign: 350 to 10 gives -340, then 20.
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

engine::Vector3 MergeFunctions::Lerp(const engine::Vector3& from, const engine::Vector3& to, float t) {
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    // The sum is not wrapped: 350 to 10 at t = 1 gives 370.
    return {from.x + ShorterTurn(from.x, to.x) * t, from.y + ShorterTurn(from.y, to.y) * t,
            from.z + ShorterTurn(from.z, to.z) * t};
}

engine::Vector3 MergeFunctions::Lerp(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
    return Lerp(from.eulerAngles(), to.eulerAngles(), t);
}

float MergeFunctions::RemapValue(float rValue, float rStart, float rEnd, float rNewStart, float rNewEnd) {
    const float range = rEnd - rStart;
    // Tested first to avoid dividing by zero.
    if (range == 0.0f) return rNewStart;
    return (rValue - rStart) / range * (rNewEnd - rNewStart) + rNewStart;
}

}  // namespace util
