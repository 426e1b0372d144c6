#pragma once
// Helpers the border lands' files share: the module, an item's record, the clock, the player's league.
#include <cstdint>
#include <memory>
#include "boot/config/ConfigManager.h"
#include "engine/time/Clock.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/player/Module_Player.h"
#include "features/records/PropItemInfo.h"

namespace bordlands {

inline float Now() { return engine::Time::realtimeSinceStartup(); }
inline std::shared_ptr<Module_Bordlands> M() { return Module_Bordlands::instance(); }
inline std::shared_ptr<items::PropItemInfo> Item(int32_t id) {
    return boot::ConfigManager::Get<items::PropItemInfo>(id);
}
inline uint64_t LeagueId() {
    const auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->leagueID : 0;
}

}  // namespace bordlands
