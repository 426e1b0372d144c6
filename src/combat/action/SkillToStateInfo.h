#pragma once
// Which action states belong to which skill of a weapon type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class SkillToStateInfo : public boot::ConfigItem {
public:
    int32_t skillId = 0;
    int32_t elmentType = 0;
    int32_t weaponType = 0;  // a WeaponSubType value
    std::optional<std::vector<std::string>> stateNames;
    std::optional<std::vector<std::string>> addStates;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("skillId", skillId);
        v("elmentType", elmentType);
        v("weaponType", weaponType);
        v("stateNames", stateNames);
        v("addStates", addStates);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<SkillToStateInfo>(*this); }
};

class SkillToStateInfos : public boot::ConfigOf<SkillToStateInfo> {};

}  // namespace action
