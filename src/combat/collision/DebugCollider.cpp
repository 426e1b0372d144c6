/*
 * Keeps copies of the followed collider's box and circle and draws them as one strip of a line
 * renderer. LateUpdate compares the copies with the collider, sets the line's visibility and
 * redraws after a change; some setters redraw at once from the same copies. Until
 * CreateLineRenderer has run there is no line, and the setters only store their values.
 */
#include "combat/collision/DebugCollider.h"

#include <cmath>
#include <vector>

#include "combat/collision/ShapeColliders.h"
#include "core/Mathd.h"
#include "core/Root.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"

namespace combat {

DebugCollider::DebugCollider(const DebugCollider& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }

void DebugCollider::drawCollider(bool v) {
    m_drawCollider = v;
    if (!m_line) return;
    m_line->SetEnabled(v);
    // Drawing comes after enabling because it switches the line off again when both shapes are
    // empty.
    DrawCollider();
}

void DebugCollider::smooth(float v) {
    m_smooth = v;
    ApplyWidth();
    DrawCollider();
}

void DebugCollider::lineWidth(float v) {
    m_lineWidth = v;
    ApplyWidth();
}

void DebugCollider::color(const engine::Color& v) {
    m_color = v;
    if (!m_line) return;
    m_line->startColor = m_line->endColor = v;
}

void DebugCollider::ApplyWidth() {
    if (m_line) m_line->startWidth = m_line->endWidth = m_lineWidth;
}

void DebugCollider::CreateLineRenderer() {
    auto go = gameObject();
    if (!go) return;
    m_line = go->GetOrAddComponent<engine::LineRenderer>();
    m_line->SetEnabled(false);
    m_line->receiveShadows = false;
    m_line->shadowCastingMode = engine::ShadowCastingMode::Off;
    m_line->startColor = m_line->endColor = m_color;
    m_line->useWorldSpace = true;
    m_line->SetSharedMaterial(std::make_shared<engine::Material>(kLineShader));
    ApplyWidth();
}

// The collider is held weakly, so drawing does not keep it alive. Once it is gone or destroyed,
// the object is searched again and the result, even none, replaces the old one.
std::shared_ptr<Collider_> DebugCollider::FollowedCollider() {
    auto c = m_collider.lock();
    if (c && c->exists()) return c;
    auto go = gameObject();
    c = go ? go->GetComponent<Collider_>() : nullptr;
    m_collider = c;
    return c;
}

// False covers both unchanged shapes and a missing or disabled collider, so LateUpdate tests
// visibility separately. A collider with a single shape updates only its own copy.
bool DebugCollider::CheckCollider() {
    auto c = FollowedCollider();
    if (!c || !c->enabled()) return false;
    if (auto* both = dynamic_cast<BoxSphereCollider*>(c.get())) {
        if (both->box() == m_box && both->sphere() == m_sphere) return false;
        m_box = both->box();
        m_sphere = both->sphere();
        return true;
    }
    if (auto* box = dynamic_cast<Box2DCollider*>(c.get())) {
        if (box->box() == m_box) return false;
        m_box = box->box();
        return true;
    }
    if (auto* circle = dynamic_cast<Sphere2DCollider*>(c.get())) {
        if (circle->sphere() == m_sphere) return false;
        m_sphere = circle->sphere();
        return true;
    }
    return false;
}

void DebugCollider::LateUpdate() {
    if (!m_line) return;
    // Runs first because it also refreshes m_collider, which the next line locks.
    const bool changed = CheckCollider();
    auto c = m_collider.lock();
    const bool show = !core::Root::hideAllColliders && m_drawCollider && c && c->exists() && c->enabled();
    m_line->SetEnabled(show);
    if (changed && show) {
        ApplyWidth();
        DrawCollider();
    }
}

void DebugCollider::DrawCollider() {
    if (!m_line) return;
    // The strip is emptied first because DrawSphere appends to the points already there. For the
    // same reason the box is drawn before the circle: DrawBox replaces the whole strip.
    m_line->SetPositionCount(0);
    const bool noBox = m_box.size_() == core::Vector2_::zero;
    const bool noCircle = m_sphere.radius() == 0.0;
    if (noBox && noCircle) {
        m_line->SetEnabled(false);
        return;
    }
    if (!noBox) DrawBox();
    if (!noCircle) DrawSphere();
}

void DebugCollider::DrawBox() {
    const engine::Vector3 bl(static_cast<float>(m_box.leftEdge()), static_cast<float>(m_box.bottomEdge()), 0.0f);
    const engine::Vector3 tl(static_cast<float>(m_box.leftEdge()), static_cast<float>(m_box.topEdge()), 0.0f);
    const engine::Vector3 tr(static_cast<float>(m_box.rightEdge()), static_cast<float>(m_box.topEdge()), 0.0f);
    const engine::Vector3 br(static_cast<float>(m_box.rightEdge()), static_cast<float>(m_box.bottomEdge()), 0.0f);
    // A box's twelve edges as one strip: front face, then the back face with the edges between
    // them; the depth is 0, so back and front coincide.
    m_line->SetPositions({bl, tl, tr, br, bl, bl, tl, tl, tl, tr, tr, tr, br, br, br, bl});
}

void DebugCollider::DrawSphere() {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(m_smooth > 0.0f)) return;
    const double step = static_cast<double>(m_smooth);
    // The extra point closes the circle: a step of 0.25 gives 4 + 1 points at 0, 90, 180, 270 and
    // 360 degrees.
    const int32_t n = core::Mathd::ToInt32(1.0 / step) + 1;
    std::vector<engine::Vector3> points = m_line->positions();
    points.reserve(points.size() + static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const double angle = 2.0 * core::Mathd::PI * step * k;
        points.emplace_back(static_cast<float>(m_sphere.x() + m_sphere.radius() * std::cos(angle)),
                            static_cast<float>(m_sphere.y() + m_sphere.radius() * std::sin(angle)), 0.0f);
    }
    m_line->SetPositions(points);
}

}  // namespace combat
