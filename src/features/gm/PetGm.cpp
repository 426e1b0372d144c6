// The pet module's GM aids; compiled into developer builds only, with the GM command module that alone calls them.
#include "boot/config/ConfigManager.h"
#include "features/gm/Module_Gm.h"
#include "features/pet/Module_Pet.h"

namespace pet {

void Module_Pet::GMAddPetMatrials(const PetInfo& petInfo) {
    const auto gm = gm::Module_Gm::instance();
    if (!gm || !petInfo.upGradeRecord) return;
    for (const auto& grade : petInfo.upGradeRecord->upGradeInfos) {
        if (!grade || !grade->upgradeCost || !grade->upgradeCost->items) continue;
        for (const auto& pair : *grade->upgradeCost->items) gm->AddProp(static_cast<uint16_t>(pair.itemId), pair.count);
    }
}

void Module_Pet::GMAddPetLevelMatrials(const PetInfo&) {
    const auto gm = gm::Module_Gm::instance();
    if (!gm) return;
    const auto foods = boot::ConfigManager::FindAll<items::PropItemInfo>(
        [](const items::PropItemInfo& p) { return p.itemType == items::PropType::PetFood && p.subType == 1; });
    for (const auto& food : foods)
        if (food) gm->AddProp(static_cast<uint16_t>(food->ID), 999);
}

}  // namespace pet
