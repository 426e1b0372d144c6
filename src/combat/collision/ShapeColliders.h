#pragma once
// The shape colliders: one box, one circle, or a box and a circle that count together (a hit
// on either is a hit). Each keeps its shape on the logic plane current as position, offset and
// sizes change, and answers the world's pair test by double dispatch: the world calls
// trigger.CollisionTest(receiver), which ends in the receiver's shape's Intersect with the
// trigger's shape as the argument.
//
// Placement (p = x and y of the position, o = offset):
//   Box2DCollider      box centre p + o, size `size`
//   Sphere2DCollider   circle centre p + o, radius `radius`
//   BoxSphereCollider  box centre p + o, size `boxSize`; circle centre p + sphereOffset (o does
//                      not move it), radius `radius`
#include "combat/collision/Collider.h"
#include "combat/collision/Shapes.h"
#include "core/Vector.h"

namespace combat {

class Box2DCollider : public Collider_ {
    ENGINE_COMPONENT(Box2DCollider)
public:
    Box2DCollider() = default;
    Box2DCollider(const Box2DCollider&) = default;
    template <class V>
    static void Fields(V& v) {
        Collider_::Fields(v);
        v("m_size", &Box2DCollider::m_size,
          ReadThrough<core::Vector2_, ReadVector2Field>([](Box2DCollider& c, const core::Vector2_& s) { c.size(s); }));
    }

    Box2D box() const { return m_box; }
    const core::Vector2_& size() const { return m_size; }
    // Stores; the box keeps its centre and takes the new width and height.
    void size(const core::Vector2_& v);
    // Rebuilds the box from the placement rule.
    void UpdateBox();

    bool CollisionTest(const Collider_& other) const override { return other.CollisionTest(m_box); }
    bool CollisionTest(const Box2D& other) const override { return m_box.Intersect(other); }
    bool CollisionTest(const Sphere2D& other) const override { return m_box.Intersect(other); }
    Bounds2D Bounds() const override { return Bounds2D::Of(m_box); }

protected:
    void OnCreated() override;
    void OnPositionChanged() override;
    void OnOffsetChanged() override { OnPositionChanged(); }

    core::Vector2_ m_size;
    Box2D m_box;
};

class Sphere2DCollider : public Collider_ {
    ENGINE_COMPONENT(Sphere2DCollider)
public:
    Sphere2DCollider() = default;
    Sphere2DCollider(const Sphere2DCollider&) = default;
    template <class V>
    static void Fields(V& v) {
        Collider_::Fields(v);
        v("m_radius", &Sphere2DCollider::m_radius,
          ReadThrough<double, ReadDoubleField>([](Sphere2DCollider& c, double r) { c.radius(r); }));
    }

    Sphere2D sphere() const { return m_sphere; }
    double radius() const { return m_radius; }
    void radius(double v);
    // Rebuilds the circle from the placement rule.
    void UpdatSphere();

    bool CollisionTest(const Collider_& other) const override { return other.CollisionTest(m_sphere); }
    bool CollisionTest(const Box2D& other) const override { return m_sphere.Intersect(other); }
    bool CollisionTest(const Sphere2D& other) const override { return m_sphere.Intersect(other); }
    Bounds2D Bounds() const override { return Bounds2D::Of(m_sphere); }

protected:
    void OnCreated() override;
    void OnPositionChanged() override;
    void OnOffsetChanged() override { OnPositionChanged(); }

    double m_radius = 0;
    Sphere2D m_sphere;
};

class BoxSphereCollider : public Collider_ {
    ENGINE_COMPONENT(BoxSphereCollider)
public:
    BoxSphereCollider() = default;
    BoxSphereCollider(const BoxSphereCollider&) = default;
    template <class V>
    static void Fields(V& v) {
        Collider_::Fields(v);
        v("m_boxSize", &BoxSphereCollider::m_boxSize,
          ReadThrough<core::Vector2_, ReadVector2Field>(
              [](BoxSphereCollider& c, const core::Vector2_& s) { c.boxSize(s); }));
        v("m_sphereOffset", &BoxSphereCollider::m_sphereOffset,
          ReadThrough<core::Vector2_, ReadVector2Field>(
              [](BoxSphereCollider& c, const core::Vector2_& o) { c.sphereOffset(o); }));
        v("m_radius", &BoxSphereCollider::m_radius,
          ReadThrough<double, ReadDoubleField>([](BoxSphereCollider& c, double r) { c.radius(r); }));
    }

    Box2D box() const { return m_box; }
    Sphere2D sphere() const { return m_sphere; }
    const core::Vector2_& boxSize() const { return m_boxSize; }
    // Stores; the box keeps its centre.
    void boxSize(const core::Vector2_& v);
    const core::Vector2_& sphereOffset() const { return m_sphereOffset; }
    // Stores and moves the circle to p + the new offset.
    void sphereOffset(const core::Vector2_& v);
    double radius() const { return m_radius; }
    void radius(double v);
    // Rebuilds both parts from the placement rule.
    void UpdateBoxSphere();

    // The box first; the circle only when the box misses.
    bool CollisionTest(const Collider_& other) const override {
        return other.CollisionTest(m_box) || other.CollisionTest(m_sphere);
    }
    bool CollisionTest(const Box2D& other) const override {
        return m_box.Intersect(other) || m_sphere.Intersect(other);
    }
    bool CollisionTest(const Sphere2D& other) const override {
        return m_box.Intersect(other) || m_sphere.Intersect(other);
    }
    Bounds2D Bounds() const override { return Bounds2D::Of(m_box).Union(Bounds2D::Of(m_sphere)); }

protected:
    void OnCreated() override;
    void OnPositionChanged() override;
    // The common offset moves the box only.
    void OnOffsetChanged() override;

    core::Vector2_ m_boxSize;
    core::Vector2_ m_sphereOffset;
    double m_radius = 0;
    Box2D m_box;
    Sphere2D m_sphere;
};

}  // namespace combat
