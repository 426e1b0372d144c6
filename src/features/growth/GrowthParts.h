#pragma once
// Helpers the growth files share: the player's level.
#include <cstdint>

#include "features/player/Module_Player.h"

namespace growth {

inline int32_t RoleLevel() {
    auto p = player::Module_Player::instance();
    return p ? p->level() : 0;
}

}  // namespace growth
