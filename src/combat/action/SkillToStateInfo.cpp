/*
 * Builds one shared lookup from a state id and weapon type to a skill id and answers queries on
 * it. OnLoad merges a row's two name lists, InitializeOnce turns the names of every row into ids
 * and fills the map, and GetSkillID reads it. The state tables must be loaded before
 * InitializeOnce runs, because names it cannot resolve are logged and left out.
 */
#include "combat/action/SkillToStateInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"
#include "core/Logger.h"

namespace action {

namespace {
int64_t Key(int32_t state, int32_t weapon) {
    // The state fills the high half and the weapon the low half: state 5 with weapon 2 gives (5 <<
    // 32) | 2. Going through uint32_t keeps a negative weapon from spreading its sign bits over
    // the state.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(state)) << 32) |
                                static_cast<uint32_t>(weapon));
}
// The weapon type's name for the log (the item records' WeaponSubType names).
std::string WeaponTypeName(int32_t t) {
    switch (t) {
        case 1: return "LongSword";
        case 2: return "Katana";
        case 3: return "Spear";
        case 4: return "GiantAxe";
        case 5: return "Gloves";
        case 100: return "Gun";
        default: return std::to_string(t);
    }
}
}  // namespace

std::map<int64_t, int32_t>& SkillToStateInfo::stateToSkill() {
    static std::map<int64_t, int32_t> map;
    return map;
}

void SkillToStateInfo::OnLoad() {
    if (!stateNames) stateNames.emplace();
    if (!addStates) addStates.emplace();
    m_states.clear();
    // Order is kept and the first occurrence wins: {A, B} followed by {B, C} gives A, B, C.
    for (const auto* list : {&*stateNames, &*addStates})
        for (const auto& n : *list)
            if (std::find(m_states.begin(), m_states.end(), n) == m_states.end()) m_states.push_back(n);
}

void SkillToStateInfo::InitializeOnce() {
    auto& map = stateToSkill();
    map.clear();
    for (const auto& row : boot::ConfigManager::GetAll<SkillToStateInfo>()) {
        if (!row) continue;
        for (const auto& n : row->m_states) {
            const int32_t id = CreatureStateInfo::NameToID(n);
            if (id < 0) {
                core::Logger::LogError("SkillToStateInfo::Initialize: Skill[{0}, weapon:{1}] has invalid state[{2}]",
                                       row->skillId, row->weaponType, n);
                continue;
            }
            const int64_t key = Key(id, row->weaponType);
            if (auto it = map.find(key); it != map.end())
                core::Logger::LogError(
                    "SkillToStateInfo::Initialize: State[{0}:{1}, weapon:{2}] belongs to multiple skills [{3}, {4}], use newer one.",
                    id, n, WeaponTypeName(row->weaponType), it->second, row->skillId);
            // A later row replaces an earlier one for the same state and weapon.
            map[key] = row->skillId;
        }
    }
}

int32_t SkillToStateInfo::GetSkillID(int32_t weapon, int32_t state) {
    const auto& map = stateToSkill();
    auto it = map.find(Key(state, weapon));
    return it == map.end() ? -1 : it->second;
}

int32_t SkillToStateInfo::GetSkillID(int32_t weapon, const std::string& state) {
    // An unknown name gives a negative id, which InitializeOnce never stores, so the answer is -1.
    return GetSkillID(weapon, CreatureStateInfo::NameToID(state));
}

}  // namespace action
