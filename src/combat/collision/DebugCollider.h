#pragma once
// Draws the outline of the logic collider on the same scene object with a line renderer, for
// debugging. It starts disabled (something enables it to draw) and redraws only when the
// collider's shapes changed; without a line renderer (CreateLineRenderer) it keeps its
// settings and draws nothing. A step that is not positive draws no circle. Points are in world space at z = 0: a box as a 16-point strip
// from its bottom-left corner (the outline of a box of depth 0, so edges repeat), then a
// circle as 1/smooth + 1 points (truncated) from angle 0 round the centre.
#include <memory>

#include "combat/collision/Collider.h"
#include "combat/collision/Shapes.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/LineRenderer.h"

namespace combat {

class DebugCollider : public engine::Component {
    ENGINE_COMPONENT(DebugCollider)
public:
    DebugCollider() = default;
    DebugCollider(const DebugCollider& o);
    // The settings, each written through its setter; the followed shapes are copied, never written in templates.
    template <class V>
    static void Fields(V& v) {
        v("m_drawCollider", &DebugCollider::m_drawCollider,
          [](DebugCollider& d, bool value) { d.drawCollider(value); });
        v("m_smooth", &DebugCollider::m_smooth, [](DebugCollider& d, float value) { d.smooth(value); });
        v("m_lineWidth", &DebugCollider::m_lineWidth, [](DebugCollider& d, float value) { d.lineWidth(value); });
        v("m_color", &DebugCollider::m_color, [](DebugCollider& d, const engine::Color& value) { d.color(value); });
        v("m_box", &DebugCollider::m_box, engine::kNotInTemplate);
        v("m_sphere", &DebugCollider::m_sphere, engine::kNotInTemplate);
    }

    // The shader of the line's material.
    static constexpr const char* kLineShader = "Mobile/Particles/Alpha Blended";

    bool drawCollider() const { return m_drawCollider; }
    // Stores; with a line renderer, shows it exactly when true and redraws.
    void drawCollider(bool v);
    float smooth() const { return m_smooth; }
    // Stores the step between circle points (a fraction of a turn), applies the width, redraws.
    void smooth(float v);
    float lineWidth() const { return m_lineWidth; }
    // Stores and applies to both ends of the line.
    void lineWidth(float v);
    const engine::Color& color() const { return m_color; }
    // Stores and, with a line renderer, applies to both ends.
    void color(const engine::Color& v);
    std::shared_ptr<engine::LineRenderer> line() const { return m_line; }

    // Takes or adds the line renderer on the object, disabled, with no shadows, the colour and
    // width at both ends, world-space points and a new material of the line shader.
    void CreateLineRenderer();
    // Takes over the followed collider's shapes; true when they differ from the last drawn.
    bool CheckCollider();
    void DrawCollider();

    void Start() override { SetEnabled(false); }
    void LateUpdate() override;

private:
    std::shared_ptr<Collider_> FollowedCollider();
    void ApplyWidth();
    void DrawBox();
    void DrawSphere();

    bool m_drawCollider = true;
    float m_smooth = 0.01f;
    float m_lineWidth = 0.005f;
    engine::Color m_color = engine::Color::green();
    Box2D m_box;
    Sphere2D m_sphere;
    std::shared_ptr<engine::LineRenderer> m_line;
    std::weak_ptr<Collider_> m_collider;
};

}  // namespace combat
