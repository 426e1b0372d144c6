/*
 * Defines the static hooks through which the home scene reaches the pets; each is constructed with
 * its own qualified name, and the handlers are bound later, when the pets are registered.
 */
#include "features/home/HomePets.h"

namespace home {

core::Hook<std::shared_ptr<pet::PetInfo>()> HomePets::fightingPet{"HomePets::fightingPet"};
core::Hook<bool(int32_t petId)> HomePets::owns{"HomePets::owns"};
core::Hook<int32_t(const pet::PetInfo& pet)> HomePets::id{"HomePets::id"};
core::Hook<std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>(const pet::PetInfo& pet)> HomePets::grade{
    "HomePets::grade"};
core::Hook<void(const pet::PetInfo& pet, std::vector<std::string>& assets, int32_t way)> HomePets::preloadAssets{
    "HomePets::preloadAssets"};
core::Hook<void(std::string_view event, std::any param)> HomePets::event{"HomePets::event"};

}  // namespace home
