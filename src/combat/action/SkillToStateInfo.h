#pragma once
// Which action states belong to which skill of a weapon type.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class SkillToStateInfo : public boot::ConfigItem {
public:
    // Indexed after every other table: its states are looked up in the state tables.
    static constexpr int32_t kConfigSortOrder = 1;
    int32_t skillId = 0;
    int32_t elmentType = 0;
    int32_t weaponType = 0;  // a WeaponSubType value
    std::optional<std::vector<std::string>> stateNames;
    std::optional<std::vector<std::string>> addStates;
    std::vector<std::string> m_states;  // stateNames then addStates, each name once

    const std::vector<std::string>& states() const { return m_states; }
    void OnLoad() override;
    void InitializeOnce() override;
    // The skill of a state of a weapon type, or -1.
    static int32_t GetSkillID(int32_t weapon, int32_t state);
    static int32_t GetSkillID(int32_t weapon, const std::string& state);
    static std::map<int64_t, int32_t>& stateToSkill();

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("skillId", skillId);
        v("elmentType", elmentType);
        v("weaponType", weaponType);
        v("stateNames", stateNames);
        v("addStates", addStates);
        v("m_states", m_states, core::kFieldPrivate);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<SkillToStateInfo>(*this); }
};

class SkillToStateInfos : public boot::ConfigOf<SkillToStateInfo> {};

}  // namespace action
