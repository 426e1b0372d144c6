#pragma once
// Plays the tweens of a pooled list's visible rows (or of the cells in them) one after another: every target's
// own tweens are started at their start values and paused, then a progress value runs over this component's
// duration and ease, and each target resumes when the progress passes its share (forward target k at k / count).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/ComponentFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Routine.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/TweenBase.h"

namespace ui {

class TweenScrollView : public TweenBase {
    ENGINE_COMPONENT(TweenScrollView)
public:
    enum class TargetType { Grid = 0, Index = 1 };

    TweenScrollView() = default;
    TweenScrollView(const TweenScrollView& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("count", &TweenScrollView::count);
        v("targetType", &TweenScrollView::targetType, engine::FieldRange{0, 1});
        v("random", &TweenScrollView::random);
        v("snapIndex", &TweenScrollView::snapIndex);
    }

    int32_t count = 0;  // for Index: the visible rows of the latest run start
    TargetType targetType = TargetType::Grid;
    bool random = false;
    int32_t snapIndex = 0;  // >= 0: the list jumps to this item before the targets are collected

    float now() const { return m_now; }
    int32_t index() const { return m_index; }
    const std::vector<ScrollView::Rect>& items() const { return m_items; }
    const std::vector<ScrollView::Rect>& grids() const { return m_grids; }

    void Prewarm(const ScrollView::Rect& node);
    void OnProgress(float progress);
    void PlayIndex(int32_t index);

    void OnDestroy() override;

protected:
    std::shared_ptr<engine::Tween> OnTween() override;

private:
    engine::Routine WaitForPoolCreated();
    std::vector<ScrollView::Rect>& Targets() { return targetType == TargetType::Index ? m_items : m_grids; }

    std::weak_ptr<ScrollView> m_view;
    std::vector<ScrollView::Rect> m_items;
    std::vector<ScrollView::Rect> m_grids;
    std::vector<std::shared_ptr<TweenBase>> m_tweens;
    float m_now = 0.0f;
    int32_t m_index = -1;
};

}  // namespace ui
