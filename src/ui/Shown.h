#pragma once
// Showing and hiding a window's parts: an object, or the object a component is on. A part the template lacks is
// none, and showing or hiding none does nothing, so a window works with a template that leaves a part out.
#include <concepts>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

inline void SetShown(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
template <std::derived_from<engine::Component> C>
void SetShown(const std::shared_ptr<C>& c, bool on) {
    if (const auto go = c ? c->gameObject() : nullptr) go->SetActive(on);
}
inline bool IsShown(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace ui
