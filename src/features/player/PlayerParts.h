#pragma once
// Helpers the player files share: the shop and settings text tables, a message as a packet, sending, and the
// first of a list of values.
#include <cstdint>
#include <memory>
#include <vector>

#include "net/PacketObject.h"
#include "net/Session.h"

namespace player {

constexpr int32_t kShopText = 200, kSetText = 221;

template <class M>
std::shared_ptr<net::PacketObject> Message(std::shared_ptr<M> m) {
    return m;
}
inline void Send(const std::shared_ptr<net::PacketObject>& p) {
    if (auto session = net::Session::instance()) session->Send(p);
}
inline double First(const std::vector<double>& a) { return a.empty() ? 0.0 : a[0]; }

}  // namespace player
