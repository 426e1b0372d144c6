#pragma once
// The asset names of a pet: in full battle form (its battle creature's models, weapons and skill buffs) or by the
// way it is shown (0 walking in the home scene, 1 the fighting pet of a player on the shared maps, 2 in a window
// or as the fighting pet at home). The battle asset lists take the local player's fighting pet and a player's pet
// item from here.
//
// The pet's battle creature record, the buffs of its current skill, the local player's fighting pet and the pet
// record of a pet item are hooks: `Register` binds them to the pet records and the pet module, and tests bind others.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "features/pet/PetInfo.h"

namespace combat {
class CreatureInfo;
}
namespace net {
struct PItem;
}

namespace pet {

class PetAssets {
public:
    using List = std::vector<std::string>;

    static core::Hook<std::shared_ptr<combat::CreatureInfo>(const PetInfo&)> battleCreature;
    static core::Hook<std::optional<std::vector<int32_t>>(const PetInfo&)> skillBuffs;
    static core::Hook<std::shared_ptr<PetInfo>()> fightingPet;
    static core::Hook<std::shared_ptr<PetInfo>(const net::PItem&)> petOfItem;

    // The battle creature's models and full weapon set (class 0, gender 1, not a player), then the skill's buffs.
    static List& BuildPetPreloadAssets(List& assets, const PetInfo& pet);
    // The grade's model (way 0: `mode`, any other way: `fightMode`), then way 0 the simple set of the grade's
    // state machine, way 2 of its window state machine, way 1 the battle creature's full set; nothing without a
    // pet or a grade entry.
    static List& BuildPetSimplePreloadAssets(const PetInfo* pet, List& assets, int32_t way);

    // Binds the battle asset lists' pet hooks to these builders.
    static void Register();
};

}  // namespace pet
