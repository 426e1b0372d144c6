#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RootCanvas.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    auto p = std::dynamic_pointer_cast<RectTransform>(parent());
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::ParentSize() const { return ParentRect().size(); }

Rect RectTransform::rect() const {
    auto p = std::dynamic_pointer_cast<RectTransform>(parent());
    const Vector2 ps = p ? p->rect().size() : Vector2{};
    Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    // Without a rectangle parent, a root canvas on the object sizes it to the screen.
    if (const auto owner = p ? nullptr : gameObject())
        if (const auto driven = RootCanvasSize(*owner)) size = *driven;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                    anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    anchoredPosition_ = Vector2{p.x, p.y} - AnchorReference();
    z_ = p.z;
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 ps = ParentSize();
    sizeDelta_[i] = size - ps[i] * (anchorMax_[i] - anchorMin_[i]);
}

}  // namespace engine
