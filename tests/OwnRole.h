#pragma once
// The own role as the server tells it to the composed client's player module: its class picks the local
// player's creature record (the class record of the creature table), and the room knows the player by its ID.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Module.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"

namespace testsupport {

// The role record of class `proto`; the player module is made when the game has none (returned then, for the
// caller to destroy), else the game's takes it (null returned).
inline std::shared_ptr<player::Module_Player> OwnRole(uint8_t proto, uint64_t roleId = 7) {
    std::shared_ptr<player::Module_Player> made;
    auto module = player::Module_Player::instance();
    if (!module) {
        module = made = core::Module::Create<player::Module_Player>("module_player");
        made->Initialize();
    }
    auto role = net::PacketObject::Create<net::ScRoleInfo>();
    role->role = net::PacketObject::Create<net::PRoleInfo>();
    role->role->roleId = roleId;
    role->role->roleProto = proto;
    role->role->roleName = "role" + std::to_string(roleId);
    role->role->level = 1;
    module->_Packet_999(*role);
    role->Destroy();
    return made;
}

}  // namespace testsupport
