#pragma once
// Sending, as the npc files do it.
#include <memory>

#include "net/PacketObject.h"
#include "net/Session.h"

namespace npc {

inline void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}

}  // namespace npc
