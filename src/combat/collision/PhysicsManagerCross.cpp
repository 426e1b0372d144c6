// The swept tests of the collision world: where a shape moving in a straight line meets a
// target shape. All arithmetic is the double vector's, in the written order.
#include "combat/collision/PhysicsManager.h"
#include "core/Mathd.h"

namespace combat {

using core::Mathd;
using core::Vector2_;

namespace {

// The box's centre at the moment its leading edge reaches a face of `other`, found by moving
// the centre point against the target grown by the box's size (relative to the start c).
bool SweepBox(const Box2D& box, const Box2D& other, const Vector2_& tp, Vector2_& hit) {
    const Vector2_ c = box.center_();
    const Vector2_ d = tp - c;
    const Box2D t(other.center_() - c, other.width() + box.width(), other.height() + box.height());
    const double left = t.leftEdge(), right = t.rightEdge(), top = t.topEdge(), bottom = t.bottomEdge();
    const double minX = Mathd::Min(d.x(), 0.0), maxX = Mathd::Max(d.x(), 0.0);
    const double minY = Mathd::Min(d.y(), 0.0), maxY = Mathd::Max(d.y(), 0.0);
    const double ex = Mathd::MinForAbs(left, right);  // the nearer vertical face; right on a tie
    const double ey = Mathd::MinForAbs(top, bottom);  // the nearer horizontal face; bottom on a tie

    auto verticalFace = [&] {
        if (!(minX < ex && ex < maxX)) return false;
        const double y = ex * (d.y() / d.x());
        if (!(bottom < y && y < top)) return false;
        hit = Vector2_(ex, y) + c;
        return true;
    };
    auto horizontalFace = [&] {
        if (!(minY < ey && ey < maxY)) return false;
        const double x = (ey * d.x()) / d.y();
        if (!(left < x && x < right)) return false;
        hit = Vector2_(x, ey) + c;
        return true;
    };
    // Starting within the target's horizontal span, the horizontal faces come first.
    if (left < 0.0 && right > 0.0) return horizontalFace() || verticalFace();
    return verticalFace() || horizontalFace();
}

// Whether the path from `from` along `dir` passes strictly closer than r to the origin.
bool PathPassesWithin(const Vector2_& from, const Vector2_& dir, double r) {
    const Vector2_ end = from + dir;
    const double cross = from.x() * end.y() - end.x() * from.y();
    return r * r * dir.sqrMagnitude() - cross * cross > 0.0;
}

// The way from `from` to the point of its path nearest the origin lies ahead and within dir.
bool NearestPointAhead(const Vector2_& p, const Vector2_& dir) {
    return p.magnitude() <= dir.magnitude() && Vector2_::Dot(p, dir) > 0.0;
}

}  // namespace

bool PhysicsManager::Cross(const Box2D& box, const Box2D& other, const Vector2_& tp, Vector2_& hit) {
    if (box.Intersect(other)) return true;
    return SweepBox(box, other, tp, hit);
}

bool PhysicsManager::Cross(const Sphere2D& sphere, const Box2D& other, const Vector2_& tp, Vector2_& hit) {
    if (sphere.Intersect(other)) return true;
    const double side = sphere.radius() + sphere.radius();
    return Cross(Box2D(sphere.center_(), side, side), other, tp, hit);
}

bool PhysicsManager::Cross(const Sphere2D& sphere, const Sphere2D& other, const Vector2_& tp, Vector2_& hit) {
    if (sphere.Intersect(other)) return true;
    const Vector2_ oc = other.center_();
    const Vector2_ a = tp - oc;
    const Vector2_ b = sphere.center_() - oc;
    const Vector2_ dir = a - b;
    const double r = other.radius() + sphere.radius();
    if (PathPassesWithin(b, dir, r)) {
        const Vector2_ p = Vector2_::Project(-b, dir.normalized());
        if (NearestPointAhead(p, dir)) {
            // the closest approach, not the first contact
            hit = b + p + oc;
            return true;
        }
    }
    // The end position against the grown circle: the moving radius counts twice here.
    if (Sphere2D(a, sphere.radius()).Intersect(Sphere2D(0.0, 0.0, r))) {
        hit = a + oc;
        return true;
    }
    return false;
}

bool PhysicsManager::Cross(const Box2D& box, const Sphere2D& other, const Vector2_& tp, Vector2_& hit) {
    if (box.Intersect(other)) return true;
    const Vector2_ oc = other.center_();
    const Vector2_ a = tp - oc;
    const Vector2_ b = box.center_() - oc;
    const Vector2_ dir = a - b;
    const Vector2_ u = dir.normalized();
    const Box2D rel(b, box.width(), box.height());
    const Vector2_ corners[] = {rel.topLeft(), rel.bottomRight(), rel.topRight(), rel.bottomLeft()};
    for (const Vector2_& k : corners) {
        if (!PathPassesWithin(k, dir, other.radius())) continue;
        if (!NearestPointAhead(Vector2_::Project(-k, u), dir)) continue;
        // the point of the centre's path nearest the circle's centre
        hit = b + Vector2_::Project(-b, u) + oc;
        return true;
    }
    // Only the corner paths and the end position count.
    if (Box2D(a, box.width(), box.height()).Intersect(Sphere2D(0.0, 0.0, other.radius()))) {
        hit = a + oc;
        return true;
    }
    return false;
}

}  // namespace combat
