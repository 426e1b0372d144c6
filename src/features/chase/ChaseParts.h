#pragma once
// Helpers the chase files share: the chase texts' table, the player's level and class.
#include <cstdint>
#include "features/chase/Module_Chase.h"
#include "features/player/Module_Player.h"

namespace chase {

constexpr int32_t T = Module_Chase::kChaseUIText;
inline int32_t PlayerLevel() {
    auto p = player::Module_Player::instance();
    return p ? p->level() : 0;
}
inline int32_t PlayerProto() {
    auto p = player::Module_Player::instance();
    return p ? p->proto() : 0;
}

}  // namespace chase
