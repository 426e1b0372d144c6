/*
 * Drives a button through its locked and unlocked looks. Make fixes the look and the animation
 * length, InitLockState paints a state without animation, and Unlock plays the tween and reaches
 * UnlockComplete through a delayed event, or directly when there is nothing to play. The event's
 * ID is shared by Unlock, UnlockComplete, ResetUnlockBtn and the destructor, which use it to
 * withdraw a completion that is still waiting.
 */
#include "features/guide/UnlockFunctionBtn.h"

#include "boot/GeneralConfigInfo.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/guide/Module_Guide.h"
#include "ui/tween/TweenAlpha.h"

namespace guide {

std::shared_ptr<UnlockFunctionBtn> UnlockFunctionBtn::Make(const std::shared_ptr<engine::GameObject>& button,
                                                           EnumUnlockTweenType type, int32_t functionID) {
    auto b = ui::CustomSecondPanel::Create<UnlockFunctionBtn>(button ? button->transform() : nullptr);
    b->InitUnlockType(type);
    b->funcId = functionID;
    return b;
}

// The delayed call is bound to this object, so it has to be withdrawn before the object goes.
UnlockFunctionBtn::~UnlockFunctionBtn() { core::DelayEvents::Remove(m_delayEventId); }

void UnlockFunctionBtn::InitComponent() {
    CustomSecondPanel::InitComponent();
    if (!gameObject) return;
    button = gameObject->GetComponent<engine::Button>();
    lockObj = gameObject->FindChild("lock");
    // Without a lock child there is no tween, and Unlock then completes at once.
    unlockTween = lockObj ? lockObj->GetComponent<ui::TweenAlpha>() : nullptr;
}

void UnlockFunctionBtn::InitUnlockType(EnumUnlockTweenType type) {
    unlockType = type;
    switch (type) {
        case EnumUnlockTweenType::LockVisible: unlockDuraction = boot::GeneralConfigInfo::homeUnlockTime1(); break;
        case EnumUnlockTweenType::ButtonInvisible: unlockDuraction = boot::GeneralConfigInfo::homeUnlockTime2(); break;
        case EnumUnlockTweenType::ButtonSaturation: unlockDuraction = boot::GeneralConfigInfo::homeUnlockTime3(); break;
        default: unlockDuraction = 0.0f;
    }
}

bool UnlockFunctionBtn::alive() const { return gameObject && !gameObject->destroyed() && !gameObject->pendingDestroy(); }

void UnlockFunctionBtn::SetSaturation(float value) {
    if (!gameObject) return;
    for (const auto& g : gameObject->GetComponentsInChildren<engine::Graphic>(true)) g->SetSaturation(value);
}

void UnlockFunctionBtn::InitLockState(bool value) {
    unlock = value;
    if (unlockType == EnumUnlockTweenType::LockVisible) {
        if (lockObj) lockObj->SetActive(!unlock);
        if (button) button->SetInteractable(unlock);
    } else if (unlockType == EnumUnlockTweenType::ButtonSaturation) {
        // This look keeps a locked button visible and shows its state by saturation alone, 0 for
        // locked and 1 for unlocked.
        if (gameObject) gameObject->SetActive(true);
        SetSaturation(unlock ? 1.0f : 0.0f);
    } else {
        SetPanelVisible(unlock);
        if (button) button->SetInteractable(unlock);
    }
}

void UnlockFunctionBtn::Unlock(bool dispatch) {
    m_dispatchEvent = dispatch;
    if (unlockTween && !unlock && unlockDuraction != 0.0f) {
        unlockTween->PlayForward();
        // A second Unlock during the animation replaces the waiting completion, so UnlockComplete
        // does not run twice.
        core::DelayEvents::Remove(m_delayEventId);
        m_delayEventId = core::DelayEvents::Add(core::Handler(this, &UnlockFunctionBtn::UnlockComplete), unlockDuraction);
        return;
    }
    UnlockComplete();
}

void UnlockFunctionBtn::UnlockComplete() {
    m_delayEventId = 0;
    unlock = true;
    if (lockObj) lockObj->SetActive(false);
    if (button) button->SetInteractable(true);
    SetPanelVisible(true);
    auto m = Module_Guide::instance();
    // The function is activated on each completion; m_dispatchEvent only decides whether
    // UnlockFunctionComplete follows.
    if (m) m->ActiveFunction(funcId);
    if (unlockType == EnumUnlockTweenType::ButtonSaturation) SetSaturation(1.0f);
    if (m_dispatchEvent && m) m->UnlockFunctionComplete();
}

void UnlockFunctionBtn::ResetUnlockBtn() {
    core::DelayEvents::Remove(m_delayEventId);
    m_delayEventId = 0;
    // The completion was withdrawn above, so the function is not activated and unlock keeps its
    // value.
    if (unlockTween) unlockTween->Kill(false);
}

}  // namespace guide
