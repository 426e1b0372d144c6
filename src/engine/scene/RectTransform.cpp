/*
 * Works out a UI node's rectangle and local position from its anchors, pivot, size delta and
 * anchored position. Nothing derived is stored: each query climbs through the rectangle parents
 * and computes the result again, so a parent's change shows at once. The member functions find the
 * parent's rectangle and pass it to the free functions, which a caller that already has it can use
 * directly. The setters work backwards, changing only the stored values.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/PlacementWithin.h"
#include "engine/ui/RootCanvas.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    auto p = std::dynamic_pointer_cast<RectTransform>(parent());
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::ParentSize() const { return ParentRect().size(); }

Rect RectTransform::rect() const {
    if (const auto p = std::dynamic_pointer_cast<RectTransform>(parent())) {
        const Rect parentRect = p->rect();
        return RectWithin(*this, &parentRect);
    }
    return RectWithin(*this, nullptr);
}

Rect RectWithin(const RectTransform& rect, const Rect* parentRect) {
    const Vector2 ps = parentRect ? parentRect->size() : Vector2{};
    const Vector2 lo = rect.anchorMin(), hi = rect.anchorMax(), delta = rect.sizeDelta(), pivot = rect.pivot();
    // For a parent 200 wide, anchors 0 to 1 and a delta of -20 give 180; with pivot 0.5 the
    // rectangle then starts at x = -90.
    Vector2 size{ps.x * (hi.x - lo.x) + delta.x, ps.y * (hi.y - lo.y) + delta.y};
    // Without a rectangle parent, a root canvas on the object sizes it to the screen.
    if (const auto owner = parentRect ? nullptr : rect.gameObject())
        if (const auto driven = RootCanvasSize(*owner)) size = *driven;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {

// The point of the parent's rectangle the anchored position is measured from.
Vector2 AnchorPoint(const RectTransform& rect, const Rect& pr) {
    const Vector2 lo = rect.anchorMin(), hi = rect.anchorMax(), pivot = rect.pivot();
    // The pivot picks the point between the anchors: anchors 0 to 1 with pivot 0.25 give 0.25,
    // which in a parent spanning -100 to 100 is -50.
    const Vector2 a{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

}  // namespace

Vector2 RectTransform::AnchorReference() const { return AnchorPoint(*this, ParentRect()); }

Vector3 RectTransform::localPosition() const { return LocalPositionWithin(*this, ParentRect()); }

Vector3 LocalPositionWithin(const RectTransform& rect, const Rect& parentRect) {
    const Vector3 anchored = rect.anchoredPosition3D();
    const Vector2 p = AnchorPoint(rect, parentRect) + Vector2{anchored.x, anchored.y};
    return {p.x, p.y, anchored.z};
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    // The inverse of LocalPositionWithin, so the position read back matches while the parent's
    // rectangle and the anchors stay as they are.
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
    // In a parent 200 wide with anchors 0 to 1, asking for 150 stores a delta of -50.
    sizeDelta_[i] = size - ps[i] * (anchorMax_[i] - anchorMin_[i]);
}

}  // namespace engine
