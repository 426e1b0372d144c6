#pragma once
// The owned pets: the full pet list from the server, one record per pet ID in arrival order, and the one marked as
// fighting with the player. The battles read the fighting pet; other players' pets come from their pet items.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/pet/PetInfo.h"

namespace combat {
struct PetSpec;
}
namespace net {
struct ScPetInfos;
}

namespace pet {

class Module_Pet : public core::ModuleOf<Module_Pet> {
public:
    static constexpr const char* EventPetListChange = "PetListChange";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<std::shared_ptr<PetInfo>>& PetList() const { return m_petList; }
    // The first owned pet whose status is fighting, or none; its ID, 0 without one.
    std::shared_ptr<PetInfo> FightingPet() const;
    int32_t FightingPetID() const;
    std::shared_ptr<PetInfo> GetPet(int32_t id) const;
    bool Contains(int32_t id) const { return GetPet(id) != nullptr; }
    // A known pet is refreshed (false); a new one is added when its item record exists (true).
    bool AddPet(const net::PItem& item, bool isNew);

    void _Packet(net::ScPetInfos& p);

private:
    std::vector<std::shared_ptr<PetInfo>> m_petList;
    std::vector<int32_t> m_newPetList;
};

// What a battle creates of a pet record: its battle creature, the grade's skill with its buffs, the icon and the
// buff level. None without a battle creature.
std::optional<combat::PetSpec> BattleSpec(const PetInfo& pet);

}  // namespace pet
