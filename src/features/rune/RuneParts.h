#pragma once
// Helpers the rune files share: whether an attribute reads as a rate, and showing an object.
#include <cstdint>
#include <memory>

#include "engine/scene/GameObject.h"

namespace rune {

// Attributes 9 to 13 are rates, shown as percentages.
inline bool IsRate(uint32_t attrId) { return attrId >= 9 && attrId <= 13; }
inline void SetOn(const std::shared_ptr<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace rune
