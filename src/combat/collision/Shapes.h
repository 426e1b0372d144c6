#pragma once
// The two shapes of the collision world: an axis-aligned box and a circle on the logic plane
// (x along the level, y up), in double precision, copied by value.
//
// The overlap tests treat touching and empty shapes differently, and every pair test of the
// world ends in one of them, so the rules are exact:
//   box-box        strict on both axes (a shared edge or corner does not count); false when
//                  this box's width and height are both exactly 0, or when the other box's size
//                  counts as the zero vector (width^2 + height^2 below 9.99999944e-11)
//   circle-box     inclusive (touching counts); false for a radius of exactly 0 or a box size
//                  that counts as zero; box-circle is the same test after the box's exact check
//   circle-circle  strict; false when either radius is exactly 0
// Containment is strict on every side.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/Vector.h"
#include "engine/math/Vector.h"

namespace combat {

class Sphere2D;

class Box2D {
public:
    Box2D() = default;
    Box2D(const core::Vector2_& center, const core::Vector2_& size);
    Box2D(const core::Vector2_& center, double width, double height);
    Box2D(double x, double y, double width, double height) : m_x(x), m_y(y), m_width(width), m_height(height) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void x(double v) { m_x = v; }
    void y(double v) { m_y = v; }
    void width(double v) { m_width = v; }
    void height(double v) { m_height = v; }

    double leftEdge() const { return m_x - 0.5 * m_width; }
    double rightEdge() const { return m_x + 0.5 * m_width; }
    double topEdge() const { return m_y + 0.5 * m_height; }
    double bottomEdge() const { return m_y - 0.5 * m_height; }
    core::Vector2_ topLeft() const { return core::Vector2_(leftEdge(), topEdge()); }
    core::Vector2_ topRight() const { return core::Vector2_(rightEdge(), topEdge()); }
    core::Vector2_ bottomLeft() const { return core::Vector2_(leftEdge(), bottomEdge()); }
    core::Vector2_ bottomRight() const { return core::Vector2_(rightEdge(), bottomEdge()); }
    core::Vector2_ center_() const { return core::Vector2_(m_x, m_y); }
    core::Vector2_ size_() const { return core::Vector2_(m_width, m_height); }
    // Single precision, for presentation.
    engine::Vector2 center() const { return center_().ToEngine(); }
    engine::Vector2 size() const { return size_().ToEngine(); }

    void SetCenter(double x, double y) {
        m_x = x;
        m_y = y;
    }
    void SetCenter(const core::Vector2_& c) { SetCenter(c.x(), c.y()); }
    void SetSize(double width, double height) {
        m_width = width;
        m_height = height;
    }
    void SetSize(const core::Vector2_& s) { SetSize(s.x(), s.y()); }
    void Set(double x, double y, double width, double height) {
        SetCenter(x, y);
        SetSize(width, height);
    }
    void Set(const core::Vector2_& c, double width, double height) { Set(c.x(), c.y(), width, height); }
    void Set(const core::Vector2_& c, const core::Vector2_& s) { Set(c.x(), c.y(), s.x(), s.y()); }

    bool Intersect(const Box2D& other) const;
    bool Intersect(const Sphere2D& other) const;
    // `other` lies strictly inside this box.
    bool Contains(const Box2D& other) const;
    // This box lies strictly inside `other`.
    bool ContainsBy(const Box2D& other) const { return other.Contains(*this); }
    bool ContainsOrContained(const Box2D& other) const { return Contains(other) || ContainsBy(other); }
    // Width and height both exactly 0.
    bool emptyExactly() const { return m_width == 0.0 && m_height == 0.0; }
    // The size equals the zero vector under the double vector's equality.
    bool emptyNearly() const { return m_width * m_width + m_height * m_height < 9.99999944e-11; }

    // Field by field, exactly (NaN fields make boxes unequal).
    friend bool operator==(const Box2D& a, const Box2D& b) {
        return a.m_x == b.m_x && a.m_y == b.m_y && a.m_width == b.m_width && a.m_height == b.m_height;
    }
    friend bool operator!=(const Box2D& a, const Box2D& b) { return !(a == b); }
    // As == but NaN equals NaN.
    bool Equals(const Box2D& other) const;
    int32_t GetHashCode() const;
    // "(x, y, width, height)" with one decimal each.
    std::string ToString() const;
    // Each field in `format` ("F3", "0.00", ...).
    std::string ToString(std::string_view format) const;

private:
    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};

class Sphere2D {
public:
    Sphere2D() = default;
    Sphere2D(const core::Vector2_& center, double radius) : Sphere2D(center.x(), center.y(), radius) {}
    Sphere2D(double x, double y, double radius) : m_x(x), m_y(y), m_radius(radius) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double radius() const { return m_radius; }
    void x(double v) { m_x = v; }
    void y(double v) { m_y = v; }
    void radius(double v) { m_radius = v; }
    core::Vector2_ center_() const { return core::Vector2_(m_x, m_y); }
    engine::Vector2 center() const { return center_().ToEngine(); }

    void SetCenter(double x, double y) {
        m_x = x;
        m_y = y;
    }
    void SetCenter(const core::Vector2_& c) { SetCenter(c.x(), c.y()); }
    void Set(double x, double y, double radius) {
        SetCenter(x, y);
        m_radius = radius;
    }
    void Set(const core::Vector2_& c, double radius) { Set(c.x(), c.y(), radius); }

    bool Intersect(const Box2D& other) const;
    bool Intersect(const Sphere2D& other) const;
    // The point's distance from the centre is at most the radius.
    bool Contains(const core::Vector2_& point) const;

    friend bool operator==(const Sphere2D& a, const Sphere2D& b) {
        return a.m_x == b.m_x && a.m_y == b.m_y && a.m_radius == b.m_radius;
    }
    friend bool operator!=(const Sphere2D& a, const Sphere2D& b) { return !(a == b); }
    bool Equals(const Sphere2D& other) const;
    int32_t GetHashCode() const;
    // "(x, y, radius)" with one decimal each.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    double m_x = 0, m_y = 0, m_radius = 0;
};

// An axis-aligned extent holding a shape, for rejecting pairs before their exact test. The
// default holds everything.
struct Bounds2D {
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double left = -kInfinity, bottom = -kInfinity, right = kInfinity, top = kInfinity;

    static Bounds2D Of(const Box2D& b) { return {b.leftEdge(), b.bottomEdge(), b.rightEdge(), b.topEdge()}; }
    static Bounds2D Of(const Sphere2D& s) {
        return {s.x() - s.radius(), s.y() - s.radius(), s.x() + s.radius(), s.y() + s.radius()};
    }
    Bounds2D Union(const Bounds2D& o) const;
    // Grown by a margin far beyond the rounding of the overlap tests, so that padded bounds
    // lying apart prove that no overlap test between the shapes can succeed.
    Bounds2D Padded() const;
    // Apart on an axis; NaN bounds are never apart.
    static bool Apart(const Bounds2D& a, const Bounds2D& b) {
        return a.right < b.left || b.right < a.left || a.top < b.bottom || b.top < a.bottom;
    }
};

}  // namespace combat
