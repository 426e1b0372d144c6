/*
 * Runs a canvas group's alpha between two values, activating the object first if asked; without a
 * group there is no run.
 */
#include "ui/tween/TweenAlpha.h"

#include "engine/scene/GameObject.h"

namespace ui {

std::shared_ptr<engine::CanvasGroup> TweenAlpha::canvasGroup() { return CachedComponent<true>(m_canvas, *this); }

std::shared_ptr<engine::Tween> TweenAlpha::OnTween() {
    auto go = gameObject();
    if (startVisible && go) go->SetActive(true);
    auto group = canvasGroup();
    if (!group) return nullptr;
    const auto ends = TweenEnds<float>::Of(from, to, group->alpha(), currentAsFrom, m_forward);
    return RunOn(group, ends.start, ends.end, [](engine::CanvasGroup& g, float v) { g.SetAlpha(v); });
}

void TweenAlpha::OnReset() {
    TweenBase::OnReset();
    // Uses the cached group and not canvasGroup(), so a reset never adds one.
    if (auto group = m_canvas.lock()) group->SetAlpha(from);
}

}  // namespace ui
