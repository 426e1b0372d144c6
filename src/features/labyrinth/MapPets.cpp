/*
 * Brings a player's pet onto a shared map in two steps: AddAssets names what to load, and Create
 * later builds the pet from the same item beside its owner. Both take a null item or type 0 as no
 * pet and then change nothing.
 */
#include "features/labyrinth/MapPets.h"

#include <algorithm>

#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/PetCreature.h"
#include "core/Live.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetInfo.h"
#include "net/messages/Records.h"

namespace labyrinth {

void MapPets::AddAssets(const std::shared_ptr<net::PItem>& pet, std::vector<std::string>& assets) {
    if (!pet || pet->itemTypeId == 0) return;
    const auto info = pet::PetInfo::Create(*pet);
    if (!info) return;
    // Gathered in a separate list first, so that names the caller already holds, for instance from
    // another player with the same pet, are not added twice.
    std::vector<std::string> own;
    pet::PetAssets::BuildPetSimplePreloadAssets(info.get(), own, 1);
    for (auto& name : own)
        if (std::find(assets.begin(), assets.end(), name) == assets.end()) assets.push_back(std::move(name));
}

std::shared_ptr<combat::PetCreature> MapPets::Create(const std::shared_ptr<combat::Creature>& owner,
                                                     const std::shared_ptr<net::PItem>& pet) {
    if (!owner || !pet || pet->itemTypeId == 0) return nullptr;
    const auto spec = combat::BattleLevelServices::petOfItem(*pet);
    if (!spec) return nullptr;
    const auto go = owner->gameObject();
    const engine::Vector3 at = go ? go->transform()->position() : engine::Vector3{};
    const engine::Vector3 facing = go ? go->transform()->eulerAngles() : engine::Vector3{};
    auto created = combat::PetCreature::Create(owner, spec, at, facing, false, "pet", "", true, true);
    if (!created) return nullptr;
    // Lets the map find the pet through its owner, as when it hides both.
    owner->Pet = core::Ref<combat::PetCreature>(created);
    if (auto ai = combat::Module_AI::instance()) {
        // The AI is started if needed and the skills are switched off before the pet is handed
        // over, so it never runs there with skills on. Without the AI module the pet is still
        // returned.
        if (!ai->IsStartAI()) ai->StartAI();
        created->DisableSkills(true);
        ai->AddPetAI(created);
    }
    return created;
}

}  // namespace labyrinth
