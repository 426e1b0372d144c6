#include "features/pet/PetRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetConfigs.h"
#include "features/pet/PetUpGradeInfo.h"

namespace pet {

void RegisterPet() {
    core::Game::RegisterModule<Module_Pet>("module_pet");
    boot::ConfigManager::RegisterTable<PetAttributeInfos>();
    boot::ConfigManager::RegisterTable<PetSkills>();
    boot::ConfigManager::RegisterTable<PetUpGradeInfos>();
    PetAssets::Register();
}

void ResetPet() {}

}  // namespace pet
