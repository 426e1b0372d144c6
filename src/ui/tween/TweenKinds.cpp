#include "ui/tween/TweenKinds.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

namespace {

engine::Color Mix(const engine::Color& a, const engine::Color& b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}

}  // namespace

std::shared_ptr<engine::Graphic> TweenColor::graphic() {
    auto g = m_graphic.lock();
    if (engine::Live(g)) return g;
    g = GetComponent<engine::Graphic>();
    m_graphic = g;
    return g;
}

std::shared_ptr<engine::Tween> TweenColor::OnTween() {
    auto g = graphic();
    if (!g) return nullptr;
    const auto ends = TweenEnds<engine::Color>::Of(from, to, g->color(), currentAsFrom, m_forward);
    g->SetColor(ends.start);
    std::weak_ptr<engine::Graphic> weak = g;
    return MakeRun([weak, ends](float p) {
        if (auto x = weak.lock()) x->SetColor(Mix(ends.start, ends.end, p));
    });
}

void TweenColor::OnReset() {
    TweenBase::OnReset();
    if (auto g = m_graphic.lock()) g->SetColor(from);
}

std::shared_ptr<engine::Image> TweenFillAmount::image() {
    auto img = m_image.lock();
    if (engine::Live(img)) return img;
    auto go = gameObject();
    if (!go) return nullptr;
    img = go->GetOrAddComponent<engine::Image>();
    m_image = img;
    return img;
}

std::shared_ptr<engine::Tween> TweenFillAmount::OnTween() {
    auto img = image();
    if (!img) return nullptr;
    const auto ends = TweenEnds<float>::Of(from, to, img->fillAmount(), currentAsFrom, m_forward);
    img->SetFillAmount(ends.start);
    std::weak_ptr<engine::Image> weak = img;
    return MakeRun([weak, ends](float p) {
        if (auto x = weak.lock()) x->SetFillAmount(ends.start + (ends.end - ends.start) * p);
    });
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
    t->SetLocalScale(ends.start);
    std::weak_ptr<engine::Transform> weak = t;
    return MakeRun([weak, ends](float p) {
        if (auto x = weak.lock()) x->SetLocalScale(engine::Vector3::LerpUnclamped(ends.start, ends.end, p));
    });
}

std::shared_ptr<engine::Tween> TweenPosition::OnTween() {
    auto rc = m_rc.lock();
    if (!rc || (lockX && lockY)) return nullptr;
    const engine::Vector2 current = rc->anchoredPosition();
    const engine::Vector2 target = toAsAdditive ? from + to : to;
    auto ends = TweenEnds<engine::Vector2>::Of(from, target, current, currentAsFrom, m_forward);
    if (lockX) ends.start.x = ends.end.x = current.x;
    if (lockY) ends.start.y = ends.end.y = current.y;
    rc->SetAnchoredPosition(ends.start);
    std::weak_ptr<engine::RectTransform> weak = rc;
    return MakeRun([weak, ends](float p) {
        if (auto x = weak.lock()) x->SetAnchoredPosition(engine::Vector2::LerpUnclamped(ends.start, ends.end, p));
    });
}

std::shared_ptr<engine::Tween> TweenRotation::OnTween() {
    auto t = transform();
    if (!t) return nullptr;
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
    SetAnchoredSize(ends.start);
    std::weak_ptr<engine::Component> self = shared_from_this();
    return MakeRun([self, ends](float p) {
        if (auto c = self.lock()) static_cast<TweenSize&>(*c).SetAnchoredSize(engine::Vector2::LerpUnclamped(ends.start, ends.end, p));
    });
}

}  // namespace ui
