/*
 * Carries out presses and value changes for buttons, toggles and sliders. A press first passes
 * CanPress, which may consult the canvas groups up the tree, while setters called from code skip
 * that check. Toggles and sliders store the new value before raising events, so listeners read the
 * current state, and setting an equal value raises nothing.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// NaN and both infinities become 1, fully opaque, instead of being clamped.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : 1.0f; }

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (auto node = gameObject(); node; node = node->parent()) {
        bool stop = false;
        for (const auto& g : node->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Only noted here, so the other groups on this same object can still refuse before the
            // walk ends.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

bool Button::Click() {
    if (!CanPress()) return false;
    onClick.Invoke();
    onClick1.Invoke(*this);
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // Mouse buttons other than the left one have their own pointer IDs (-2, -3).
    if (eventData.pointerId < -1) return;
    Click();
}

void Toggle::Set(bool value, bool sendCallback) {
    if (value == isOn_) return;
    // Stored before the group is asked or told anything, so the group sees the new state and a
    // nested Set to the same value returns at once.
    isOn_ = value;
    auto group = group_.lock();
    if (group && group->isActiveAndEnabled() && IsActive()) {
        // Switching off the last toggle that is on: isOn_ is already false, the group finds none
        // on and forbids that, so the toggle goes back on. The callbacks below then report true,
        // not the value passed in.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            isOn_ = true;
            group->NotifyToggleOn(std::static_pointer_cast<Toggle>(shared_from_this()), sendCallback);
        }
    }
    if (auto g = targetGraphic.lock()) g->SetVerticesDirty();
    if (!sendCallback) return;
    onValueChanged.Invoke(isOn_);
    onValueChangedInverse.Invoke(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.pointerId < -1) return;
    Click();
}

void Toggle::SetGroup(const std::shared_ptr<ToggleGroup>& group) {
    auto old = group_.lock();
    auto self = std::static_pointer_cast<Toggle>(shared_from_this());
    // Membership is changed here only while active; an inactive toggle just stores the group, and
    // OnEnable registers it later.
    if (old && IsActive()) old->UnregisterToggle(self);
    group_ = group;
    if (group && IsActive()) {
        group->RegisterToggle(self);
        if (isOn_) group->NotifyToggleOn(self);
    }
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    map.Remap(group_);
}

void Toggle::OnEnable() {
    if (auto group = group_.lock()) group->RegisterToggle(std::static_pointer_cast<Toggle>(shared_from_this()));
}

void Toggle::OnDisable() {
    if (auto group = group_.lock()) group->UnregisterToggle(std::static_pointer_cast<Toggle>(shared_from_this()));
}

bool Toggle::Click() {
    if (!CanPress()) return false;
    Set(!isOn_, true);
    return true;
}

float Slider::ClampValue(float v) const {
    // Positive infinity also lands on the minimum, not the maximum.
    if (!std::isfinite(v)) v = min_;
    v = Mathf::Clamp(v, min_, max_);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float c = ClampValue(v);
    if (c == value_) return;
    value_ = c;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // The bound just set wins and drags the other along: range 0..1 with a new minimum of 5
    // becomes 5..5. Setting the value again then clamps it into the new range, and listeners hear
    // of it only if it moved.
    if (max_ < min_) max_ = min_;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    if (min_ > max_) min_ = max_;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // A range of zero width has no position within it, so 0 stands for it.
    if (max_ == min_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

// Goes through SetValue, so rounding applies: 0.52 on a whole-number range 0..10 gives 5.2, stored
// as 5.
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

}  // namespace engine
