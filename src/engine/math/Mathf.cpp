/*
 * Scalar helpers that settle the edge cases of wrapping, angles and float-to-int conversion. The
 * angle functions build on Repeat.
 */
#include "engine/math/Mathf.h"

#include <limits>

namespace engine {

int32_t Mathf::ToIntSaturated(float v) {
    if (std::isnan(v)) return 0;
    // As a float this limit is 2147483648, the first value that no longer fits; casting it would
    // be undefined.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Mathf::Repeat(float v, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = v - std::floor(v / length) * length;
    // Rounding can land on length itself: a tiny negative v gives -tiny + length.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float Mathf::PingPong(float v, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(v, length * 2.0f);
    // A triangle wave: PingPong(5, 3) repeats to 5 within 6, then gives 3 - 2 = 1.
    return length - std::fabs(r - length);
}

float Mathf::DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350 the raw difference is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative maxDelta moves away from the target.
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    const float scale = Max(Abs(a), Abs(b));
    // The tolerance is relative, with a tiny floor so that values near zero can still match.
    return Abs(b - a) < Max(1e-6f * scale, 1.1754944e-38f * 8.0f);
}

float Mathf::WrapAngle360(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // -tiny + 360 rounds to 360
    return r + 0.0f;            // turns -0 into +0
}

}  // namespace engine
