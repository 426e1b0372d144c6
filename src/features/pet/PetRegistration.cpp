#include "features/pet/PetRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/PetCreature.h"
#include "core/Game.h"
#include "features/home/Window_Home.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetConfigs.h"
#include "features/pet/PetUpGradeInfo.h"
#include "stage/levels/UnitSceneEventData.h"

namespace pet {

void RegisterPet() {
    core::Game::RegisterModule<Module_Pet>("module_pet");
    boot::ConfigManager::RegisterTable<PetAttributeInfos>();
    boot::ConfigManager::RegisterTable<PetSkills>();
    boot::ConfigManager::RegisterTable<PetUpGradeInfos>();
    boot::ConfigManager::RegisterTable<PetMoods>();
    boot::ConfigManager::RegisterTable<ConfigPetInfos>();
    boot::ConfigManager::RegisterTable<PetTasks>();
    PetAssets::Register();
    // The battle levels' pets: the pet module's fighting pet, and the pet of a player's pet item.
    combat::BattleLevelServices::fightingPet.Set([]() -> std::optional<combat::PetSpec> {
        const auto pet = PetAssets::fightingPet();
        return pet ? BattleSpec(*pet) : std::nullopt;
    });
    combat::BattleLevelServices::petOfItem.Set([](const net::PItem& item) -> std::optional<combat::PetSpec> {
        const auto pet = PetInfo::Create(item);
        return pet ? BattleSpec(*pet) : std::nullopt;
    });
    // A stage's fighters bring the pets the battle made for them.
    stage::UnitSceneEventData::petOf.Set(
        [](const combat::Creature& c) -> std::shared_ptr<combat::Creature> { return c.Pet.get(); });
    // The home menu's pet red dot.
    home::Window_Home::Services::petNotice.Set([] {
        const auto pets = Module_Pet::instance();
        return pets && pets->NeedNotice();
    });
}

void ResetPet() {}

}  // namespace pet
