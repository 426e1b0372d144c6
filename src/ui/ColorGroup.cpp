/*
 * Picks a UI colour by purpose: the static lookups go to the group in Default(), find the
 * purpose's first entry and let it choose by condition or value. Initialize swaps that shared
 * group, so later lookups see the new colours.
 */
#include "ui/ColorGroup.h"

#include "ui/ColorGroupConfig.h"

namespace ui {

engine::Color ColorGroup::Entry::Get(float value) const {
    // Both ends count, so with ranges 0..1 and 1..2 a value of 1 takes the earlier segment.
    if (Segments)
        for (const auto& s : *Segments)
            if (s.Value.x <= value && value <= s.Value.y) return s.Color;
    return Color1;
}

const ColorGroup::Entry* ColorGroup::Find(ColorManagerType type) const {
    for (const auto& e : Colors)
        if (e.Type == type) return &e;
    return nullptr;
}

engine::Color ColorGroup::_GetColor(ColorManagerType type, bool condition) const {
    const Entry* e = Find(type);
    return e ? e->Get(condition) : engine::Color::white();
}

engine::Color ColorGroup::_GetColor(ColorManagerType type, float value) const {
    const Entry* e = Find(type);
    return e ? e->Get(value) : engine::Color::white();
}

engine::Color ColorGroup::GetColor(ColorManagerType type, bool condition) {
    const auto& group = ColorGroupConfig::Default();
    return group ? group->_GetColor(type, condition) : engine::Color::white();
}

engine::Color ColorGroup::GetColor(ColorManagerType type, float value) {
    const auto& group = ColorGroupConfig::Default();
    return group ? group->_GetColor(type, value) : engine::Color::white();
}

std::shared_ptr<ColorGroup>& ColorGroupConfig::Default() {
    static std::shared_ptr<ColorGroup> group = std::make_shared<ColorGroup>();
    return group;
}

void ColorGroupConfig::Initialize() {
    ConfigItem::Initialize();
    // A null colorGroup is stored as well; the static GetColor then gives white.
    Default() = colorGroup;
}

}  // namespace ui
