#pragma once
// A line renderer record: the points of one polyline, its colours and widths at both ends,
// whether the points are in world space and the shadow switches. Nothing is drawn; the
// points are kept for whoever inspects them.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Renderer.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool useWorldSpace = true;
    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops the points beyond the count (negative: 0).
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // Ignored for an index outside the points.
    void SetPosition(int index, const Vector3& position);
    // Replaces every point.
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
