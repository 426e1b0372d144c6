#pragma once
// Battle pets for the level tests, made by the composed client's pet module from its config tables: display
// entries that place a pet beside its owner, the pet's item, grade and creature template records, pet items, and
// the pet module's list with a fighting pet.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "../ConfigRows.h"
#include "core/Module.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetInfo.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace testsupport {

// Pet `id`: its item record, one grade (battle model "m_wolf") and the pet creature template; display entry `id`
// (unless not `placed`): entry 0, record 0 at (1, 0, 0), size 2, turned (0, 45, 0); the pets' AI record; and
// `more` tables (rows of a table named here join its rows).
inline void LoadPetPlace(int32_t id, std::vector<ConfigRows> more = {}, bool placed = true) {
    const std::string pet = std::to_string(id);
    const ConfigRows rows[] = {
        {"config_showcreatureinfos", "ShowCreatureInfo",
         placed ? "<item ID=\"" + pet +
                      "\"><forDatas><forData index=\"0\"><datas><data size=\"2\" pos=\"1,0,0\" rotation=\"0,45,0\" />"
                      "</datas></forData></forDatas></item>"
                : std::string()},
        {"config_aiconfigs", "AIConfig", "<item ID=\"3001\" />"},
        {"config_propiteminfos", "PropItemInfo",
         "<item ID=\"" + pet + "\" itemType=\"Pet\" quality=\"1\" stackNum=\"1\" />"},
        {"config_petupgradeinfos", "PetUpGradeInfo",
         "<item ID=\"" + pet +
             "\"><upGradeInfos><upGradeInfo level=\"1\" fightMode=\"m_wolf\" /></upGradeInfos></item>"},
        {"config_creatureinfos", "CreatureInfo",
         "<item ID=\"" + std::to_string(pet::PetInfo::kCreatureTemplateID) +
             "\" name=\"wolf\" scale=\"1\" maxHealth=\"100\" health=\"100\" hitColliderSize=\"0.4,1\" />"},
    };
    for (const ConfigRows& r : rows) {
        auto same = std::find_if(more.begin(), more.end(), [&](const ConfigRows& m) { return m.name == r.name; });
        if (same != more.end()) same->items += r.items;
        else more.push_back(r);
    }
    LoadConfigRows(more);
}

// A pet item of that type; `fighting`: its growth record marks it as the fighting pet.
inline std::shared_ptr<net::PItem> PetItem(uint16_t type, bool fighting = false) {
    auto item = net::PacketObject::Create<net::PItem>();
    item->itemTypeId = type;
    if (fighting) {
        item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        item->growAttr->petAttr = net::PacketObject::Create<net::PPetAttr>();
        item->growAttr->petAttr->grade = 1;
        item->growAttr->petAttr->status = 1;
    }
    return item;
}

// The pet module as the server fills it: one pet, pet `type`, fighting with the player.
inline std::shared_ptr<pet::Module_Pet> OwnFightingPet(uint16_t type) {
    auto pets = pet::Module_Pet::instance();
    if (!pets) {
        pets = core::Module::Create<pet::Module_Pet>("module_pet");
        pets->Initialize();
    }
    auto list = net::PacketObject::Create<net::ScPetInfos>();
    list->pets = {PetItem(type, true)};
    pets->_Packet(*list);
    list->Destroy();
    return pets;
}

}  // namespace testsupport
