#pragma once
// Single-precision scalar helpers of the scene maths (the combat logic has its own
// double-precision maths).
#include <cmath>
#include <cstdint>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = INFINITY;

    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Tan(float v) { return std::tan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    static float Log2(float v) { return std::log2(v); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Half to even, as the original runtime rounds.
    static float Round(float v) { return std::nearbyint(v); }
    static int32_t RoundToInt(float v) { return ToIntSaturated(std::nearbyint(v)); }
    static int32_t FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
    static int32_t CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }
    // NaN gives 0; out-of-range values saturate.
    static int32_t ToIntSaturated(float v);

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    // Interpolates angles in degrees the short way round.
    static float LerpAngle(float a, float b, float t);
    // Shortest signed difference b - a in (-180, 180].
    static float DeltaAngle(float a, float b);
    // v wrapped into [0, length).
    static float Repeat(float v, float length);
    static float PingPong(float v, float length);
    static float MoveTowards(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    static bool Approximately(float a, float b);
    // An angle in degrees wrapped into [0, 360).
    static float WrapAngle360(float degrees);
};

}  // namespace engine
