#include "ui/tween/TweenAlpha.h"

#include "engine/scene/GameObject.h"

namespace ui {

std::shared_ptr<engine::CanvasGroup> TweenAlpha::canvasGroup() {
    auto group = m_canvas.lock();
    if (engine::Live(group)) return group;
    auto go = gameObject();
    if (!go) return nullptr;
    group = go->GetOrAddComponent<engine::CanvasGroup>();
    m_canvas = group;
    return group;
}

std::shared_ptr<engine::Tween> TweenAlpha::OnTween() {
    auto go = gameObject();
    if (startVisible && go) go->SetActive(true);
    auto group = canvasGroup();
    if (!group) return nullptr;
    const auto ends = TweenEnds<float>::Of(from, to, group->alpha(), currentAsFrom, m_forward);
    group->SetAlpha(ends.start);
    std::weak_ptr<engine::CanvasGroup> weak = group;
    return MakeRun([weak, ends](float p) {
        if (auto g = weak.lock()) g->SetAlpha(ends.start + (ends.end - ends.start) * p);
    });
}

void TweenAlpha::OnReset() {
    TweenBase::OnReset();
    if (auto group = m_canvas.lock()) group->SetAlpha(from);
}

}  // namespace ui
