/*
 * Supplies double vectors of two, three and four components for game logic, with conversions
 * between them and to the engine's float vectors. The constructors and the mutating methods finish
 * in a private Recompute, which refreshes the cached values the getters return. Operators and
 * helpers leave their operands alone and build a new vector through a constructor, so a result
 * arrives with its own cache filled. Conversions between sizes are explicit, and Vector3_ is the
 * one type here that can also be read back from an engine vector.
 */
#pragma once
// Double-precision vectors of the combat logic. Each keeps its squared length, length and
// unit direction next to its components, recomputed whenever a component changes, so the
// many distance and direction reads of a logic frame cost nothing.
#include <cmath>

#include "core/Mathd.h"
#include "engine/math/Vector.h"

namespace core {

// Vector2_ declares a conversion to Vector3_ before that type is complete, so the names are
// introduced here and the conversion's body waits until the end.
struct Vector3_;
struct Vector4_;

// This type has no setters: a held value changes only by assigning a whole vector, which copies
// the cached fields together with the components.
struct Vector2_ {
    // Longest length that still counts as having no direction; Recompute tests it with a strict
    // greater-than.
    static constexpr double kEpsilon = 1e-05;
    static const Vector2_ zero;

    // The member initialisers already hold what Recompute would give for a zero vector, so it need
    // not run here.
    Vector2_() = default;
    Vector2_(double x, double y) : m_x(x), m_y(y) { Recompute(); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double sqrMagnitude() const { return m_sqrMagnitude; }
    double magnitude() const { return m_magnitude; }
    // Builds the result from the cached direction, so (3, 4) gives (0.6, 0.8). A vector no longer
    // than kEpsilon gives the zero vector, not a unit one.
    Vector2_ normalized() const { return Vector2_(m_dx, m_dy); }

    static double Dot(const Vector2_& lhs, const Vector2_& rhs) { return lhs.m_x * rhs.m_x + lhs.m_y * rhs.m_y; }
    // The dot product is divided by the squared length of onNormal, so onNormal need not be a unit
    // vector. Projecting (2, 3) on (4, 0): q = 16, d = 8, p = (32, 0), result (2, 0).
    static Vector2_ Project(const Vector2_& vector, const Vector2_& onNormal) {
        const double q = onNormal.m_x * onNormal.m_x + onNormal.m_y * onNormal.m_y;
        // Keeps the divisions below away from a zero or tiny q; the projection on such a vector is
        // defined as zero.
        if (q < Mathd::Epsilon) return zero;
        const double d = vector.m_x * onNormal.m_x + vector.m_y * onNormal.m_y;
        const Vector2_ p(onNormal.m_x * d, onNormal.m_y * d);
        return Vector2_(p.m_x / q, p.m_y / q);
    }

    friend Vector2_ operator+(const Vector2_& a, const Vector2_& b) { return Vector2_(a.m_x + b.m_x, a.m_y + b.m_y); }
    friend Vector2_ operator-(const Vector2_& a, const Vector2_& b) { return Vector2_(a.m_x - b.m_x, a.m_y - b.m_y); }
    friend Vector2_ operator-(const Vector2_& a) { return Vector2_(-a.m_x, -a.m_y); }
    // Equal means less than about 1e-05 apart, not identical. The relation is not transitive: x
    // values 0, 0.8e-05 and 1.6e-05 match as neighbours, but the outer two differ. Do not use it
    // where exact or hashed equality is needed.
    friend bool operator==(const Vector2_& a, const Vector2_& b) { return (a - b).m_sqrMagnitude < 9.99999944e-11; }
    friend bool operator!=(const Vector2_& a, const Vector2_& b) { return !(a == b); }

    // Direction members, exposed for exact checks.
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }

    explicit operator Vector3_() const;
    // Each component rounded to the nearest float.
    engine::Vector2 ToEngine() const { return engine::Vector2(static_cast<float>(m_x), static_cast<float>(m_y)); }

private:
    // Has to run after any write to m_x or m_y, or the getters return stale values. For (3, 4) it
    // stores 25, 5 and the direction (0.6, 0.8).
    void Recompute() {
        m_sqrMagnitude = m_x * m_x + m_y * m_y;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        // A short vector keeps its true length but gets a zero direction: (3e-06, 4e-06) has
        // magnitude 5e-06 and dx = dy = 0. A NaN length fails this test too and also ends with a
        // zero direction.
        if (m_magnitude > kEpsilon) {
            m_dx = m_x / m_magnitude;
            m_dy = m_y / m_magnitude;
        } else {
            m_dx = m_dy = 0.0;
        }
    }

    double m_x = 0, m_y = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0;
};

struct Vector3_ {
    static constexpr double kEpsilon = 1e-05;

