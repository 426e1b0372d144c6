#pragma once
// The rectangle transform of UI nodes: anchors in the parent's rectangle, a pivot, an
// anchored position and a size delta. The anchored position is the truth; the local
// position is derived from it and the parent's rectangle (x, y) plus its own z.
#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
    void SetAnchoredPosition3D(const Vector3& v) {
        anchoredPosition_ = {v.x, v.y};
        z_ = v.z;
    }
    // The size beyond the anchors' span.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own space (relative to the pivot): the parent's rectangle size
    // times the anchors' span plus the size delta. A node without a rectangle parent has
    // the size delta as its size, unless it is a root canvas: that one measures its screen (RootCanvas.h).
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors (the size delta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector3 localPosition() const override;
    void SetLocalPosition(const Vector3& p) override;

private:
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    float z_ = 0.0f;
};

}  // namespace engine
