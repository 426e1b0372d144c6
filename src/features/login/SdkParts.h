#pragma once
// Helpers the SDK report files share: their texts and the player's role.
#include <cstdint>
#include <memory>
#include <string>

#include "features/player/Module_Player.h"
#include "util/TextAsks.h"
#include "util/TextLookup.h"

namespace login {

// The SDK's own fields: not shown to the player.
inline std::string SdkText(int32_t index) {
    util::TextAsks::NotShown notShown;
    return util::TextLookupFunctions::GetString(247, index);
}
inline std::shared_ptr<net::PRoleInfo> Role() {
    auto p = player::Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}

}  // namespace login