    Vector3_() = default;
    Vector3_(double x, double y, double z) : m_x(x), m_y(y), m_z(z) { Recompute(); }
    Vector3_(double x, double y) : m_x(x), m_y(y), m_z(0.0) { Recompute(); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    // A setter given the value the component holds (+0 and -0 alike) changes nothing.
    void x(double v) {
        // NaN compares unequal even to itself, so setting NaN always writes and recomputes.
        if (v != m_x) {
            m_x = v;
            Recompute();
        }
    }
    void y(double v) {
        if (v != m_y) {
            m_y = v;
            Recompute();
        }
    }
    void z(double v) {
        if (v != m_z) {
            m_z = v;
            Recompute();
        }
    }
    // Writes the three components before a single Recompute, where three setter calls could run it
    // three times.
    void Set(double x, double y, double z) {
        m_x = x;
        m_y = y;
        m_z = z;
        Recompute();
    }

    double sqrMagnitude() const { return m_sqrMagnitude; }
    double magnitude() const { return m_magnitude; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }
    double dz() const { return m_dz; }
    Vector3_ normalized() const { return Vector3_(m_dx, m_dy, m_dz); }
    // Turns the direction into the components; Recompute then brings the stored length to about 1.
    // A vector no longer than kEpsilon becomes exactly zero, so callers cannot count on unit
    // length afterwards.
    void Normalize() {
        m_x = m_dx;
        m_y = m_dy;
        m_z = m_dz;
        Recompute();
    }

    static double Dot(const Vector3_& l, const Vector3_& r) { return l.m_x * r.m_x + l.m_y * r.m_y + l.m_z * r.m_z; }
    // Works on plain doubles instead of a temporary vector, which would also compute a direction
    // nobody reads.
    static double Distance(const Vector3_& a, const Vector3_& b) {
        const double dx = a.m_x - b.m_x;
        const double dy = a.m_y - b.m_y;
        const double dz = a.m_z - b.m_z;
        return std::sqrt((dx * dx + dy * dy) + dz * dz);
    }
    static Vector3_ Lerp(const Vector3_& a, const Vector3_& b, double t) {
        // Past this line t is the clamped value. With t = 0.25, x going from 2 to 10 gives 2 + 8 *
        // 0.25 = 4.
        t = Mathd::Clamp01(t);
        return Vector3_(a.m_x + (b.m_x - a.m_x) * t, a.m_y + (b.m_y - a.m_y) * t, a.m_z + (b.m_z - a.m_z) * t);
    }

    friend Vector3_ operator+(const Vector3_& a, const Vector3_& b) {
        return Vector3_(a.m_x + b.m_x, a.m_y + b.m_y, a.m_z + b.m_z);
    }
    friend Vector3_ operator-(const Vector3_& a, const Vector3_& b) {
        return Vector3_(a.m_x - b.m_x, a.m_y - b.m_y, a.m_z - b.m_z);
    }
    friend Vector3_ operator*(const Vector3_& a, double d) { return Vector3_(a.m_x * d, a.m_y * d, a.m_z * d); }
    friend Vector3_ operator*(double d, const Vector3_& a) { return Vector3_(a.m_x * d, a.m_y * d, a.m_z * d); }
    friend bool operator==(const Vector3_& a, const Vector3_& b) { return (a - b).m_sqrMagnitude < 9.99999944e-11; }
    friend bool operator!=(const Vector3_& a, const Vector3_& b) { return !(a == b); }

    // Drops z, and the result's length and direction are computed anew from x and y: (3, 4, 12)
    // has length 13, its converted form 5.
    explicit operator Vector2_() const { return Vector2_(m_x, m_y); }
    engine::Vector3 ToEngine() const {
        return engine::Vector3(static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_z));
    }
    // Each float widened exactly.
    static Vector3_ FromEngine(const engine::Vector3& v) {
        return Vector3_(static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
    }

private:
    // The same contract as in Vector2_: every path that writes a component must end here.
    void Recompute() {
        m_sqrMagnitude = (m_x * m_x + m_y * m_y) + m_z * m_z;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        if (m_magnitude > kEpsilon) {
            m_dx = m_x / m_magnitude;
            m_dy = m_y / m_magnitude;
            m_dz = m_z / m_magnitude;
        } else {
            m_dx = m_dy = m_dz = 0.0;
        }
    }

    double m_x = 0, m_y = 0, m_z = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0, m_dz = 0;
};

struct Vector4_ {
    static constexpr double kEpsilon = 1e-05;

    Vector4_() = default;
    Vector4_(double x, double y, double z, double w) : m_x(x), m_y(y), m_z(z), m_w(w) { Recompute(); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double w() const { return m_w; }
    void x(double v) {
        if (v != m_x) {
            m_x = v;
            Recompute();
        }
    }
    void y(double v) {
        if (v != m_y) {
            m_y = v;
            Recompute();
        }
    }
    void z(double v) {
        if (v != m_z) {
            m_z = v;
            Recompute();
        }
    }
    void w(double v) {
        if (v != m_w) {
            m_w = v;
            Recompute();
        }
    }
    double sqrMagnitude() const { return m_sqrMagnitude; }
    double magnitude() const { return m_magnitude; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }
    double dz() const { return m_dz; }
    double dw() const { return m_dw; }

    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6).
    explicit operator Vector3_() const { return Vector3_(m_x, m_y, m_z); }
    explicit operator Vector2_() const { return Vector2_(m_x, m_y); }
    engine::Vector4 ToEngine() const {
        return engine::Vector4(static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_z),
                               static_cast<float>(m_w));
    }

private:
    void Recompute() {
        // w counts towards the length like the other components: (1, 2, 2, 4) gives 25 and a
        // magnitude of 5.
        m_sqrMagnitude = ((m_x * m_x + m_y * m_y) + m_z * m_z) + m_w * m_w;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        if (m_magnitude > kEpsilon) {
            m_dx = m_x / m_magnitude;
            m_dy = m_y / m_magnitude;
            m_dz = m_z / m_magnitude;
            m_dw = m_w / m_magnitude;
        } else {
            m_dx = m_dy = m_dz = m_dw = 0.0;
        }
    }

    double m_x = 0, m_y = 0, m_z = 0, m_w = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0, m_dz = 0,
           m_dw = 0;
};

// Defined outside the class because Vector2_ must be complete before an object of it can be made;
// inline lets many source files include this header and share one object.
inline const Vector2_ Vector2_::zero{};
// The two-argument constructor sets z to 0, so length and direction carry over unchanged.
inline Vector2_::operator Vector3_() const { return Vector3_(m_x, m_y); }

}  // namespace core
