/*
 * Builds the run for each tween kind: the two ends are picked by direction, the start value is
 * written at once and the returned run writes the values after it. A null return means there is
 * nothing to animate, and the target keeps its value. Runs hold their target weakly, so one
 * destroyed midway just stops receiving values. The position and size kinds rely on the rectangle
 * already held in `m_rc` and don't look it up themselves.
 */
#include "ui/tween/TweenKinds.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

std::shared_ptr<engine::Graphic> TweenColor::graphic() { return CachedComponent<false>(m_graphic, *this); }

std::shared_ptr<engine::Tween> TweenColor::OnTween() {
    auto g = graphic();
    if (!g) return nullptr;
    const auto ends = TweenEnds<engine::Color>::Of(from, to, g->color(), currentAsFrom, m_forward);
    return RunOn(g, ends.start, ends.end, [](engine::Graphic& x, const engine::Color& v) { x.SetColor(v); });
}

void TweenColor::OnReset() {
    TweenBase::OnReset();
    // Uses the cached graphic without a new lookup, so a reset before the first run changes no
    // colour. `resetType` stays 0 for this kind, so the colour is put back here.
    if (auto g = m_graphic.lock()) g->SetColor(from);
}

std::shared_ptr<engine::Image> TweenFillAmount::image() { return CachedComponent<true>(m_image, *this); }

std::shared_ptr<engine::Tween> TweenFillAmount::OnTween() {
    auto img = image();
    if (!img) return nullptr;
    // With from 0, to 1 and a current fill of 0.4, currentAsFrom runs 0.4 to 1 forward and 0.4 to
    // 0 backward.
    const auto ends = TweenEnds<float>::Of(from, to, img->fillAmount(), currentAsFrom, m_forward);
    return RunOn(img, ends.start, ends.end, [](engine::Image& x, float v) { x.SetFillAmount(v); });
}

void TweenFillAmount::OnReset() {
    TweenBase::OnReset();
    if (auto img = m_image.lock()) img->SetFillAmount(from);
}

std::shared_ptr<engine::Tween> TweenScale::OnTween() {
    auto go = gameObject();
    if (!go) return nullptr;
    if (startVisible) go->SetActive(true);
    auto t = go->transform();
    const auto ends = TweenEnds<engine::Vector3>::Of(from, to, t->localScale(), currentAsFrom, m_forward);
    return RunOn(t, ends.start, ends.end, [](engine::Transform& x, const engine::Vector3& v) { x.SetLocalScale(v); });
}

std::shared_ptr<engine::Tween> TweenPosition::OnTween() {
    auto rc = m_rc.lock();
    if (!rc || (lockX && lockY)) return nullptr;
    const engine::Vector2 current = rc->anchoredPosition();
    const engine::Vector2 target = toAsAdditive ? from + to : to;
    auto ends = TweenEnds<engine::Vector2>::Of(from, target, current, currentAsFrom, m_forward);
    // The setter writes both axes, so a locked axis gets its current value at both ends. With
    // lockX, a current x of 30 and a run from (0, 0) to (100, 50), the element moves from (30, 0)
    // to (30, 50).
    if (lockX) ends.start.x = ends.end.x = current.x;
    if (lockY) ends.start.y = ends.end.y = current.y;
    return RunOn(rc, ends.start, ends.end,
                 [](engine::RectTransform& x, engine::Vector2 v) { x.SetAnchoredPosition(v); });
}

std::shared_ptr<engine::Tween> TweenRotation::OnTween() {
    auto t = transform();
    if (!t) return nullptr;
    // Passing false makes this kind ignore currentAsFrom. The ends are blended as quaternions,
    // which TweenLerp has no overload for, so the start is written by hand instead of through
    // RunOn.
    const auto ends = TweenEnds<engine::Vector3>::Of(from, to, from, false, m_forward);
    const auto qs = engine::Quaternion::Euler(ends.start), qe = engine::Quaternion::Euler(ends.end);
    const bool world = useWorldSpace;
    if (world) t->SetRotation(qs);
    else t->SetLocalRotation(qs);
    std::weak_ptr<engine::Transform> weak = t;
    return MakeRun([weak, qs, qe, world](float p) {
        auto x = weak.lock();
        if (!x) return;
        const auto q = engine::Quaternion::SlerpUnclamped(qs, qe, p);
        if (world) x->SetRotation(q);
        else x->SetLocalRotation(q);
    });
}

void TweenSize::SetAnchoredSize(engine::Vector2 size) {
    m_now = size;
    if (auto rc = m_rc.lock()) {
        rc->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
        rc->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    }
}

std::shared_ptr<engine::Tween> TweenSize::OnTween() {
    auto rc = m_rc.lock();
    if (!rc) return nullptr;
    const engine::Vector2 target = toAsAdditive ? from + to : to;
    const auto ends = TweenEnds<engine::Vector2>::Of(from, target, rc->sizeDelta(), currentAsFrom, m_forward);
    // The component itself is the target, so each step also updates `m_now`. RunOn keeps only a
    // weak reference to it, which avoids an ownership cycle through `m_t`.
    auto self = std::static_pointer_cast<TweenSize>(shared_from_this());
    return RunOn(self, ends.start, ends.end, [](TweenSize& x, engine::Vector2 v) { x.SetAnchoredSize(v); });
}

}  // namespace ui
