/*
 * Passes role messages on to SdkManager with a kind number: 1 for a role record, 2 for a new role,
 * 3 for a level-up and 4 for quitting. The flag isFirstCreateRole links two packets: a successful
 * creation answer raises it, and the next message that carries a role stores the creation time and
 * lowers it.
 */
#include "features/login/Module_Sdk.h"

#include "engine/storage/KeyValueStore.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"
#include "util/TimeDate.h"

namespace login {

namespace {
uint64_t OwnRole() {
    auto player = player::Module_Player::instance();
    return player ? player->id_() : 0;
}
}  // namespace

int32_t Module_Sdk::CreationTime(uint64_t roleId) {
    return engine::KeyValueStore::Shared().GetInt(CreationKey(roleId), 0);
}

void Module_Sdk::ReportQuit() { SdkManager::Get().SDK_UpdateRole(4, CreationTime(OwnRole()), false); }

std::vector<core::PacketHandlerInfo> Module_Sdk::PacketHandlers() {
    using M = Module_Sdk;
    using T = core::PacketHandlerTable;
    return {T::Handle("_Packet", static_cast<void (M::*)(net::ScCreateRole&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleInfo&)>(&M::_Packet)),
            T::Handle("_Packet", static_cast<void (M::*)(net::ScRoleLevelUp&)>(&M::_Packet))};
}

void Module_Sdk::_Packet(net::ScCreateRole& p) {
    if (p.result == 0) isFirstCreateRole = true;
}

void Module_Sdk::_Packet(net::ScRoleInfo& p) {
    if (!p.role) return;
    const uint64_t roleId = p.role->roleId;
    SdkManager::Get().SDK_UpdateRole(1, CreationTime(roleId), false);
    if (!isFirstCreateRole) return;
    // The kind 1 report above has already read the store, so for a fresh role id it carries 0. The
    // stamp is saved before the kind 2 report, and later reports read that same value back.
    const auto now = static_cast<int32_t>(util::TimeFunctions::GetTimeStamp(false, false));
    engine::KeyValueStore::Shared().SetInt(CreationKey(roleId), now);
    SdkManager::Get().SDK_UpdateRole(2, now, true);
    isFirstCreateRole = false;
}

void Module_Sdk::_Packet(net::ScRoleLevelUp&) { SdkManager::Get().SDK_UpdateRole(3, CreationTime(OwnRole()), false); }

void Module_Sdk::PoolReset() {
    isFirstCreateRole = false;
    core::Module::PoolReset();
}

}  // namespace login
