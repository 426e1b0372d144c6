/*
 * Puts a flying effect's timed parts in start order and collects the assets it needs, following
 * sub-effects and the hit effect into their own records. One visited set is passed down the whole
 * walk.
 */
#include "combat/action/FlyingEffectInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/AttackInfo.h"

namespace action {

void FlyingEffectInfo::Initialize() {
    auto byFrame = [](const auto& a, const auto& b) { return a.startFrame < b.startFrame; };
    // Stable sorting keeps entries with equal starts in row order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.startTime < b.startTime; });
    std::stable_sort(subEffects.begin(), subEffects.end(), byFrame);
    std::stable_sort(cameraShakes.begin(), cameraShakes.end(), byFrame);
    // Null entries are filled before the sort, whose comparison dereferences the pointers.
    for (auto& s : soundEffects)
        if (!s) s = std::make_shared<SMI::SoundEffect>();
    std::stable_sort(soundEffects.begin(), soundEffects.end(),
                     [](const auto& a, const auto& b) { return a->startFrame < b->startFrame; });
    for (auto& s : soundEffects) s->Initialize();
}

std::vector<std::string>& FlyingEffectInfo::GetAllAssets(std::vector<std::string>& list) const {
    std::set<int32_t> visited;
    CollectAssets(list, visited);
    return list;
}

void FlyingEffectInfo::CollectAssets(std::vector<std::string>& list, std::set<int32_t>& visited) const {
    // Each record once, so records that name each other cannot recurse for ever.
    if (!visited.insert(ID).second) return;
    // An effect ID with no record adds nothing.
    auto child = [&](const SMI::FlyingEffect& e) {
        if (auto info = boot::ConfigManager::Get<FlyingEffectInfo>(e.effect)) info->CollectAssets(list, visited);
    };
    for (const auto& e : subEffects) child(e);
    if (!hitEffect.isEmpty()) child(hitEffect);
    for (const auto& s : soundEffects) s->GetAllAssets(list, 0, 1);
    for (const Section& s : sections) {
        if (s.attackBox.isEmpty()) continue;
        // A box can name two hit records; an ID without a record is skipped.
        for (int32_t id : {s.attackBox.attackInfo, s.attackBox.bulletAttackInfo})
            if (auto attack = AttackInfo::Get(id)) attack->GetAllAssets(list, 0, 1);
    }
    // The record's own effect goes in after the assets of its parts.
    list.push_back(effect);
}

}  // namespace action
