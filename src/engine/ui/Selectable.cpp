#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : 1.0f; }

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (auto node = gameObject(); node; node = node->parent()) {
        bool stop = false;
        for (const auto& g : node->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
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
    isOn_ = value;
    if (auto g = targetGraphic.lock()) g->SetVerticesDirty();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!CanPress()) return false;
    Set(!isOn_, true);
    return true;
}

float Slider::ClampValue(float v) const {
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
    if (max_ == min_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

}  // namespace engine
