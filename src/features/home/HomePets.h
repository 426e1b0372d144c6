#pragma once
// What the home scene and its main menu ask of the pets: the pet module sits above the home, and the pets'
// registration binds these. Unbound: no pets.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "features/records/PetUpGradeInfo.h"

namespace pet {
class PetInfo;
}

namespace home {

struct HomePets {
    // Module_Pet::FightingPet, none without one; Module_Pet::Contains of a pet ID.
    static core::Hook<std::shared_ptr<pet::PetInfo>()> fightingPet;
    static core::Hook<bool(int32_t petId)> owns;
    // A pet record's ID and its current grade entry (PetInfo::ID, UpGradeInfo).
    static core::Hook<int32_t(const pet::PetInfo& pet)> id;
    static core::Hook<std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>(const pet::PetInfo& pet)> grade;
    // PetAssets::BuildPetSimplePreloadAssets of a pet record.
    static core::Hook<void(const pet::PetInfo& pet, std::vector<std::string>& assets, int32_t way)> preloadAssets;
    // A module event of the pet module, raised by the home scene's egg and summon camera.
    static core::Hook<void(std::string_view event, std::any param)> event;
};

}  // namespace home
