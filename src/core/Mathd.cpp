/*
 * Rounds, clamps, wraps and compares numbers; the signed conversions end in ToInt32 and the angle
 * functions build on Repeat.
 */
#include "core/Mathd.h"

#include <cmath>

namespace core {

const double Mathd::Epsilon = 1.401298e-45;

double Mathd::Sin(double f) { return std::sin(f); }
double Mathd::Cos(double f) { return std::cos(f); }
double Mathd::Sqrt(double f) { return std::sqrt(f); }
double Mathd::Abs(double f) { return std::fabs(f); }

int32_t Mathd::Abs(int32_t value) {
    if (value >= 0) return value;
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));  // the lowest int stays itself
}

double Mathd::MinForAbs(double a, double b) { return std::fabs(a) < std::fabs(b) ? a : b; }

double Mathd::Clamp(double value, double min, double max) {
    // Crossed bounds collapse onto max: Clamp(5, 10, 3) gives 3. A NaN value fails both tests
    // below and is returned unchanged.
    if (min > max) min = max;
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int32_t Mathd::Clamp(int32_t value, int32_t min, int32_t max) {
    if (min > max) min = max;
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double Mathd::Clamp01(double value) {
    if (value < 0.0) return 0.0;
    if (value > 1.0) return 1.0;
    return value;
}

int32_t Mathd::ToInt32(double f) {
    // These tests must precede the cast, since casting NaN or an out-of-range double to an integer
    // is undefined in C++.
    if (std::isnan(f)) return 0;
    if (f >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

uint32_t Mathd::ToUInt32(double f) {
    if (std::isnan(f) || f <= 0.0) return 0;
    if (f >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(f);
}

int32_t Mathd::CeilToInt(double f) { return ToInt32(std::ceil(f)); }

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. NaN falls through to
// ToInt32 and becomes 0.
int32_t Mathd::RoundToInt(double f) {
    double i = 0.0;
    const double r = std::modf(f, &i);
    auto even = [](double v) {
        // |v| may exceed the 64-bit range; such values are even anyway
        if (std::fabs(v) >= 9.2e18) return true;
        return (static_cast<int64_t>(v) & 1) == 0;
    };
    double result;
    if (f >= 0.0) {
        if (r == 0.5) result = even(i) ? i : i + 1.0;
        else result = std::floor(f + 0.5);
    } else {
        if (r == -0.5) result = even(i) ? i : i - 1.0;
        else result = std::ceil(f - 0.5);
    }
    return ToInt32(result);
}

// Flooring brings negative input into range too: Repeat(-90, 360) is -90 + 360 = 270. A zero
// length gives NaN.
double Mathd::Repeat(double t, double length) { return t - std::floor(t / length) * length; }

// The result lies above -180 and at most at 180: 270 becomes -90, while 540 becomes 180.
double Mathd::ClampAngle(double angle) {
    const double r = Repeat(angle, 360.0);
    return r > 180.0 ? r - 360.0 : r;
}

double Mathd::AngToRad(double deg) { return ClampAngle(deg) * 0.0174532924; }

bool Mathd::Approximately(double a, double b) {
    const double d = std::fabs(b - a);
    const double m = Max(std::fabs(a), std::fabs(b));
    double tolerance = 1e-6 * m;
    // Without this lower limit two zeros would be tested as 0 < 0 and count as different. NaN, and
    // two equal infinities, still give false.
    const double floor = 8.0 * Epsilon;
    if (!(tolerance > floor)) tolerance = floor;
    return d < tolerance;
}

}  // namespace core
