/*
 * Shows one stack of buffs as an icon and removes its own object when the stack is empty. Init
 * starts the stack at one, Overlap adds to it and Destory takes one off, the last one starting the
 * exit tween. Update draws the time of the followed buff and drains the stack once that buff has
 * gone.
 */
#include "features/battleui/BuffEffectBehaviour.h"

#include <algorithm>

#include "combat/buff/BuffInfo.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "core/Live.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/AtlasHelper.h"
#include "ui/tween/TweenBase.h"

namespace battleui {

void BuffEffectBehaviour::Widgets(ui::WidgetBinder& b) {
    b(icon, "icon");
    b(duration, "duration");
    b(desc, "des");
    b(overrideNum, "count");
}

void BuffEffectBehaviour::Initelize() {
    // Init usually gets here before Start does; the guard keeps the click listener from being
    // added twice.
    if (m_isInited) return;
    m_isInited = true;
    if (auto go = gameObject()) {
        ui::BindWidget(*this, go);
        destoryTween = go->GetComponent<ui::TweenBase>();
        const auto image = go->Find("icon/Image");
        activeTween = image ? image->GetComponent<ui::TweenBase>() : nullptr;
    }
    if (desc && desc->gameObject()) desc->gameObject()->SetActive(false);
    auto button = icon && icon->gameObject() ? icon->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (button)
        button->onClick.AddListener(
            [this] {
                if (onClick) onClick(buff);
            },
            this, "OnClick");
}

void BuffEffectBehaviour::OverlapNumber(int32_t value) {
    m_overlapNumber = value;
    if (!overrideNum) return;
    overrideNum->SetText(std::to_string(value));
    if (auto go = overrideNum->gameObject()) go->SetActive(value > 1);
}

void BuffEffectBehaviour::Init(const std::shared_ptr<combat::Buff>& b) {
    Initelize();
    buff = b;
    m_followed = b;
    m_leaving = false;
    // An icon starts as a stack of one, with the number hidden.
    OverlapNumber(1);
    const auto info = b ? b->info() : nullptr;
    if (info && !info->icon.empty() && icon) ui::AtlasHelper::SetIcons(icon, info->icon);
    if (desc) desc->SetText(info ? info->BuffDesc(b->BuffLevel()) : std::string());
}

void BuffEffectBehaviour::Overlap(const std::shared_ptr<combat::Buff>& b) {
    // The buff with the larger duration is followed: 8 replaces 3, while 2 would not. The count
    // rises in either case.
    if (b && (!m_followed || b->duration > buff->duration)) {
        buff = b;
        m_followed = b;
    }
    OverlapNumber(m_overlapNumber + 1);
}

void BuffEffectBehaviour::OnTrigger() {
    ++m_triggers;
    Restart(activeTween);
}

void BuffEffectBehaviour::Destory() {
    OverlapNumber(m_overlapNumber - 1);
    // From 2 the count drops to 1 and the icon stays; from 1 it drops to 0 and the exit begins,
    // once.
    if (m_overlapNumber >= 1 || m_leaving) return;
    m_leaving = true;
    const auto go = gameObject();
    if (!go) return;
    // With no tween to wait for, the object goes right away.
    if (!destoryTween) return engine::Destroy(go);
    // The icon goes once its tween has played.
    std::weak_ptr<engine::GameObject> leaving = go;
    destoryTween->onComplete.RemoveListeners(this);
    destoryTween->onComplete.AddListener(
        [leaving](bool) {
            if (auto g = leaving.lock()) engine::Destroy(g);
        },
        this, "OnDestoryTween");
    Restart(destoryTween);
}

void BuffEffectBehaviour::Restart(const std::shared_ptr<ui::TweenBase>& tween) {
    if (!tween) return;
    tween->Kill(true);
    tween->PlayForward();
}

void BuffEffectBehaviour::ShowDesc(const std::shared_ptr<combat::Buff>& b) {
    if (!desc || !desc->gameObject()) return;
    // Compared by record ID, not by object, because the icon stands for several buffs of one
    // record.
    const bool same = (!buff && !b) || (buff && b && buff->ID() == b->ID());
    desc->gameObject()->SetActive(same);
}

void BuffEffectBehaviour::Update() {
    const auto followed = m_followed.get();
    if (duration && followed) {
        const float length = static_cast<float>(followed->length);
        // The fill is the elapsed share: length 10 with 4 left gives 0.6. A length below 1 shows 0
        // and avoids dividing by zero.
        duration->SetFillAmount(followed->length < 1
                                    ? 0.0f
                                    : std::clamp(1.0f - static_cast<float>(followed->duration) / length, 0.0f, 1.0f));
    }
    // The followed buff ended: the stack drains by one a frame.
    if (buff && !followed && m_overlapNumber > 0) Destory();
}

}  // namespace battleui
