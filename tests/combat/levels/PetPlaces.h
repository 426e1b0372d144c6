#pragma once
// Battle pets for the level tests: display entries that place a pet beside its owner, a battle pet spec from a
// small creature record, and a pet item.
#include <memory>
#include <optional>
#include <string>

#include "../ConfigRows.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/monster/PetCreature.h"
#include "net/messages/Records.h"

namespace testsupport {

// Display entry `id`: entry 0, record 0 at (1, 0, 0), size 2, turned (0, 45, 0); the pets' AI record; and
// `more` tables.
inline void LoadPetPlace(int32_t id, std::vector<ConfigRows> more = {}) {
    more.push_back({"config_showcreatureinfos", "ShowCreatureInfo",
                    "<item ID=\"" + std::to_string(id) +
                        "\"><forDatas><forData index=\"0\"><datas><data size=\"2\" pos=\"1,0,0\" rotation=\"0,45,0\" />"
                        "</datas></forData></forDatas></item>"});
    more.push_back({"config_aiconfigs", "AIConfig", "<item ID=\"3001\" />"});
    LoadConfigRows(more);
}

inline std::optional<combat::PetSpec> PetSpecOf(int32_t id) {
    combat::PetSpec spec;
    spec.ID = id;
    auto info = std::make_shared<combat::CreatureInfo>();
    info->ID = id;
    info->name = "wolf";
    info->models = std::vector<std::string>{"m_wolf"};
    info->scale = 1;
    info->maxHealth = info->health = 100;
    info->hitColliderSize = core::Vector2_(0.4, 1.0);
    spec.creatureInfo = info;
    return spec;
}

inline std::shared_ptr<net::PItem> PetItem(uint16_t type) {
    auto item = net::PacketObject::Create<net::PItem>();
    item->itemTypeId = type;
    return item;
}

}  // namespace testsupport
