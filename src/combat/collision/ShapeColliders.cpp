/*
 * Moves each collider's box or circle to follow its stored sizes, offsets and position. Size and
 * radius setters change the shape in place, the Update methods rebuild it from the stored fields,
 * and both end in ShapeChanged. The position hooks only move centres and make no ShapeChanged call
 * of their own.
 */
#include "combat/collision/ShapeColliders.h"

namespace combat {

namespace {

core::Vector2_ PlaneOf(const core::Vector3_& p) { return core::Vector2_(p.x(), p.y()); }

}  // namespace

// --- Box2DCollider ---

void Box2DCollider::size(const core::Vector2_& v) {
    // Kept beside the box because UpdateBox rebuilds from m_size; a size set on m_box alone would
    // be lost there.
    m_size = v;
    m_box.SetSize(v);
    ShapeChanged();
}

void Box2DCollider::UpdateBox() {
    m_box.Set(PlaneOf(position()) + offset(), m_size);
    ShapeChanged();
}

void Box2DCollider::OnCreated() {
    Collider_::OnCreated();
    // A copied collider starts with its source's box, so the box is placed anew from this one's
    // own position.
    UpdateBox();
    lastCheckPosition = position();
}

void Box2DCollider::OnPositionChanged() { m_box.SetCenter(PlaneOf(position()) + offset()); }

// --- Sphere2DCollider ---

void Sphere2DCollider::radius(double v) {
    m_radius = v;
    m_sphere.radius(v);
    ShapeChanged();
}

void Sphere2DCollider::UpdatSphere() {
    m_sphere.Set(PlaneOf(position()) + offset(), m_radius);
    ShapeChanged();
}

void Sphere2DCollider::OnCreated() {
    Collider_::OnCreated();
    UpdatSphere();
    lastCheckPosition = position();
}

void Sphere2DCollider::OnPositionChanged() { m_sphere.SetCenter(PlaneOf(position()) + offset()); }

// --- BoxSphereCollider ---

void BoxSphereCollider::boxSize(const core::Vector2_& v) {
    m_boxSize = v;
    m_box.SetSize(v);
    ShapeChanged();
}

void BoxSphereCollider::sphereOffset(const core::Vector2_& v) {
    m_sphereOffset = v;
    // At position (10, 2) with v = (1, 3) the centre becomes (11, 5), whatever offset() holds.
    m_sphere.SetCenter(PlaneOf(position()) + v);
    ShapeChanged();
}

void BoxSphereCollider::radius(double v) {
    m_radius = v;
    m_sphere.radius(v);
    ShapeChanged();
}

void BoxSphereCollider::UpdateBoxSphere() {
    const core::Vector2_ p = PlaneOf(position());
    m_box.Set(p + offset(), m_boxSize);
    m_sphere.Set(p + m_sphereOffset, m_radius);
    ShapeChanged();
}

void BoxSphereCollider::OnCreated() {
    Collider_::OnCreated();
    UpdateBoxSphere();
    lastCheckPosition = position();
}

void BoxSphereCollider::OnPositionChanged() {
    const core::Vector2_ p = PlaneOf(position());
    m_box.SetCenter(p + offset());
    m_sphere.SetCenter(p + m_sphereOffset);
}

void BoxSphereCollider::OnOffsetChanged() { m_box.SetCenter(PlaneOf(position()) + offset()); }

}  // namespace combat
