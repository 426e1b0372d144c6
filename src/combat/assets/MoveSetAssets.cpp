/*
 * Gathers the asset names that a main move set, its passive group and an optional off-hand set
 * refer to. If either item ID is given, a first pass over the transitions of all three sets builds
 * one shared table of the items required per target state. A second pass then walks the states and
 * leaves out those the given items don't open. The table has to be complete before the second pass
 * starts, because a transition in one set can decide about a state ID met in another.
 */
#include "combat/assets/MoveSetAssets.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/TransitionInfo.h"
#include "combat/buff/BuffInfo.h"

namespace action {

core::Hook<int32_t(int32_t stateID)> MoveSetAssets::skillLevel{"MoveSetAssets::skillLevel"};

namespace {

// A state without an entry is allowed, so states that no recorded transition leads to are kept. A
// 0 in the list means some transition needs no item in that hand: [101, 0] lets every item pass,
// [101] only item 101.
bool Allows(const std::map<int32_t, std::vector<int32_t>>& req, int32_t id, int32_t item) {
    auto it = req.find(id);
    if (it == req.end()) return true;
    return std::find(it->second.begin(), it->second.end(), 0) != it->second.end() ||
           std::find(it->second.begin(), it->second.end(), item) != it->second.end();
}

}  // namespace

std::vector<std::string>& MoveSetAssets::GetAllAssets(int32_t main, int32_t off, std::vector<std::string>& list,
                                                      int32_t proto, int32_t gender, int32_t itemID, int32_t offItemID,
                                                      bool player, bool simple) {
    using boot::ConfigManager;
    std::shared_ptr<StateMachineInfo> m;
    if (simple) m = ConfigManager::Get<StateMachineInfoSimple>(main);
    else m = ConfigManager::Get<StateMachineInfo>(main);
    if (!m) return list;
    std::shared_ptr<StateMachineInfo> passive =
        simple ? nullptr : ConfigManager::Get<StateMachineInfoPassive>(m->passiveGroup);
    std::shared_ptr<StateMachineInfo> offSet = off < 0 ? nullptr : ConfigManager::Get<StateMachineInfoOff>(off);

    Requirements req;
    // One given item is enough to turn filtering on, and the hand left at -1 is then checked too.
    // With itemID 101 and offItemID -1, a state whose off list is [7] is dropped, while one with
    // [0] stays.
    const bool checkItem = !(itemID < 0 && offItemID < 0);
    if (checkItem)
        for (const auto* s : {m.get(), passive.get(), offSet.get()}) CollectItemRequirements(s, req);
    const bool sk = player && skillLevel.bound();
    for (const auto* s : {m.get(), passive.get(), offSet.get()})
        Collect(list, s, proto, gender, itemID, offItemID, sk, checkItem, req);
    return list;
}

void MoveSetAssets::CollectItemRequirements(const StateMachineInfo* m, Requirements& req) {
    if (!m) return;
    auto group = boot::ConfigManager::Get<TransitionInfo>(m->transitionGroup);
    if (!group) return;
    for (const auto& row : group->transitions) {
        const int32_t id = CreatureStateInfo::NameToID(row.to);
        if (id < 0 || (!row.from.empty() && CreatureStateInfo::NameToID(row.from) < 0)) continue;  // refused at load
        // The table keeps its rows as read; a prepared copy carries the item requirements.
        TransitionInfo::Transition t = row;
        t.Initialize(group->ID);
        // Both lists grow from the same row but are tested apart. Rows requiring (101, 7) and
        // (102, 8) give main [101, 102] and off [7, 8], so the pair 101 and 8 passes as well.
        auto& mainList = req.main[id];
        auto& offList = req.off[id];
        if (t.requireMainItems.empty()) mainList.push_back(0);
        else mainList.insert(mainList.end(), t.requireMainItems.begin(), t.requireMainItems.end());
        if (t.requireOffItems.empty()) offList.push_back(0);
        else offList.insert(offList.end(), t.requireOffItems.begin(), t.requireOffItems.end());
        // The walk stops after the first transition that requires no item at all.
        if (t.requireMainItems.empty() && t.requireOffItems.empty()) break;
    }
}

void MoveSetAssets::Collect(std::vector<std::string>& list, const StateMachineInfo* m, int32_t proto, int32_t gender,
                            int32_t itemID, int32_t offItemID, bool sk, bool checkItem, const Requirements& req) {
    if (!m) return;
    for (const auto& d : m->states) {
        if (!d || !d->valid) continue;
        // The override replaces the state before anything is read from it, so the item check and
        // all assets below use the overriding state's data. Without the level hook, or for anyone
        // but the player, the state is used as it stands.
        auto detail = sk ? StateOverrideInfo::GetOverrideState(*m, d, skillLevel(d->ID), false) : d;
        if (!detail) continue;
        if (checkItem && !(Allows(req.main, detail->ID, itemID) && Allows(req.off, detail->ID, offItemID))) continue;
        if (detail->effects)
            for (const auto& e : *detail->effects) list.push_back(e.effect);
        if (detail->flyingEffects)
            for (const auto& f : *detail->flyingEffects)
                if (auto info = boot::ConfigManager::Get<FlyingEffectInfo>(f.effect)) info->GetAllAssets(list);
        if (detail->soundEffects)
            for (const auto& s : *detail->soundEffects)
                if (s) s->GetAllAssets(list, proto, gender);
        if (detail->buffs)
            for (const auto& b : *detail->buffs)
                if (auto info = boot::ConfigManager::Get<combat::BuffInfo>(b.buff)) info->GetAllAssets(list);
        if (detail->sections)
            for (const auto& s : *detail->sections) {
                // An empty box contributes nothing, even if its record names attack infos.
                if (s.attackBox.isEmpty()) continue;
                if (auto a = AttackInfo::Get(s.attackBox.attackInfo)) a->GetAllAssets(list, proto, gender);
                if (auto a = AttackInfo::Get(s.attackBox.bulletAttackInfo)) a->GetAllAssets(list, proto, gender);
            }
    }
    // Hit effects belong to the set and not to a state, so they bypass the requirement table. They
    // are matched against the main item only: with itemID 101 an effect for item 102 is left out,
    // with -1 all named effects are added.
    for (const auto& h : m->hitEffects)
        if (!h.effect.empty() && (itemID < 0 || itemID == h.itemID)) list.push_back(h.effect);
}

}  // namespace action
