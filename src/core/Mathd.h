#pragma once
// Double-precision math of the lock-step combat logic. Every operation is a plain IEEE
// double operation in the written order (the build forbids fused multiply-add), so that all
// clients of a battle agree bit for bit.
#include <cstdint>
#include <limits>

namespace core {

class Mathd {
public:
    static constexpr double PI = 3.14159274;
    static constexpr double Infinity = std::numeric_limits<double>::infinity();
    static constexpr double NegativeInfinity = -std::numeric_limits<double>::infinity();
    static constexpr double Deg2Rad = 0.0174532924;
    static constexpr double Rad2Deg = 57.29578;
    static const double Epsilon;

    static double Sin(double f);
    static double Cos(double f);
    static double Sqrt(double f);
    static double Abs(double f);
    static int32_t Abs(int32_t value);
    static double Min(double a, double b) { return a >= b ? b : a; }
    static double Max(double a, double b) { return a <= b ? b : a; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static double MinForAbs(double a, double b);
    static double Clamp(double value, double min, double max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static double Clamp01(double value);
    static int32_t CeilToInt(double f);
    static int32_t RoundToInt(double f);
    static double Repeat(double t, double length);
    static double ClampAngle(double angle);
    static double AngToRad(double deg);
    static bool Approximately(double a, double b);

    // Toward zero; beyond the int32 range the nearest bound; NaN gives 0.
    static int32_t ToInt32(double f);
    // Toward zero; below 0 gives 0, beyond the range the highest value; NaN gives 0.
    static uint32_t ToUInt32(double f);
    // a + b wrapping round the int32 range, as the 32-bit millisecond and frame counters do.
    static constexpr int32_t AddWrapped(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
};

}  // namespace core
