/*
 * The vector operations that need square roots, trigonometry, Mathf or text formatting; the plain
 * arithmetic stays inline in the header. Near-zero lengths are caught before dividing, so
 * degenerate input gives a zero vector, a zero angle or the unchanged input instead of NaN. The
 * clamped blends of Vector2 and Vector3 limit t and hand over to their unclamped forms.
 */
#include "engine/math/Vector.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Takes a list so that the two, three and four component types share one format. The buffer has
// room for the largest float, which prints 39 digits before the point.
std::string Fixed1(std::initializer_list<float> values) {
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        if (!first) out += ", ";
        out += buf;
        first = false;
    }
    out += ")";
    return out;
}
}  // namespace

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // A length of 1e-5 or less gives the zero vector, so callers can't count on a unit result for
    // tiny input.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
bool Vector2::Approximately(Vector2 a, Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
std::string Vector2::ToString() const { return Fixed1({x, y}); }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding can leave the
// result slightly off b, which matters to the exact operator==.
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    // Returning target itself avoids overshoot and makes arrival exact, so == can detect it. The
    // zero test matters when maxDelta is negative, where the first test fails and d / m would
    // divide by zero. From 0 towards 10, a maxDelta of 3 gives 3 and one of 12 gives 10.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    // A normal this short has no usable direction; the zero result makes ProjectOnPlane return v
    // unchanged.
    if (sqr < Mathf::Epsilon) return {};
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) on (2, 0,
    // 0) is 6 / 4 = 1.5 times the normal, (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // Comparing squares saves the root for vectors already short enough, and a zero vector fails
    // the test, so it is not divided by its length.
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

// Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
// 0).
Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// The tolerance applies to each component separately, not to the distance between the points, and
// a difference of exactly eps passes.
bool Vector3::Approximately(const Vector3& a, const Vector3& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

std::string Vector3::ToString() const { return Fixed1({x, y, z}); }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
std::string Vector4::ToString() const { return Fixed1({x, y, z, w}); }

}  // namespace engine
