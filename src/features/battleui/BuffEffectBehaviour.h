#pragma once
// One buff icon of a combat portrait's buff row: the buff's picture, a stack count shown above 1, a clock-wipe of
// the followed buff's elapsed time and, on request, its description. The icon stands for every buff of one record
// ID; it follows the one with the most time left when it joined and removes its object when its last buff is gone.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Live.h"
#include "engine/scene/Component.h"
#include "ui/window/WidgetBinding.h"

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine
namespace combat {
class Buff;
}
namespace ui {
class TweenBase;
}

namespace battleui {

class BuffEffectBehaviour : public engine::Component, public ui::WidgetHolder {
    ENGINE_COMPONENT(BuffEffectBehaviour)
public:
    BuffEffectBehaviour() = default;
    BuffEffectBehaviour(const BuffEffectBehaviour& o) : engine::Component(o) {}

    std::shared_ptr<combat::Buff> buff;
    std::shared_ptr<engine::Image> icon;
    std::shared_ptr<engine::Image> duration;
    std::shared_ptr<engine::Text> desc;
    std::shared_ptr<engine::Text> overrideNum;
    std::function<void(const std::shared_ptr<combat::Buff>&)> onClick;
    // The icon's own tween, played before it goes; the tween on "icon/Image", played when the buff triggers.
    std::shared_ptr<ui::TweenBase> destoryTween, activeTween;

    void Widgets(ui::WidgetBinder& b) override;

    void Init(const std::shared_ptr<combat::Buff>& b);
    void Overlap(const std::shared_ptr<combat::Buff>& b);
    void OnTrigger();
    void Destory();
    void ShowDesc(const std::shared_ptr<combat::Buff>& b);

    int32_t OverlapNumber() const { return m_overlapNumber; }
    void OverlapNumber(int32_t value);
    int32_t triggers() const { return m_triggers; }
    // The object is on its way out: later decrements destroy nothing more.
    bool leaving() const { return m_leaving; }

    void Start() override { Initelize(); }
    void Update() override;

private:
    void Initelize();
    static void Restart(const std::shared_ptr<ui::TweenBase>& tween);

    core::Ref<combat::Buff> m_followed;  // a pooled buff comes back as another one
    int32_t m_overlapNumber = 0;
    int32_t m_triggers = 0;
    bool m_isInited = false;
    bool m_leaving = false;
};

}  // namespace battleui
