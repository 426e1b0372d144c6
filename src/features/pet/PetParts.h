#pragma once
// Helpers the pet files share: the pet module, sending, the home level when it is the current one, the player's
// level.
#include <cstdint>
#include <memory>

#include "features/home/Level_Home.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/Session.h"

namespace pet {

inline std::shared_ptr<Module_Pet> Pets() { return Module_Pet::instance(); }
inline void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}
inline std::shared_ptr<home::Level_Home> Home() {
    return std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
}
inline int32_t PlayerLevel() {
    const auto p = player::Module_Player::instance();
    return p ? p->level() : 0;
}

}  // namespace pet
