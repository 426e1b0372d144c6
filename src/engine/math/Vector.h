/*
 * Small value types of two, three and four floats, all zero by default, with their arithmetic
 * inline and the heavier functions defined in Vector.cpp. Implicit constructors link them: Vector2
 * and Vector3 convert both ways, and Vector3 widens to Vector4. Operators are free functions that
 * return new values, and the compound forms are built on the binary ones. Multiplying by operator*
 * takes a scalar; the component-wise product is Scale.
 */
#pragma once
// Single-precision vectors of the scene model. Equality is exact (bit-for-bit agreement
// matters more here than tolerance); use Approximately for a tolerant test.
#include <string>

namespace engine {

// Declared early because a Vector2 constructor names Vector3 before that type is defined.
struct Vector3;

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    inline Vector2(const Vector3& v);  // drops z

    // Index 0 is x and every other value is y, so callers must keep i to 0 or 1. The reference
    // lets v[1] = 3 write y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    // Needs no square root; when comparing with a length, square that length too, as
    // Vector3::ClampMagnitude does.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    Vector2 normalized() const;

    static Vector2 zero() { return {0, 0}; }
    static Vector2 one() { return {1, 1}; }
    static Vector2 up() { return {0, 1}; }
    static Vector2 right() { return {1, 0}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    // Multiplies x by x and y by y; use Dot for the scalar product.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static bool Approximately(Vector2 a, Vector2 b, float eps = 1e-5f);
    // "(x, y)" with one decimal.
    std::string ToString() const;
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, so {3, 4} works where a Vector3 is expected.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit, as is the conversion back to Vector2. An expression that mixes the two, such as
    // Vector2 + Vector3, therefore fits both operator sets equally well and does not compile until
    // one side is converted explicitly.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    // 0 is x, 1 is y and every other index is z, so callers must keep i within 0..2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    Vector3 normalized() const;
    // Changes this vector in place, whereas the static overload taking a vector returns a new one.
    // A vector too short to normalise becomes zero.
    void Normalize() { *this = normalized(); }

    static Vector3 zero() { return {0, 0, 0}; }
    static Vector3 one() { return {1, 1, 1}; }
    static Vector3 up() { return {0, 1, 0}; }
    static Vector3 down() { return {0, -1, 0}; }
    static Vector3 right() { return {1, 0, 0}; }
    static Vector3 left() { return {-1, 0, 0}; }
    // These constants fix the axis convention: x right, y up, z forward.
    static Vector3 forward() { return {0, 0, 1}; }
    static Vector3 back() { return {0, 0, -1}; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(right, up) is (0, 0, 1), which is forward,
    // and swapping them gives back. Parallel or zero inputs give the zero vector.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // Unsigned angle in degrees between two directions (0 when either is zero).
    static float Angle(const Vector3& from, const Vector3& to);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // Use this rather than == for computed values, where rounding rarely leaves exact matches.
    static bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f);
    // The default vector text: "(x, y, z)" with one decimal each.
    std::string ToString() const;
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Implicit with w = 0, so a Vector3 can be added to a Vector4 and leaves its w alone. Pass w_
    // when another value is needed.
    constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // w counts towards the length like the other components.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const;
    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    std::string ToString() const;
};

// The body has to wait until here because it reads members of Vector3, which must be a complete
// type by then.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Vector2 operators
inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
// Does not test s: dividing by zero gives infinities or NaN, so callers check the length first, as
// normalized() does.
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

// Vector3 operators
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// The sum is complete before a is assigned, so v += v works although b then refers to the same
// object.
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
// s is a copy, so v /= v.x divides every component by the old x.
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
// Float comparison rules apply: 0 equals -0, and a vector holding NaN is not equal even to itself.
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Vector4 operators
inline Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// Compares w too, so vectors that differ only in w are unequal.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
