/*
 * Staggers other tweens by driving a single progress value. OnTween collects the targets, has
 * Prewarm leave their tweens paused at the start, and returns a run that feeds OnProgress. That
 * turns the progress into a step number and calls PlayIndex for each step passed, which only
 * resumes, so prewarming has to come first. `m_index` holds the last step played and ties these
 * calls together.
 */
#include "ui/tween/TweenScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"

namespace ui {

std::shared_ptr<engine::Tween> TweenScrollView::OnTween() {
    if (targetType == TargetType::Grid && count <= 0) return nullptr;
    auto view = m_view.lock();
    if (!view) {
        auto go = gameObject();
        view = go ? go->GetComponent<ScrollView>() : nullptr;
        m_view = view;
    }
    if (!view) return nullptr;
    // No run is returned yet; the routine calls Tween again on the next frame, and so on until the
    // pool exists.
    if (!view->poolCreated()) {
        StartRoutine(WaitForPoolCreated(), "WaitForPoolCreated");
        return nullptr;
    }
    if (snapIndex >= 0) view->ScrollToIndex(snapIndex, 0.0f);
    view->GetVisiblePoolItems(m_items);
    m_grids.clear();
    if (m_items.empty()) return nullptr;
    if (targetType == TargetType::Index) count = static_cast<int32_t>(m_items.size());
    for (const auto& row : m_items) {
        if (targetType == TargetType::Index) {
            Prewarm(row);
            continue;
        }
        auto rowObject = row ? row->gameObject() : nullptr;
        // Cells are found by the names "0", "1" and so on; missing or inactive ones don't use up
        // `count`. With 4 full cells a row and a count of 6, the first row gives 4 and the second
        // 2, then both loops end.
        for (int i = 0; rowObject && i < view->gridCount(); ++i) {
            auto cell = rowObject->Find(std::to_string(i));
            if (!cell || !cell->activeSelf()) continue;
            auto rect = cell->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            m_grids.push_back(rect);
            Prewarm(rect);
            if (static_cast<int32_t>(m_grids.size()) >= count) break;
        }
        if (static_cast<int32_t>(m_grids.size()) >= count) break;
    }
    // The targets are already prewarmed, so shuffling changes only the order in which they resume.
    if (random) {
        auto& targets = Targets();
        const int n = static_cast<int>(targets.size());
        for (int k = 0; k < n; ++k)
            std::swap(targets[engine::Random::Range(0, n)], targets[engine::Random::Range(0, n)]);
    }
    const float start = currentAsFrom ? m_now : (m_forward ? 0.0f : 1.0f);
    const float end = m_forward ? 1.0f : 0.0f;
    m_now = start;
    // Starts one step outside the range so that the first target counts as passed too.
    m_index = m_forward ? -1 : count;
    std::weak_ptr<TweenScrollView> self = std::static_pointer_cast<TweenScrollView>(shared_from_this());
    // RunOn would call OnProgress at once, and a forward progress of 0 already resumes target 0.
    // With MakeRun that waits until the run first reports.
    return MakeRun([self, start, end](float p) {
        if (auto s = self.lock()) s->OnProgress(TweenLerp(start, end, p));
    });
}

void TweenScrollView::Prewarm(const ScrollView::Rect& node) {
    m_tweens.clear();
    auto go = node ? node->gameObject() : nullptr;
    if (!go) return;
    m_tweens = go->GetComponents<TweenBase>();
    for (const auto& t : m_tweens) {
        t->Tween(m_forward);
        t->Pause();
    }
}

void TweenScrollView::OnProgress(float progress) {
    m_now = progress;
    if (count <= 0) return;
    // With a count of 4, progress 0.5 gives step 2, and progress 1 gives 4, capped to 3. A jump
    // from step 0 to 2 plays 1 and 2, so no target is skipped. If easing moves the progress back,
    // `n` is zero or negative and nothing replays.
    const int32_t p = std::min(static_cast<int32_t>(std::floor(static_cast<float>(count) * progress)), count - 1);
    const int32_t n = m_forward ? p - m_index : m_index - p;
    for (int32_t k = 0; k < n; ++k) PlayIndex(m_forward ? m_index + 1 : m_index - 1);
}

void TweenScrollView::PlayIndex(int32_t index) {
    if (index == m_index) return;
    m_index = index;
    const auto& targets = Targets();
    const int32_t size = static_cast<int32_t>(targets.size());
    // Fewer targets than `count` are aligned to the end when running backward. With 4 targets and
    // a count of 6, step 5 maps to target 3 and step 2 to target 0; steps 1 and 0 fall outside and
    // are dropped.
    const int32_t position = m_forward ? index : index + (size - count);
    if (position < 0 || position >= size) return;
    m_tweens.clear();
    auto go = targets[static_cast<size_t>(position)] ? targets[static_cast<size_t>(position)]->gameObject() : nullptr;
    if (!go) return;
    m_tweens = go->GetComponents<TweenBase>();
    for (const auto& t : m_tweens)
        if (t) t->Resum();
}

engine::Routine TweenScrollView::WaitForPoolCreated() {
    co_await engine::NextFrame();
    Tween(m_forward);
}

void TweenScrollView::OnDestroy() {
    // In place of the base's step: the component's own events keep their listeners.
    m_tweens.clear();
    m_items.clear();
    m_grids.clear();
    m_view.reset();
}

}  // namespace ui
