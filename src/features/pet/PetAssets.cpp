/*
 * Appends the asset names a pet needs to a list the caller owns, and links that work to the battle
 * asset lists. Register binds the four pet hooks to the pet records and module, then binds two
 * battle hooks to functions that find a pet and hand it to the full builder. The pet hooks are
 * looked up at call time, so a replacement bound after Register is used as well.
 */
#include "features/pet/PetAssets.h"

#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "features/pet/Module_Pet.h"
#include "net/messages/Records.h"

namespace pet {

core::Hook<std::shared_ptr<combat::CreatureInfo>(const PetInfo&)> PetAssets::battleCreature{
    "PetAssets::battleCreature"};
core::Hook<std::optional<std::vector<int32_t>>(const PetInfo&)> PetAssets::skillBuffs{"PetAssets::skillBuffs"};
core::Hook<std::shared_ptr<PetInfo>()> PetAssets::fightingPet{"PetAssets::fightingPet"};
core::Hook<std::shared_ptr<PetInfo>(const net::PItem&)> PetAssets::petOfItem{"PetAssets::petOfItem"};

namespace {

using combat::BattleAssets;

void AddBattleWeapons(const combat::CreatureInfo& creature, PetAssets::List& assets) {
    BattleAssets::BuildWeaponPreloadAssets(0, 1, creature.weaponID, creature.weaponItemID, creature.offWeaponID,
                                           creature.offWeaponItemID, assets, false);
}

}  // namespace

PetAssets::List& PetAssets::BuildPetPreloadAssets(List& assets, const PetInfo& pet) {
    if (const auto creature = battleCreature(pet)) {
        // BuildCreatureInfo supplies one model name, which is empty when the grade has no
        // fightMode; the check below keeps it out of the list.
        if (creature->models)
            for (const auto& model : *creature->models)
                if (!model.empty()) assets.push_back(model);
        AddBattleWeapons(*creature, assets);
    }
    // An absent list means no skill or a skill without buffs, and adds nothing.
    if (const auto buffs = skillBuffs(pet)) BattleAssets::BuildBuffPreloadAssets(*buffs, assets);
    return assets;
}

PetAssets::List& PetAssets::BuildPetSimplePreloadAssets(const PetInfo* pet, List& assets, int32_t way) {
    const auto grade = pet ? pet->UpGradeInfo() : nullptr;
    // Past this point pet is not null, because only a pet can yield a grade entry; way 1 relies on
    // that below.
    if (!grade) return assets;
    const auto& model = way == 0 ? grade->mode : grade->fightMode;
    if (model && !model->empty()) assets.push_back(*model);
    if (way == 0) {
        BattleAssets::BuildWeaponSimplePreloadAssets(0, 0, grade->stateMachine, -1, assets);
    } else if (way == 2) {
        BattleAssets::BuildWeaponSimplePreloadAssets(0, 0, grade->UIstateMachine, -1, assets);
    } else if (way == 1) {
        // Only the creature's weapons are added, since the model already came from the grade
        // entry.
        if (const auto creature = battleCreature(*pet)) AddBattleWeapons(*creature, assets);
    }
    return assets;
}

void PetAssets::Register() {
    // The pet records' own answers; tests may bind others.
    battleCreature.Set([](const PetInfo& pet) { return pet.BuildCreatureInfo(); });
    skillBuffs.Set([](const PetInfo& pet) -> std::optional<std::vector<int32_t>> {
        const auto skill = pet.GetSkill();
        if (!skill) return std::nullopt;
        return skill->buffs;
    });
    fightingPet.Set([]() -> std::shared_ptr<PetInfo> {
        const auto module = Module_Pet::instance();
        const auto pet = module ? module->FightingPet() : nullptr;
        // A record without an item record has ID 0 and counts as no fighting pet.
        return pet && pet->ID() >= 1 ? pet : nullptr;
    });
    petOfItem.Set([](const net::PItem& item) { return PetInfo::Create(item); });
    BattleAssets::fightingPetAssets.Set([](List& assets) {
        if (const auto pet = fightingPet()) BuildPetPreloadAssets(assets, *pet);
    });
    BattleAssets::itemPetAssets.Set([](const net::PItem& item, List& assets) {
        if (const auto pet = petOfItem(item)) BuildPetPreloadAssets(assets, *pet);
    });
}

}  // namespace pet
