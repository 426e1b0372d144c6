/*
 * Indexes the loaded hit records by ID, resolves the state names in their reactions to IDs, picks
 * the reaction for a victim and gathers assets. InitializeOnce fills the shared table that Get
 * reads, so before it runs, or after ClearCache, Get finds nothing.
 */
#include "combat/action/AttackInfo.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"

namespace action {

core::Hook<void(int32_t buffID, std::vector<std::string>& list)> AttackInfo::buffAssets{"AttackInfo::buffAssets"};

namespace {

std::map<int32_t, std::shared_ptr<AttackInfo>>& Cache() {
    static std::map<int32_t, std::shared_ptr<AttackInfo>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AttackInfo> AttackInfo::Get(int32_t id) {
    auto it = Cache().find(id);
    return it == Cache().end() ? nullptr : it->second;
}

void AttackInfo::ClearCache() { Cache().clear(); }

void AttackInfo::InitializeOnce() {
    Cache().clear();
    // Of two rows with one ID the later replaces the earlier; the table shares ownership of the
    // rows.
    for (const auto& row : boot::ConfigManager::GetAll<AttackInfo>())
        if (row) Cache()[row->ID] = row;
}

void AttackInfo::Initialize() {
    if (soundEffect) soundEffect->Initialize();
    else soundEffect = StateMachineInfo::SoundEffect::empty();

    const auto tables = boot::ConfigManager::GetAll<CreatureStateInfo>();
    for (PassiveTransition& t : targetStates) {
        bool state = false, tough = false;
        // The first state that matches wins, across tables in their order; a name found nowhere
        // leaves its ID as it was, 0 by default.
        for (const auto& table : tables) {
            for (const auto& s : table->states) {
                if (!state && s.name == t.toState) {
                    t.toStateID = s.ID;
                    state = true;
                }
                // An empty name is looked up as ID 0, which no row lists.
                if (!tough && !t.toToughState.empty() && s.name == t.toToughState) {
                    t.toToughStateID = s.ID;
                    tough = true;
                }
                if (state && tough) break;
            }
            if (state && tough) break;
        }
    }
}

const AttackInfo::PassiveTransition* AttackInfo::FindTransition(int32_t groupMask) const {
    // Order in targetStates decides when several entries match. A fromGroup of 3 tests the value
    // 8, so mask 12 (8 + 4) hits; the & 31 keeps the shift in range, so 33 tests the value 2.
    for (const PassiveTransition& t : targetStates)
        if ((static_cast<uint32_t>(groupMask) & (1u << (t.fromGroup & 31))) != 0) return &t;
    return nullptr;
}

std::vector<std::string>& AttackInfo::GetAllAssets(std::vector<std::string>& list, int32_t proto,
                                                   int32_t gender) const {
    for (const auto* buff : {&selfBuff, &targetBuff}) buffAssets(buff->buff, list);
    if (soundEffect && !soundEffect->isEmpty()) soundEffect->GetAllAssets(list, proto, gender);
    return list;
}

}  // namespace action
