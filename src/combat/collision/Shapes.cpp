/*
 * Decides overlap and containment between boxes and circles, and supplies their equality, hashes,
 * text and bounds. The box-circle pair has a single implementation, in Sphere2D, to which the box
 * forwards after its own checks. Bounds are merged and padded here for the cheap rejection that
 * comes before these exact tests.
 */
#include "combat/collision/Shapes.h"

#include <cmath>
#include <cstring>

#include "core/text/Format.h"

namespace combat {

namespace {

// The runtime's hash of a double: both zeros hash alike, otherwise the two halves of the bits.
int32_t HashOf(double v) {
    // The sign bit of -0.0 would otherwise give it another hash than 0.0, though SameValue holds
    // them equal.
    if (v == 0.0) return 0;
    int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // For 1.0 the low half is 0 and the high half 0x3FF00000, so the hash is 0x3FF00000.
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
}

// Shifts as unsigned, so negative hashes and bits pushed past the top stay well defined.
int32_t ShiftLeft(int32_t v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) << n); }

// Double equality as the runtime's Equals has it: NaN equals NaN.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::string Field(double v, std::string_view format) {
    std::string out;
    // When the format is refused, the plain text replaces whatever was written to out.
    if (!util::FormatFunctions::TryFormatValue(util::FormatArg(v), format, out)) out = util::FormatFunctions::ToText(v);
    return out;
}

}  // namespace

Box2D::Box2D(const core::Vector2_& center, const core::Vector2_& size)
    : m_x(center.x()), m_y(center.y()), m_width(size.x()), m_height(size.y()) {}

Box2D::Box2D(const core::Vector2_& center, double width, double height)
    : m_x(center.x()), m_y(center.y()), m_width(width), m_height(height) {}

bool Box2D::Intersect(const Box2D& other) const {
    // The two emptiness checks differ, so the order of the pair matters: a box of 1e-6 by 1e-6 in
    // the middle of a 2 by 2 box hits it as the subject, but is missed as the argument. A box with
    // only one side of 0 can still hit.
    if (emptyExactly()) return false;
    if (other.emptyNearly()) return false;
    return rightEdge() > other.leftEdge() && leftEdge() < other.rightEdge() && topEdge() > other.bottomEdge() &&
           bottomEdge() < other.topEdge();
}

bool Box2D::Intersect(const Sphere2D& other) const {
    if (emptyExactly()) return false;
    if (other.radius() == 0.0) return false;
    // Here this box becomes the argument, so it must also pass the near-zero size check.
    return other.Intersect(*this);
}

bool Box2D::Contains(const Box2D& other) const {
    // No emptiness check: a box without size can be contained, while an equal box is not.
    return leftEdge() < other.leftEdge() && rightEdge() > other.rightEdge() && topEdge() > other.topEdge() &&
           bottomEdge() < other.bottomEdge();
}

bool Box2D::Equals(const Box2D& other) const {
    return SameValue(m_x, other.m_x) && SameValue(m_y, other.m_y) && SameValue(m_width, other.m_width) &&
           SameValue(m_height, other.m_height);
}

int32_t Box2D::GetHashCode() const {
    return HashOf(m_x) ^ ShiftLeft(HashOf(m_y), 2) ^ (HashOf(m_width) >> 2) ^ (HashOf(m_height) >> 1);
}

std::string Box2D::ToString() const {
    return util::FormatFunctions::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", m_x, m_y, m_width, m_height);
}

std::string Box2D::ToString(std::string_view format) const {
    return "(" + Field(m_x, format) + ", " + Field(m_y, format) + ", " + Field(m_width, format) + ", " +
           Field(m_height, format) + ")";
}

bool Sphere2D::Intersect(const Box2D& other) const {
    const double r = m_radius;
    if (r == 0.0) return false;
    if (other.emptyNearly()) return false;
    // Distances are absolute, which folds the four quadrants around the box's centre into one.
    const double dx = std::fabs(m_x - other.x());
    const double dy = std::fabs(m_y - other.y());
    const double hw = 0.5 * other.width();
    const double hh = 0.5 * other.height();
    if (dx > hw + r) return false;
    if (dy > hh + r) return false;
    // The centre lies within the box's width, so the height check above has already settled the
    // overlap.
    if (dx <= hw) return true;
    if (dy <= hh) return true;
    // Only the corner is left. For a 4 by 2 box at the origin and radius 1, a centre at (2.9, 1.9)
    // passes both range checks, but 0.81 + 0.81 exceeds 1, so it misses; (2.5, 1.5) gives 0.5 and
    // hits.
    const double cx = dx - hw;
    const double cy = dy - hh;
    return cx * cx + cy * cy <= r * r;
}

bool Sphere2D::Intersect(const Sphere2D& other) const {
    if (m_radius == 0.0 || other.m_radius == 0.0) return false;
    const double dx = m_x - other.m_x;
    const double dy = m_y - other.m_y;
    const double r = m_radius + other.m_radius;
    // Compares squares to spare the root; radii 1 and 2 at distance 3 give 9 < 9, a miss.
    return dx * dx + dy * dy < r * r;
}

// A radius of 0 is not rejected here, so such a circle contains its own centre.
bool Sphere2D::Contains(const core::Vector2_& point) const { return (point - center_()).magnitude() <= m_radius; }

bool Sphere2D::Equals(const Sphere2D& other) const {
    return SameValue(m_x, other.m_x) && SameValue(m_y, other.m_y) && SameValue(m_radius, other.m_radius);
}

int32_t Sphere2D::GetHashCode() const { return HashOf(m_x) ^ ShiftLeft(HashOf(m_y), 2) ^ (HashOf(m_radius) >> 2); }

std::string Sphere2D::ToString() const {
    return util::FormatFunctions::Format("({0:F1}, {1:F1}, {2:F1})", m_x, m_y, m_radius);
}

std::string Sphere2D::ToString(std::string_view format) const {
    return "(" + Field(m_x, format) + ", " + Field(m_y, format) + ", " + Field(m_radius, format) + ")";
}

// The result also covers any gap between the two extents, so meeting it does not prove a hit on
// either shape.
Bounds2D Bounds2D::Union(const Bounds2D& o) const {
    return {left < o.left ? left : o.left, bottom < o.bottom ? bottom : o.bottom, right > o.right ? right : o.right,
            top > o.top ? top : o.top};
}

Bounds2D Bounds2D::Padded() const {
    // The margin grows with the coordinate, as rounding does, and the 1.0 keeps it above zero at
    // the origin: 1e-9 at 0, about 1e-6 at 1000. Infinite edges stay infinite.
    auto pad = [](double v) { return 1e-9 * (1.0 + std::fabs(v)); };
    return {left - pad(left), bottom - pad(bottom), right + pad(right), top + pad(top)};
}

}  // namespace combat
