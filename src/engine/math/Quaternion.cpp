/*
 * Builds rotations from angles, axes and directions, combines and blends them, and reads them back
 * as angles. Most builders and blends end in Normalize, because the formulas for rotating and
 * comparing expect unit length. A quaternion and its negation are the same rotation, so
 * comparisons and blends look at the sign of the dot product. Angles are degrees outside and
 * radians inside, and much of the trigonometry runs in double before narrowing to float.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// The rotation of an orthonormal basis (columns right, up, forward) as a quaternion.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace is 4w² - 1. Each branch takes the root for a component that is large enough and
    // divides by it, since a component near zero would magnify rounding errors. In each branch s
    // is four times that component.
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(
        {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}
}  // namespace

// The product applies b first and then a, so the order matters.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Needs a unit quaternion; another length would distort the vector.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), u = (x, y, z)
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float eps) {
    // The absolute value makes q and -q match. The dot product is the cosine of half the angle
    // between unit rotations, so eps is not an angle.
    return std::fabs(Quaternion::Dot(a, b)) >= 1.0f - eps;
}

// A vector is rolled about z first, then pitched about x, then yawed about y. eulerAngles takes
// the rotation apart in the same order, so the two must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // yaw * pitch * roll, expanded
    const double w = cy * cx * cz + sy * sx * sz;
    const double x = cy * sx * cz + sy * cx * sz;
    const double y = sy * cx * cz - cy * sx * sz;
    const double z = cy * cx * sz - sy * sx * cz;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Elements of the rotation matrix R = Ry Rx Rz that determine the angles.
    const double m12 = 2.0 * (y * z - w * x);  // -sin(pitch)
    const double m02 = 2.0 * (x * z + w * y);  // sin(yaw) cos(pitch)
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m10 = 2.0 * (x * y + w * z);  // cos(pitch) sin(roll)
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    double pitch, yaw, roll;
    // Near the poles cos(pitch) vanishes, and both atan2 calls below would work on rounding noise.
    // The limit also keeps asin away from arguments beyond 1.
    if (m12 < -0.9999995 || m12 > 0.9999995) {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        pitch = m12 < 0 ? 90.0 : -90.0;
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        // With roll taken as 0, m00 is cos(yaw) and m20 is -sin(yaw).
        yaw = std::atan2(-m20, m00) * kRad2Deg;
        roll = 0.0;
    } else {
        pitch = std::asin(-m12) * kRad2Deg;
        yaw = std::atan2(m02, m22) * kRad2Deg;
        roll = std::atan2(m10, m11) * kRad2Deg;
    }
    // Pitch comes out of asin as -90..90, so after wrapping, a pitch of -30 reads 330.
    return {Mathf::WrapAngle360(static_cast<float>(pitch)), Mathf::WrapAngle360(static_cast<float>(yaw)),
            Mathf::WrapAngle360(static_cast<float>(roll))};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // An axis without direction gives no rotation.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const double h = degrees * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    // Rounding may push w just past 1, which would make acos and the root below NaN.
    const double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // A negative w gives more than half a turn: w = -0.5 yields 240 degrees, not 120 about the
    // opposite axis.
    degrees = static_cast<float>(2.0 * std::acos(w) * kRad2Deg);
    const double s = std::sqrt(1.0 - w * w);
    // s is the sine of the half angle. Near zero the axis is undefined, so a fixed one is returned
    // instead of dividing.
    if (s < 1e-6) {
        axis = Vector3::right();
    } else {
        axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Up parallel to forward: any right perpendicular to forward will do; keep it stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    // Up is rebuilt from the other two axes, so the caller's up need not be perpendicular to
    // forward; it only settles the roll.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so the axis of the half
    // turn has to be picked: one perpendicular to a, from x, or from y when a lies along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalizes to the
    // half-angle form without trigonometry. From x to y this is (0, 0, 1, 1), a quarter turn about
    // z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return identity();
    // Dividing by the squared length makes this a true inverse for quaternions that are not unit
    // length too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = std::sqrt(Dot(q, q));
    // Too short to hold a direction; identity avoids dividing by almost zero.
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // One float step below 1 would already read as about 0.04 degrees, so such values count as
    // equal.
    return d >= 1.0f - 1e-7f ? 0.0f : static_cast<float>(2.0 * std::acos(d) * kRad2Deg);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping b when the dot is negative takes the shorter way round.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    return Normalize(
        {a.x * s + b.x * sign * t, a.y * s + b.y * sign * t, a.z * s + b.z * sign * t, a.w * s + b.w * sign * t});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double d = Dot(a, b);
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    // Negating b leaves its rotation unchanged but makes the path the short one.
    if (d < 0.0) {
        d = -d;
        bx = -bx, by = -by, bz = -bz, bw = -bw;
    }
    double wa, wb;
    // For nearly equal rotations sin(theta) approaches zero and the division below loses
    // precision, so plain linear weights are used. A dot rounded above 1 also lands here, out of
    // reach of acos.
    if (d > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize({static_cast<float>(a.x * wa + bx * wb), static_cast<float>(a.y * wa + by * wb),
                      static_cast<float>(a.z * wa + bz * wb), static_cast<float>(a.w * wa + bw * wb)});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // The step as a share of the whole angle: 30 of 90 degrees gives t = 1/3. The cap at 1
    // prevents overshoot, while a negative maxDegrees turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

std::string Quaternion::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return buf;
}

}  // namespace engine
