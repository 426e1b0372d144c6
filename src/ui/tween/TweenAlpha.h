#pragma once
// Fades the alpha of the object's canvas group (added when missing).
#include <memory>

#include "engine/scene/ComponentFields.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/tween/TweenBase.h"

namespace ui {

class TweenAlpha : public TweenBase {
    ENGINE_COMPONENT(TweenAlpha)
public:
    TweenAlpha() = default;
    TweenAlpha(const TweenAlpha& o) : TweenBase(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        TweenBase::Fields(v);
        v("from", &TweenAlpha::from);
        v("to", &TweenAlpha::to);
        v("startVisible", &TweenAlpha::startVisible);
    }

    float from = 0.0f;
    float to = 1.0f;
    // Activates the object when a run starts.
    bool startVisible = true;

    std::shared_ptr<engine::CanvasGroup> canvasGroup();

protected:
    std::shared_ptr<engine::Tween> OnTween() override;
    void OnReset() override;

private:
    std::weak_ptr<engine::CanvasGroup> m_canvas;
};

}  // namespace ui
