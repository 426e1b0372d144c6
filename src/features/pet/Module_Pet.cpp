#include "features/pet/Module_Pet.h"

#include <climits>

#include "combat/monster/PetCreature.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "features/global/ServerNumbers.h"

namespace pet {

std::vector<core::PacketHandlerInfo> Module_Pet::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet", &Module_Pet::_Packet)};
}

std::shared_ptr<PetInfo> Module_Pet::FightingPet() const {
    for (const auto& p : m_petList)
        if (p && p->IsFighting()) return p;
    return nullptr;
}

int32_t Module_Pet::FightingPetID() const {
    const auto p = FightingPet();
    return p ? p->ID() : 0;
}

std::shared_ptr<PetInfo> Module_Pet::GetPet(int32_t id) const {
    for (const auto& p : m_petList)
        if (p && p->ID() == id) return p;
    return nullptr;
}

bool Module_Pet::AddPet(const net::PItem& item, bool isNew) {
    if (auto known = GetPet(item.itemTypeId)) {
        known->InitData(item);
        return false;
    }
    auto record = PetInfo::Create(item);
    if (!record) return false;
    m_petList.push_back(record);
    if (isNew) m_newPetList.push_back(record->ID());
    return true;
}

void Module_Pet::_Packet(net::ScPetInfos& p) {
    global::CheckServerNumbers("Module_Pet", p);
    if (p.pets.empty()) return;
    m_petList.clear();
    m_newPetList.clear();
    for (const auto& item : p.pets)
        if (item) AddPet(*item, false);
    DispatchModuleEvent(EventPetListChange);
}

std::optional<combat::PetSpec> BattleSpec(const PetInfo& pet) {
    auto creature = pet.BuildCreatureInfo();
    if (!creature) return std::nullopt;
    combat::PetSpec spec;
    spec.ID = pet.ID();
    spec.creatureInfo = std::move(creature);
    spec.additiveLevel = pet.AdditiveLevel();
    if (const auto grade = pet.UpGradeInfo()) spec.avatar = grade->icon.value_or("");
    if (const auto skill = pet.GetSkill()) {
        combat::PetSkillData data;
        data.state = skill->state.value_or("");
        data.recordCd = skill->cd;
        data.buffs = skill->buffs.value_or(std::vector<int32_t>{});
        data.initBuffs = skill->initBuffs.value_or(std::vector<int32_t>{});
        data.useCountMax = skill->limitCount < 1 ? INT32_MAX : skill->limitCount;
        data.SkillName = skill->skillName;
        spec.buffs = data.buffs;
        spec.skill = std::move(data);
    }
    return spec;
}

}  // namespace pet
